#pragma once
// The words of the standard buttons of message and input boxes (OK, Cancel, Yes, No ...):
// English, unless the screen a box opens over gives its own.
#include <QString>

#include <functional>
#include <vector>

namespace rt {

class Form;

struct ButtonWords {
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("No");
    QString abort = QStringLiteral("Abort");
    QString retry = QStringLiteral("Retry");
    QString ignore = QStringLiteral("Ignore");
    // What a wait for a file on a share shows past a second: %1 is the folder.
    QString waitingFor = QStringLiteral("Waiting for the folder %1");
    // The same for a file whose share answers but whose work goes on (a clip made out), and
    // for a lock another program holds on a file: %1 is the file.
    QString waitingForFile = QStringLiteral("Waiting for the file %1");
    QString waitingForLock = QStringLiteral("Waiting for another program to let go of the file %1");
};

// Where the words of the boxes opened over `form` come from, asked as each box opens (a screen
// in the exercise's language gives that language's words); English when none is given.
void setButtonWords(const Form& form, std::function<ButtonWords()> words);
// The words of a box opened now: those of the form it opens over (the active window's, else
// the shown form shown last), English when none.
ButtonWords buttonWords();
// The form a box opened now opens over: the active window's, else the shown form shown last;
// null when none is shown.
const Form* frontForm();

// The buttons a message box of `style` shows, in order: the result each gives and its caption
// in buttonWords().
struct MsgBoxButton {
    int result;
    QString caption;
};
std::vector<MsgBoxButton> messageBoxButtons(int style);

// The runtime's part: a form shown, and a form that goes with its words.
void noteShown(const Form& form);
void forgetButtonWords(const Form& form);

} // namespace rt
