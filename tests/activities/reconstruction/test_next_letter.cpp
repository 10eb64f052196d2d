// Next Letter 1 and 2: the hidden letters shown as marks, revealed in order by key or by the
// alphabet, wrong letters beeping and turning red, the score, the size by length, Space and M
// working the clip, and the finished text taking no more keys.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "activities/reconstruction/NextLetter.h"
#include "activities/reconstruction/frmLetters.h"
#include "activities/reconstruction/frmLetters2.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"

#include <utility>

using namespace rt;

namespace {

// Each mark in the shown text is a hidden letter; shown() turns marks into '#' so the expected
// strings are easy to read.
const QChar kMark = NextLetter::kPlaceholder;
constexpr OleColor kRed = 0x0000FF;

// Maps a letter to its key code by its distance from A after upper-casing, so 'e' and 'E' both
// give vbKeyA + 4. Callers pass only the letters A to Z.
int keyOf(QChar letter) { return vbKeyA + (letter.toUpper().unicode() - u'A'); }

// Fixture for both Next Letter windows. SetUp calls tk::standIn for frmExampPupStart after the
// base setup.
class NextLetterTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    // Serves frmLetters and frmLetters2 alike; the text is set before Show, and the window builds
    // its display from it.
    template <class W>
    W& open(const QString& text)
    {
        tk::mixGapText(text);
        F<W>().Show();
        return F<W>();
    }
    // Sets the clip's name and the path that tk::writeClip returns. Tests call this before open,
    // so the window has the clip when it loads.
    void attachClip()
    {
        RORozoModule.MixGapSoundName = "story.wav";
        RORozoModule.MixGapSoundPath = tk::writeClip("story.wav");
    }
    // The score stands wholly on the panel behind the text and shows whole, from "0%" to
    // "100%", in every output language.
    template <class W>
    void expectTheScoreOnThePanel()
    {
        // Four LanguageOffset values, each set before the window opens so that its captions come
        // in that language.
        for (const int offset : {0, 300, 600, 900}) {
            SCOPED_TRACE(offset);
            RORozoModule.LanguageOffset = offset;
            W& w = open<W>("aaa bbb");
            const QRectF panel(w.Shape4.Left(), w.Shape4.Top(), w.Shape4.Width(), w.Shape4.Height());
            // With the text "aaa bbb": no key gives 0%; A is right, 1 of 1 = 100%; E is wrong, 1
            // of 2 = 50%; A again gives 2 of 3 = 66%, so the score is cut down, not rounded.
            for (const auto& [key, score] :
                 {std::pair{-1, "0%"}, {keyOf(u'A'), "100%"}, {keyOf(u'E'), "50%"}, {keyOf(u'A'), "66%"}}) {
                if (key >= 0)
                    tk::pressKey(w, key);
                ASSERT_EQ(w.Label4.Caption(), QString(score));
                // The score label's whole rectangle must lie inside the Shape4 panel at every
                // score.
                EXPECT_TRUE(panel.contains(QRectF(w.Label4.Left(), w.Label4.Top(), w.Label4.Width(), w.Label4.Height())))
                    << score;
                EXPECT_EQ(tk::captionFaults(w), QStringList()) << score;
            }
            w.Unload();
        }
    }
    // The text as shown, with '#' for each mark.
    static QString shown(NextLetterScreen& w) { return w.Label1.Caption().replace(kMark, u'#'); }
};

TEST_F(NextLetterTest, HiddenLettersShowAsMarksAndTheFirstIsRevealedByKeyOrByClick)
{
    for (bool byKey : {true, false}) {
        auto& w = open<frmLetters>("Où est-il?");
        // Only the letters A to Z are hidden: ù, '-' and '?' show as typed, and each blank shows
        // as two.
        EXPECT_EQ(shown(w), "#ù  ###-##?");
        EXPECT_EQ(w.Label4.Caption(), "0%");
        // Shift gives the capital O that the text holds. The click path uses Label2(14), the O
        // key: Label2(i) is the letter i places after A, so 23 is X, 24 is Y and 25 is Z.
        if (byKey)
            tk::pressKey(w, keyOf(u'O'), vbShiftMask);
        else
            tk::click(w.Label2(14));
        EXPECT_EQ(shown(w), "Où  ###-##?");
        EXPECT_EQ(w.Label4.Caption(), "100%");
        tk::pressKey(w, keyOf(u'E'));   // a small letter comes from the same key
        EXPECT_EQ(shown(w), "Où  e##-##?");
        w.Unload();
    }
}

TEST_F(NextLetterTest, WrongLettersBeepTurnRedTakeNoSecondTryAndClearOnTheRightOne)
{
    auto& w = open<frmLetters>("Où est-il?");
    // A wrong key beeps, turns its key red and counts as a try, so the score is 0 right of 1.
    tk::pressKey(w, keyOf(u'X'));
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(w.Label2(23).BackColor(), kRed);
    EXPECT_EQ(w.Label4.Caption(), "0%");
    tk::pressKey(w, keyOf(u'X'));    // red: nothing
    // A click on a red key is ignored like a second press of it, so the beep count stays at 1.
    tk::click(w.Label2(23));
    EXPECT_EQ(tk::system().beeps, 1);
    tk::click(w.Label2(24));    // Y
    tk::pressKey(w, keyOf(u'Z'));
    // Y by click and Z by key are two more wrong tries: three beeps and three red keys, while O
    // stays white.
    EXPECT_EQ(tk::system().beeps, 3);
    for (int red : {23, 24, 25})
        EXPECT_EQ(w.Label2(red).BackColor(), kRed);
    EXPECT_EQ(w.Label2(14).BackColor(), vbWhite);

    tk::pressKey(w, keyOf(u'O'));
    // O is right after three wrong tries, so 1 of 4 = 25%, and every key goes back to white.
    EXPECT_EQ(w.Label4.Caption(), "25%");
    for (const Label& key : w.Label2)
        EXPECT_EQ(key.BackColor(), vbWhite);
    tk::pressKey(w, keyOf(u'X'));    // white again: a try at the next letter
    EXPECT_EQ(tk::system().beeps, 4);
    // X counts again now: 1 right of 5 tries = 20%.
    EXPECT_EQ(w.Label4.Caption(), "20%");
}

TEST_F(NextLetterTest, NextLetter2HidesOnlyTheVowelsAndTakesOnlyTheirKeys)
{
    auto& w = open<frmLetters2>("Why you AND Me?");
    EXPECT_EQ(w.Caption(), "Next Letter 2 - Corvandel - Untitled");
    // The marks show what this window hides: W and y as well as the vowels, while h, N, D and M
    // stay shown.
    EXPECT_EQ(shown(w), "#h#  ###  #ND  M#?");
    tk::pressKey(w, keyOf(u'H'));   // a consonant key is no key of this window
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(w.Label4.Caption(), "0%");
    tk::click(w.Label2(7));    // ... but a click on a consonant is a wrong try
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(w.Label2(7).BackColor(), kRed);
    tk::pressKey(w, keyOf(u'W'));
    tk::pressKey(w, keyOf(u'Y'));
    EXPECT_EQ(shown(w), "Why  ###  #ND  M#?");
    // The H click, W and Y make three tries with two right: 66%.
    EXPECT_EQ(w.Label4.Caption(), "66%");
}

TEST_F(NextLetterTest, TheTextsSizeFollowsItsLength)
{
    const struct {
        int length;
        double size;
    } cases[] = {{1, 30},    {49, 30},   {50, 22},   {99, 22},   {100, 20},  {249, 20},  {250, 18},
                 {499, 18},  {500, 16},  {749, 16},  {750, 14},  {999, 14},  {1000, 13}, {1249, 13},
                 {1250, 12}, {1499, 12}, {1500, 11}, {1899, 11}, {1900, 10}, {7750, 10}};
    // The size steps down at lengths 50, 100, 250, 500, 750, 1000, 1250, 1500 and 1900; each pair
    // of cases checks both sides of a step.
    for (const auto& c : cases)
        EXPECT_EQ(NextLetterScreen::textSize(c.length), c.size) << c.length;

    for (const auto& [length, size] : {std::pair{49, 30.0}, std::pair{50, 22.0}, std::pair{1900, 10.0}}) {
        // Words of four letters joined by two blanks: 6 characters a word after the first.
        const int words = (length + 2) / 6;
        QString text = QStringList(words, "abcd").join(' ');
        text += QString(length - (6 * words - 2), u'x');
        auto& w = open<frmLetters>(text);
        // The shown caption, with its doubled blanks, must have exactly the target length, and the
        // font size must follow that length.
        EXPECT_EQ(w.Label1.Caption().size(), length);
        EXPECT_EQ(w.Label1.FontSize(), size) << length;
        w.Unload();
    }
}

TEST_F(NextLetterTest, WithAClipEveryPressCountsAndSpacePausesAndResumes)
{
    attachClip();
    auto& w = open<frmLetters>("aab cd");
    MediaPlayer& player = w.MediaPlayer1;
    // With a clip, the player shows but stays stopped until something plays it.
    EXPECT_TRUE(player.Visible());
    EXPECT_EQ(player.PlayState(), mpStopped);

    tk::pressKey(w, keyOf(u'A'));
    EXPECT_EQ(shown(w), "a##  ##");
    tk::pressKey(w, keyOf(u'A'));
    EXPECT_EQ(shown(w), "aa#  ##");

    tk::pressKey(w, vbKeySpace);   // a stopped clip stays stopped
    EXPECT_EQ(player.PlayState(), mpStopped);
    // The test plays the clip itself. Space then toggles it between paused and playing and is not
    // taken as a wrong letter.
    player.Play();
    tk::pressKey(w, vbKeySpace);
    EXPECT_EQ(player.PlayState(), mpPaused);
    tk::pressKey(w, vbKeySpace);
    EXPECT_EQ(player.PlayState(), mpPlaying);
    EXPECT_EQ(tk::system().beeps, 0);
    // Two right keys and no wrong one: 100%.
    EXPECT_EQ(w.Label4.Caption(), "100%");

    for (QChar c : QString("bcd"))
        tk::pressKey(w, keyOf(c));
    EXPECT_EQ(shown(w), "aab  cd");
    tk::pressKey(w, vbKeySpace);   // complete: keys do nothing, Space too
    tk::pressKey(w, keyOf(u'Q'));
    // The clip is still playing and there is still no beep: once every letter is shown, Space and
    // letters are ignored.
    EXPECT_EQ(player.PlayState(), mpPlaying);
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(w.Label4.Caption(), "100%");
}

TEST_F(NextLetterTest, MTurnsOnTheClipsRewindAndIsALetterOnlyInNextLetter1)
{
    attachClip();
    auto& one = open<frmLetters>("Mum");
    // Rewind starts off, and pressing M turns it on.
    EXPECT_FALSE(one.MediaPlayer1.AutoRewind());
    tk::pressKey(one, keyOf(u'M'));
    EXPECT_TRUE(one.MediaPlayer1.AutoRewind());
    // In Next Letter 1 the same M press also reveals the hidden M.
    EXPECT_EQ(shown(one), "M##");
    one.Unload();

    auto& two = open<frmLetters2>("Me");
    tk::pressKey(two, keyOf(u'M'));
    // In Next Letter 2 the M is already shown, so the press only turns rewind on: no try, no beep,
    // and the score stays at 0%.
    EXPECT_TRUE(two.MediaPlayer1.AutoRewind());
    EXPECT_EQ(shown(two), "M#");
    EXPECT_EQ(two.Label4.Caption(), "0%");
    EXPECT_EQ(tk::system().beeps, 0);
}

TEST_F(NextLetterTest, ATextWithNothingHiddenIsCompleteAtOnce)
{
    auto& w = open<frmLetters2>("Grr, 123 ZZZ!");
    // Nothing here is hidden. A key press and a click on the B key are both ignored, and the score
    // stays at 0%.
    EXPECT_EQ(shown(w), "Grr,  123  ZZZ!");
    tk::pressKey(w, keyOf(u'A'));
    tk::click(w.Label2(1));
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(w.Label4.Caption(), "0%");
}

TEST_F(NextLetterTest, AMarkTypedInTheTextIsNoHiddenLetter)
{
    // A mark already in the source text shows as typed, so only x is hidden; one key reveals it
    // and scores 100%.
    auto& w = open<frmLetters>(QString(kMark) + "x");
    tk::pressKey(w, keyOf(u'X'));
    EXPECT_EQ(w.Label1.Caption(), QString(kMark) + "x");
    EXPECT_EQ(w.Label4.Caption(), "100%");
}

TEST_F(NextLetterTest, AWholeTextTypedKeyByKeyEndsWhole)
{
    const QString text = "Le chat, qui dort, rêve de 3 souris.";
    auto& w = open<frmLetters>(text);
    // Presses each A–Z letter in text order. ê, digits and punctuation are never hidden, so they
    // are skipped.
    for (QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            tk::pressKey(w, keyOf(c));
    // The finished caption is the text with each blank doubled, which the split and join rebuild.
    EXPECT_EQ(w.Label1.Caption(), QStringList(text.split(' ')).join("  "));
    EXPECT_EQ(w.Label4.Caption(), "100%");
    EXPECT_EQ(tk::system().beeps, 0);
}

TEST_F(NextLetterTest, TheScoreShowsWholeOnThePanelInEveryLanguage)
{
    expectTheScoreOnThePanel<frmLetters>();
    expectTheScoreOnThePanel<frmLetters2>();
}

// Restart and Return are labels drawn as buttons: each caption shows whole at its design's 12
// points, the button growing into the room beside it, and stands in the middle of its box.
TEST_F(NextLetterTest, RestartAndReturnShowTheirCaptionsWholeInTheMiddleOfTheirBoxes)
{
    for (const int offset : {0, 300, 600, 900}) {
        SCOPED_TRACE(offset);
        RORozoModule.LanguageOffset = offset;
        auto& w = open<frmLetters>("aaa bbb");
        for (Label* button : {&w.Label5, &w.Label3}) {
            SCOPED_TRACE(button->Caption().toStdString());
            // Both buttons keep the 12-point size, and neither carries tooltip text.
            EXPECT_EQ(button->FontSize(), 12);
            EXPECT_TRUE(button->ToolTipText().isEmpty());
            // The height the caption needs when wrapped to the button's width less 60 twips.
            const double lines = textfit::wrappedHeight(button->Font(), button->Caption(), button->Width() - 60);
            // The button may be at most two pixels taller than that height plus 60, so it is no
            // taller than its caption needs.
            EXPECT_LE(button->Height() - 60 - lines, 2 * kTwipsPerPixel);
            // The centre must be 7560 + 187.5, the middle of a 375-high box at top 7560, whatever
            // height the button took.
            EXPECT_EQ(button->Top() + button->Height() / 2, 7560 + 375 / 2.0);
        }
        // From left to right: HelpPic, Label5, then Label3, which must end at least 120 twips
        // inside the form's scale width.
        EXPECT_GT(w.Label5.Left(), w.HelpPic.Left() + w.HelpPic.Width());
        EXPECT_GT(w.Label3.Left(), w.Label5.Left() + w.Label5.Width());
        EXPECT_LE(w.Label3.Left() + w.Label3.Width(), w.ScaleWidth() - 120);
        EXPECT_EQ(tk::captionFaults(w), QStringList());
        w.Unload();
    }
}

} // namespace
