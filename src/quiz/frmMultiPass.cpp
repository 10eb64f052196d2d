#include "quiz/frmMultiPass.h"

#include "formats/ExerciseFile.h"
#include "quiz/AccessCode.h"
#include "quiz/ResultsFolder.h"
#include "quiz/frmMultiOutput.h"
#include "runtime/Services.h"
#include "shell/ExerciseButtons.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// Wider than any code a school is likely to set; the README states it.
constexpr int kCodeLength = 64;

bool playerProgramMultiPass() { return App::program() == App::Program::Play; }

// The name box's title: the string table's in French, Welsh and Italian; the English text of
// the table ("Student Name.") is not what English pupils are asked.
QString pupilNameTitle()
{
    if (ExerciseFile::outputLanguage(RORozoModule.LanguageOffset) == 0)
        return QStringLiteral("Pupil Name");
    return LangString(220);
}

} // namespace

frmMultiPass::frmMultiPass() : Form(FormName)
{
    setClientSize(3405, 2130);
    setBackColor(RGB(255, 128, 128));

    Label1.Move(360, 360, 2775, 255);
    Label1.setCaption("Please enter your password.");
    Label1.setFont(font("MS Sans Serif", 9.75));
    Label1.setBackColor(RGB(255, 128, 128));
    Label1.setTabStop(false);

    Text1.Move(840, 840, 1575, 315);
    Text1.setPasswordChar("*");
    Text1.setMaxLength(kCodeLength);
    Text1.setForeColor(vbRed);
    Text1.setTabIndex(0);

    Command1.Move(480, 1440, 735, 375);
    Command1.setCaption("OK");
    Command1.setDefault(true);
    Command1.setTabIndex(1);
    Command2.Move(2040, 1440, 735, 375);
    Command2.setCaption("Cancel");
    Command2.setCancel(true);
    Command2.setTabIndex(2);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    closeBoxClicks(Command2);
    // In the pupils' program its buttons and boxes speak the exercise's language.
    setButtonWords(*this, [] { return playerProgramMultiPass() ? exerciseButtonWords() : ButtonWords{}; });
}

void frmMultiPass::Form_Load()
{
    if (playerProgramMultiPass()) {
        // The pupils' program speaks the exercise's language.
        setCaption(LangString(279));
        Label1.setCaption(LangString(278));
        Command1.setCaption(LangString(294));
        Command2.setCaption(LangString(280));
    } else {
        setCaption("Access to Test");
        if (RORozoModule.AudienceMode == "teacher") {
            Start();
            return;
        }
    }
    // A code set in the settings that cannot be used opens no test: nothing to type.
    if (accesscode::unusable()) {
        MsgBox(accesscode::unusableMessage(), vbOKOnly + vbExclamation, accesscode::unusableTitle());
        Unload();
        return;
    }
    Show();
}

void frmMultiPass::Command1_Click()
{
    // One try for each opening of the page.
    if (accesscode::unusable()) {
        MsgBox(accesscode::unusableMessage(), vbOKOnly + vbExclamation, accesscode::unusableTitle());
    } else if (accesscode::matches(Text1.Text())) {
        Hide();
        Start();
    } else {
        MsgBox("Incorrect Password", vbOKOnly, "Test Access Denied");
    }
    Unload();
}

void frmMultiPass::Command2_Click() { Unload(); }

void frmMultiPass::Start()
{
    auto& m = RORozoModule;
    // A name that cannot name a results file is said, and the box asks again with what was
    // typed in it, until a usable name or Cancel (an empty box).
    QString typed;
    QString name;
    for (;;) {
        typed = InputBox(LangString(219), pupilNameTitle(), typed);
        name = typed.trimmed();
        if (name.isEmpty()) {
            Unload();
            return;
        }
        if (results::usablePupilName(name))
            break;
        MsgBox("This name cannot be used for a results file. Please type your first name and surname only.",
               vbExclamation, pupilNameTitle());
    }
    m.PupilName = name;
    for (int q = 0; q <= 100; ++q) {
        m.QuestionFlags[q] = 0;
        m.AnswerFlags[q].fill(0);
    }
    F<frmMultiOutput>().Unload();
    m.TestMode = -1;
    F<frmMultiOutput>().Show();
    Unload();
}

RT_REGISTER_FORM(frmMultiPass)
