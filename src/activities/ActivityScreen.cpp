/*
 * Gives every activity window its shared behaviour on top of rt::Form, and gives the word and
 * dialogue activities free helpers in activitykit. Pictures are read as a batch first:
 * readPicturesAhead collects every path with its box size for ExerciseMedia, then showPicture sets
 * each image inside a MediaAction whose say() reports problems. In the player's single game, a
 * screen is shown before its pictures are read if no loaded form is visible. Return picks a match
 * screen by the front page's exercise type. The dialogue helpers read the speaker counts and lines
 * from RORozoModule, and give nothing when a count is outside 0..DialogueFile::kMaxLines.
 */
#include "activities/ActivityScreen.h"
#include "activities/TypedAnswer.h"
#include "activities/dialogue/WordLimit.h"
#include "formats/ExerciseTypes.h"
#include "shell/DialogueLimit.h"

#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Services.h"
#include "shell/ExerciseButtons.h"
#include "shell/ExerciseMedia.h"
#include "shell/HelpPicture.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace rt;

namespace {

// The match screen that an activity's Return closes with it, by the front page of its
// exercise type; the Pic-Sound screen is left alone, and the text types have none.
QString matchScreenOf(const QString& frontPage)
{
    // Each entry pairs a front page window name with its match screen; a front page not listed
    // gets an empty name.
    static const std::pair<const char*, const char*> kFamilies[] = {
        {windowOf(ExerciseType::TextMatch), "frmSoundMatchOut"},
        {windowOf(ExerciseType::PictureMatch), "frmNewPicOut"},
        {windowOf(ExerciseType::SoundMatch), "frmSepSoundOut"},
    };
    for (const auto& [front, match] : kFamilies)
        if (frontPage == QLatin1String(front))
            return QString::fromLatin1(match);
    // An empty name means returnToFront closes no match screen.
    return {};
}

// Forms::get is reached only for a form that already exists, so a name that was never loaded is
// passed over.
void closeForm(const QString& name)
{
    if (Forms::exists(name))
        Forms::get(name).Unload();
}

// A single game the player was started on has no window on screen while its pictures are read
// (they may lie on a share that is slow to answer): its own window is shown first, and the
// pictures fill it once read.
void showFirstWhenNothingShows(Form& screen)
{
    // Applies only in the player with a single-game code set; otherwise, or once this screen is
    // visible, nothing happens.
    const bool singleGame = App::program() == App::Program::Play && !RORozoModule.SingleGameCode.isEmpty();
    if (!singleGame || screen.Visible())
        return;
    const auto forms = Forms::loadedForms();
    // The screen is shown only when no loaded form is visible, so a window already on screen keeps
    // its place.
    if (std::none_of(forms.begin(), forms.end(), [](const Form* f) { return f->Visible(); }))
        screen.Show();
}

} // namespace

ActivityScreen::ActivityScreen(const char* name, OleColor background) : Form(name)
{
    // Client size is in twips, as the header states.
    setClientSize(11880, 8205);
    setBackColor(background);
    // Its message boxes speak the exercise's language, as the screen does.
    speakExerciseLanguage(*this);
}

void ActivityScreen::Show(int modal)
{
    // Buttons are widened before the first Show, so they are already at full width when the form
    // first appears.
    textfit::widenButtons(*this);
    Form::Show(modal);
}

bool ActivityScreen::singleGame()
{
    return App::program() == App::Program::Play && !RORozoModule.SingleGameCode.isEmpty();
}

QString ActivityScreen::returnCaption() { return LangString(singleGame() ? 268 : 106); }

void ActivityScreen::playClip(MediaPlayer& player, const QString& path)
{
    ExerciseMedia::giveClip(player, path);
}

void ActivityScreen::showPicture(Image& image, const QString& path)
{
    // An empty path has no file to wait for, so it never forces the window up early.
    if (!path.isEmpty())
        showFirstWhenNothingShows(image.form());
    // The action spans setPicture, so say() tells once of any failure while the picture is set.
    MediaAction action(image.form());
    image.setPicture(ExerciseMedia::mediaPicture(path, image.pictureBox()));
    action.say();
}

void ActivityScreen::readPicturesAhead(const std::vector<std::pair<Image*, QString>>& shown)
{
    std::vector<std::pair<QString, QSize>> files;
    for (const auto& [image, path] : shown) {
        if (!path.isEmpty())
            showFirstWhenNothingShows(image->form());
        // Empty paths are passed on too, each with its image's picture box size.
        files.emplace_back(path, image->pictureBox());
    }
    ExerciseMedia::readPicturesAhead(files);
}

void ActivityScreen::showPictures(const std::vector<std::pair<Image*, QString>>& shown)
{
    // Returns early because shown.front() is not valid on an empty list.
    if (shown.empty())
        return;
    // One action: a share that does not answer is waited for once, not once per picture.
    MediaAction action(shown.front().first->form());
    // Reading ahead first lets each later showPicture find its file already read.
    readPicturesAhead(shown);
    for (const auto& [image, path] : shown)
        showPicture(*image, path);
    action.say();
}

void ActivityScreen::paintPanel(Shape& shape, double left, double top, double width, double height, OleColor colour)
{
    shape.Move(left, top, width, height);
    shape.setBackStyle(1);
    shape.setBackColor(colour);
    shape.setFillStyle(1);
    shape.setBorderStyle(0);
}

void ActivityScreen::setUpClip(MediaPlayer& player, const QString& path)
{
    // With auto-start off, the clip waits for the player's own play button.
    player.setAutoStart(false);
    player.setVisible(!path.isEmpty());
    playClip(player, path);
}

void ActivityScreen::designHelpPic(Image& helpPic, double left, double top)
{
    helpPic.setStretch(true);
    helpPic.setPicture(helpPicture());
    // The help picture is a stretched 375-twip square.
    helpPic.Move(left, top, 375, 375);
    helpPic.setToolTipText("Click for instructions.");
}

void ActivityScreen::showHelp(int helpId, MediaPlayer* player)
{
    if (player)
        player->Stop();
    MsgBox(LoadResString(helpId), vbOKOnly, "Instructions");
}

void ActivityScreen::restartScreen(bool drawShuffle)
{
    if (drawShuffle)
        DrawShuffledItems();
    // The name is copied before Unload so the same form can be fetched and shown fresh afterwards.
    const QString name = Name();
    Unload();
    Forms::get(name).Show();
}

void ActivityScreen::returnToFront(const char* frontPage, MediaPlayer* player, const char* matchScreen)
{
    if (player)
        player->Stop();
    const QString front = QString::fromLatin1(frontPage);
    // A match screen named by the caller wins over the one looked up from the front page's type.
    QString match = matchScreen ? QString::fromLatin1(matchScreen) : matchScreenOf(front);
    // A screen never closes itself as its own match screen; the Unload below handles it.
    if (match == Name())
        match.clear();
    if (singleGame()) {
        // The player ends with its page: the game's window stays up until then, so that what the
        // ending still waits for (the settings file another program holds) shows on it.
        if (!match.isEmpty())
            closeForm(match);
        closeForm(front);
        Unload();
        return;
    }
    // The front page is shown only if it is loaded, and before this screen unloads.
    if (Forms::exists(front))
        Forms::get(front).Show();
    Unload();
    if (!match.isEmpty())
        closeForm(match);
}

void ActivityScreen::highlightWhileMessage(const std::vector<Label*>& labels, OleColor colour, const QString& prompt,
                                           const QString& title)
{
    // Keeps each label's original style and colour so they can be restored after the box closes.
    struct Before {
        Label* label;
        int style;
        OleColor colour;
    };
    std::vector<Before> before;
    for (Label* l : labels) {
        before.push_back({l, l->BackStyle(), l->BackColor()});
        l->setBackStyle(1);
        l->setBackColor(colour);
    }
    MsgBox(prompt, vbOKOnly, title);
    // Restores in list order, so a label listed twice ends up highlighted: its second record holds
    // the highlight and is applied last.
    for (const Before& b : before) {
        b.label->setBackStyle(b.style);
        b.label->setBackColor(b.colour);
    }
}

namespace activitykit {

QStringList splitWords(const QString& text)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // For "a\r\nb  c", the \r ends "a" and ++i skips the \n; the double blank gives no empty
        // word, so the result is a, b, c.
        if (c == u' ' || c == u'\r') {
            if (!word.isEmpty())
                words << word;
            word.clear();
            if (c == u'\r')
                ++i;
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

bool dialogueFits()
{
    const auto& m = RORozoModule;
    // A negative count is refused as well as one above kMaxLines.
    const auto fits = [](int count) { return count >= 0 && count <= DialogueFile::kMaxLines; };
    return fits(m.SpeakerACount) && fits(m.SpeakerBCount);
}

std::vector<DialogueTurn> dialogueTurns()
{
    const auto& m = RORozoModule;
    return dialogueFits() ? DialogueFile::speakingOrder(m.SpeakerACount, m.SpeakerBCount) : std::vector<DialogueTurn>();
}

QStringList dialogueLines()
{
    const auto& m = RORozoModule;
    QStringList lines;
    for (const DialogueTurn& t : dialogueTurns())
        lines << (t.speakerB ? m.SpeakerBLines[t.index] : m.SpeakerALines[t.index]);
    return lines;
}

QString tooManyWordsMessage()
{
    const std::vector<DialogueTurn> turns = dialogueTurns();
    const QStringList lines = dialogueLines();
    // Lines and turns come from the same dialogueTurns order, so turns[k] names the speaker of
    // lines[k]; only the first line over the limit is reported.
    for (int k = 0; k < lines.size(); ++k) {
        const int words = int(splitWords(lines[k]).size());
        if (words > dialoguelimit::kMaxWords)
            return dialoguelimit::tooManyWords(turns[size_t(k)].name(), words);
    }
    return dialoguelimit::limitSentence();
}

bool isAnswerAfterHint(const QString& typed, const QString& answer, const QString& hint)
{
    // Both strings are normalised by typedAnswer before any comparison.
    const QString text = typedAnswer(typed), word = typedAnswer(answer);
    if (text == word)
        return true;
    // Past this point the typed text must begin with the hint exactly.
    if (hint.isEmpty() || !text.startsWith(hint))
        return false;
    // After the hint, the rest must have the answer's length, start with the hint in any case, and
    // match the answer exactly after that.
    const QString again = typedAnswer(text.mid(hint.size()));
    return again.size() == word.size() && again.left(hint.size()).compare(hint, Qt::CaseInsensitive) == 0 &&
           word.startsWith(hint) && again.mid(hint.size()) == word.mid(hint.size());
}

QString shownAfterHint(const QString& typed, const QString& answer, const QString& hint)
{
    // Returns the text exactly as typed unless the hint-then-answer case applies.
    if (hint.isEmpty() || typedAnswer(typed) == typedAnswer(answer) || !isAnswerAfterHint(typed, answer, hint))
        return typed;
    // The hint, then (past any blanks) the hint typed again at the start of the whole word.
    const qsizetype after = typed.indexOf(hint) + hint.size();
    qsizetype again = after;
    while (again < typed.size() && typed.at(again).isSpace())
        ++again;
    // For typed "ca cat" and hint "ca": after is 2, again skips the blank to 3, and the result is
    // "ca" + "t", which gives "cat".
    return typed.left(after) + typed.mid(again + hint.size());
}

void focusFirstOpenGap(const std::vector<rt::TextBox*>& boxes)
{
    // The first visible box gets focus with the caret at its end; if no box is visible, focus
    // stays where it was.
    for (rt::TextBox* box : boxes)
        if (box->Visible()) {
            box->SetFocus();
            box->setSelStart(int(box->Text().size()));
            return;
        }
}

} // namespace activitykit
