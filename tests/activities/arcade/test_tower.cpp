// The tower-block windows: refusals by launcher, the questions, play safe, the crane on the
// virtual clock, the collapse and its aftermath, the celebration, Play, Help and Return.
#include "activities/arcade/frmPSMillion.h"
#include "activities/arcade/frmPicMillion.h"
#include "activities/arcade/frmSoundMillion.h"
#include "activities/arcade/frmTextMillion.h"
#include "runtime/Errors.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "shell/frmFonts.h"
#include "testkit/Contrast.h"
#include "testkit/TestKit.h"

#include <QSet>

using namespace rt;

namespace {

// Each test starts with launch code 123 and the exercise file "towns.QXL", whose name the
// built-tower test expects in the window caption. Tests that need the editor's launch path set
// code 122 themselves.
class TowerTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RORozoModule.LaunchCode = 123;
        RORozoModule.ExerciseFileName = "towns.QXL";
    }
};

// n texts taken from `texts` over and over.
QStringList cycle(const QStringList& texts, int n)
{
    // Repeats `texts` in order until there are n entries. For example, cycle({"a","b","c"}, 5)
    // gives a, b, c, a, b.
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << texts[i % texts.size()];
    return list;
}

// n items "prompt k" / "answer k", or with only `different` answers.
void items(int n, int different = 0)
{
    // With `different` at zero every answer is distinct. Otherwise answers repeat modulo
    // `different`, so items(16, 3) holds only "answer 0", "answer 1" and "answer 2", which is too
    // few for a tower.
    QStringList answers;
    for (int i = 0; i < n; ++i)
        answers << QStringLiteral("answer %1").arg(different ? i % different : i);
    tk::matchPairs(tk::numbered("prompt %1", n), answers);
}

// Returns the same form it shows, so a test can go on checking that instance.
frmTextMillion& shownText()
{
    frmTextMillion& f = F<frmTextMillion>();
    f.Show();
    return f;
}

// The four alternative captions, in slot order 0 to 3.
QStringList captions(frmTextMillion& f)
{
    QStringList texts;
    for (int s = 0; s < 4; ++s)
        texts << f.Label2(s).Caption();
    return texts;
}

// Returns the first visible slot that holds the right answer (when `right` is true) or a wrong one
// (when it is false). The `(s == r) == right` test picks either kind. Slots hidden by play safe
// are skipped, and -1 means no slot qualifies.
int slotOf(frmTextMillion& f, bool right)
{
    const int r = f.quiz().rightSlot();
    for (int s = 0; s < 4; ++s)
        if ((s == r) == right && f.Label2(s).Visible())
            return s;
    return -1;
}

// Answers the question right and runs the crane until the next question shows.
void answerRight(frmTextMillion& f)
{
    tk::click(f.Label2(slotOf(f, true)));
    // After a right answer the next question shows 2650 ms after the click, which is 53 ticks of
    // 50 ms. The built-tower test relies on this for each of the first fourteen storeys.
    tk::advance(2650);
}

void answerRightUpTo(frmTextMillion& f, int question)
{
    // question() counts from zero, so answerRightUpTo(f, 5) answers five questions and leaves the
    // sixth asked.
    while (f.quiz().question() < question)
        answerRight(f);
}

// Each front page gets only three different answers. Clicking its tower tile must leave the page
// showing, put the refusal text under that tile, and load none of the four game windows.
TEST_F(TowerTest, TooFewDifferentAnswersTurnEveryTowerTileIntoItsReason)
{
    // A case names the front page, the index of its tower tile, the reason shown under it, and a
    // function that fills the shared state.
    const struct {
        const char* page;
        int tile;
        const char* reason;
        void (*fill)();
    } cases[] = {
        {"frmTextFront", 10, "Not Available. There are fewer than 4 different matches.", [] { items(16, 3); }},
        {"frmPicFront", 10, "Not Available. There are fewer than 4 different text items.",
         [] { tk::pictureMatch(cycle({"a", "b", "c"}, 16)); }},
        {"frmSoundFront", 7, "Not Available. There are fewer than 4 different text items.",
         [] { tk::soundMatch(cycle({"a", "b", ""}, 16)); }},
        {"frmPSFront", 7, "Not Available. There are fewer than 4 different images.",
         [] {
             // Every picture path is folded onto the first three, which leaves three different
             // images.
             tk::picSound(16, 16);
             for (int i = 0; i < 16; ++i)
                 RORozoModule.PSPicturePaths[i] = RORozoModule.PSPicturePaths[i % 3];
         }},
    };
    for (const auto& c : cases) {
        // Clears the shared state between cases so one page's items do not carry into the next.
        tk::reset();
        c.fill();
        RORozoModule.ExerciseFileName = "x.QXL";
        auto& page = static_cast<FrontPage&>(Forms::get(c.page));
        page.Show();
        // The tile must be visible before the click, or the click would prove nothing.
        ASSERT_TRUE(page.Image1(c.tile).Visible()) << c.page;
        tk::click(page.Image1(c.tile));
        EXPECT_TRUE(page.Visible()) << c.page;
        EXPECT_EQ(page.Label100(c.tile).Caption(), c.reason) << c.page;
        for (const char* game : {"frmTextMillion", "frmPicMillion", "frmSoundMillion", "frmPSMillion"})
            EXPECT_FALSE(Forms::get(game).loaded()) << game;
    }
}

// With launch code 122, a refused start throws RuntimeError and leaves the game unloaded, while
// the sound-match editor opens with the rows. Blank answers come back as a single space. Row 0
// reads "a", row 1 " ", and row 14 (14 % 3 = 2) "b". Prompts are numbered from 1, so row i shows
// "prompt i+1".
TEST_F(TowerTest, AnEditorsLaunchGetsItsRowsBackFromTheSharedStateWithBlankAnswers)
{
    tk::matchPairs(tk::numbered("prompt %1", 15), cycle({"a", "", "b"}, 15));
    RORozoModule.MatchInstructions = "Match them.";
    RORozoModule.LaunchCode = 122;
    EXPECT_THROW(F<frmTextMillion>().Show(), RuntimeError);
    EXPECT_FALSE(Forms::get("frmTextMillion").loaded());
    EXPECT_EQ(RORozoModule.JumbledItems[1].toString(), " ");   // kept for later games

    Form& editor = Forms::get("frmSoundMatchIn");
    ASSERT_TRUE(editor.Visible());
    for (int i : {0, 1, 14}) {
        EXPECT_EQ(editor.find<TextBox>("Text1", i)->Text(), QStringLiteral("prompt %1").arg(i + 1));
        EXPECT_EQ(editor.find<TextBox>("Text2", i)->Text(), QStringList({"a", " ", "b"})[i % 3]);
    }
    EXPECT_EQ(editor.find<TextBox>("Text3")->Text(), "Match them.");
}

// The sound editor gets the sound name, text and "used" tag per row, plus the jumbled-words check
// box and the instructions. Row 4 holds "b" because 4 % 3 = 1. The picture editor then gets row
// 14's image and its text "c".
TEST_F(TowerTest, TheSoundAndPictureEditorsGetTheirRowsBackByControlName)
{
    tk::soundMatch(cycle({"a", "b", "c"}, 15));
    RORozoModule.MatchInstructions = "Listen.";
    RORozoModule.JumbledWordsAvailable = 1;
    RORozoModule.LaunchCode = 122;
    EXPECT_THROW(F<frmSoundMillion>().Show(), RuntimeError);
    Form& sound = Forms::get("frmSepSoundIn");
    ASSERT_TRUE(sound.Visible());
    EXPECT_EQ(sound.find<Label>("Label2", 4)->Caption(), RORozoModule.SoundNames[4]);
    EXPECT_EQ(sound.find<TextBox>("Text1", 4)->Text(), "b");
    EXPECT_EQ(sound.find<CommandButton>("Command1", 14)->Tag(), "used");
    EXPECT_EQ(sound.find<CheckBox>("Check1")->Value(), 1);
    EXPECT_EQ(sound.find<TextBox>("Text2")->Text(), "Listen.");

    tk::reset();
    tk::pictureMatch(cycle({"a", "b", "c"}, 15));
    RORozoModule.LaunchCode = 122;
    EXPECT_THROW(F<frmPicMillion>().Show(), RuntimeError);
    Form& picture = Forms::get("frmPicMatchIn");
    ASSERT_TRUE(picture.Visible());
    EXPECT_FALSE(picture.find<Image>("Image1", 14)->Picture().isNull());
    EXPECT_EQ(picture.find<TextBox>("Text1", 14)->Text(), "c");
}

// Fourteen items are one short of the fifteen storeys. With the match screen standing in, the
// refusal shows the text front page rather than the game.
TEST_F(TowerTest, FewerThanFifteenItemsFromTheMatchScreenGoBackToTheFrontPage)
{
    tk::StandIn front("frmTextFront");
    tk::StandIn match("frmSoundMatchOut");
    items(14);
    EXPECT_THROW(F<frmTextMillion>().Show(), RuntimeError);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmTextMillion").loaded());
}

// Sixteen items with four different answers. Each of the first fourteen questions must show
// exactly those four, and each right answer raises the heading by one and shows storey q.
TEST_F(TowerTest, FourDifferentAnswersShowEveryTimeAndFifteenRightAnswersBuildTheTower)
{
    tk::StandIn front("frmTextFront");
    items(16, 4);
    frmTextMillion& f = shownText();
    EXPECT_EQ(f.Caption(), "Tower Block - Corvandel - towns.QXL");
    EXPECT_EQ(f.Label5.Caption(), "Question 1");
    EXPECT_EQ(f.Image1(0).ToolTipText(), "Play Safe?");
    const QSet<QString> four{"answer 0", "answer 1", "answer 2", "answer 3"};
    QSet<QString> prompts;
    for (int q = 0; q < 14; ++q) {
        const QStringList shown = captions(f);
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), four) << q;
        prompts.insert(f.Label1.Caption());
        answerRight(f);
        EXPECT_EQ(f.Label5.Caption(), QStringLiteral("Question %1").arg(q + 2));
        EXPECT_TRUE(f.Label3(q).Visible());
    }
    prompts.insert(f.Label1.Caption());
    // Fifteen distinct prompts out of sixteen items, so exactly one item goes unasked.
    EXPECT_EQ(prompts.size(), 15);   // one of the sixteen is never asked

    // Storey 15 takes 31 ticks of the crane.
    tk::click(f.Label2(slotOf(f, true)));
    // At 50 ms a tick, the top storey is still hidden after 30 ticks and shows on the 31st. Its
    // top of 720 equals TowerQuiz::storeyTop(14).
    tk::advance(30 * 50);
    EXPECT_FALSE(f.Label3(14).Visible());
    tk::advance(50);
    EXPECT_TRUE(f.Label3(14).Visible());
    EXPECT_EQ(f.Shape10.Top(), 720);

    // Then the storeys recolour every 75 ms and the face bounces within its heights.
    tk::advance(31 * 50);
    // After the crane's return the line end is back at 600 and no sixteenth question follows. The
    // storey colours are sampled in turn (tick % 15) while the face's height is kept within 855 to
    // 1215.
    EXPECT_EQ(f.Line5.Y2(), 600);
    EXPECT_EQ(f.Label5.Caption(), "Question 15");
    QSet<OleColor> colours;
    for (int tick = 0; tick < 60; ++tick) {
        tk::advance(75);
        colours.insert(f.Label3(tick % 15).BackColor());
        EXPECT_GE(f.Image5.Height(), 855);
        EXPECT_LE(f.Image5.Height(), 1215);
    }
    EXPECT_GT(colours.size(), 3);
    tk::saveCapture(f, "tower_built");
}

// Fifteen items. A right answer frames the chosen box and disables play safe, and a second click
// while framed leaves the selected slot unchanged.
TEST_F(TowerTest, ARightAnswerPlacesTheFirstStoreyAndTheNextQuestionComesAt2650Ms)
{
    items(15);
    frmTextMillion& f = shownText();
    const int right = slotOf(f, true);
    tk::click(f.Label2(right));
    EXPECT_TRUE(f.Shape2(right).Visible());
    EXPECT_FALSE(f.Image1(0).Enabled());
    tk::click(f.Label2(slotOf(f, false)));   // a click while a frame shows does nothing
    EXPECT_EQ(f.quiz().selectedSlot(), right);

    // The storey shows on the 26th tick (1300 ms). The box turns green, the frame goes, and the
    // face appears.
    tk::advance(25 * 50);
    EXPECT_FALSE(f.Label3(0).Visible());
    tk::advance(50);
    EXPECT_TRUE(f.Label3(0).Visible());
    EXPECT_EQ(f.Shape1(right).FillColor(), 0x008A00);
    EXPECT_EQ(tk::contrastFaults(f).join(u'\n').toStdString(), "");   // the white answer reads on the green box
    EXPECT_FALSE(f.Shape2(right).Visible());
    EXPECT_TRUE(f.Image5.Visible());
    tk::click(f.Label2(slotOf(f, false)));   // answered: the alternatives take no more clicks
    EXPECT_EQ(f.quiz().selectedSlot(), right);
    // The heading still reads "Question 1" at 2600 ms and changes at 2650. By then the crane line
    // and hook are back at 600, the box is grey again, play safe is enabled, and the face moves
    // up.
    tk::advance(26 * 50);
    EXPECT_EQ(f.Label5.Caption(), "Question 1");
    tk::advance(50);
    EXPECT_EQ(f.Label5.Caption(), "Question 2");
    EXPECT_EQ(f.Line5.Y2(), 600);
    EXPECT_TRUE(f.hook().Visible());
    EXPECT_EQ(f.hook().Top(), 600);
    EXPECT_EQ(f.Shape1(right).FillColor(), 0x767676);   // the box's colour back
    EXPECT_TRUE(f.Image1(0).Enabled());
    EXPECT_EQ(f.faceDirection(), "up");
}

TEST_F(TowerTest, ShortAlternativesShowAt20PointsAndLongOnesAtTheLargestSizeTheirBoxHolds)
{
    // Odd items get answers far longer than 12 characters, and even items keep short "answer N"
    // texts.
    QStringList answers = tk::numbered("answer %1", 15);
    for (int i = 0; i < 15; ++i)
        if (i % 2)
            answers[i] = QStringLiteral("a rather long answer number %1 that takes two lines").arg(i);
    tk::matchPairs(tk::numbered("prompt %1", 15), answers);
    frmTextMillion& f = shownText();
    for (int q = 0; q < 3; ++q) {
        for (int s = 0; s < 4; ++s) {
            const Label& l = f.Label2(s);
            // Every alternative box keeps the same 3825 by 855 size whatever its text.
            EXPECT_EQ(l.Width(), 3825);
            EXPECT_EQ(l.Height(), 855);
            if (l.Caption().size() < 12) {
                EXPECT_EQ(l.FontSize(), 20) << l.Caption().toStdString();
                continue;
            }
            // Long captions are capped at 18 points. They must fit their box, and one point more
            // must not fit unless the size is already 18, so each takes the largest fitting size
            // up to the cap.
            EXPECT_LE(l.FontSize(), 18) << l.Caption().toStdString();
            EXPECT_TRUE(textfit::fitsBox(l.Font(), l.Caption(), 3825, 855)) << l.Caption().toStdString();
            EXPECT_FALSE(textfit::fitsBox(font("Arial", l.FontSize() + 1, true), l.Caption(), 3825, 855) &&
                         l.FontSize() < 18)
                << l.Caption().toStdString();
        }
        answerRight(f);
    }
}

// Alternatives of about 90 characters showed at 7 points, the size at which they fitted two
// lines' width, with room left in their boxes; they take the largest size at which they show
// whole in their box (13 points here).
TEST_F(TowerTest, AlternativesOfNinetyCharactersTakeTheLargestSizeTheirBoxHolds)
{
    QStringList answers;
    for (int i = 0; i < 15; ++i)
        answers << QStringLiteral("The train number %1 leaves the station at half past nine and reaches the coast by noon.")
                       .arg(i + 10);
    // Guards the premise that each answer is at least 85 characters long.
    ASSERT_GE(answers[0].size(), 85);
    tk::matchPairs(tk::numbered("prompt %1", 15), answers);
    frmTextMillion& f = shownText();
    for (int s = 0; s < 4; ++s) {
        const Label& l = f.Label2(s);
        // A caption that carries a tooltip must equal it, so the box shows the whole text rather
        // than a shortened one.
        EXPECT_EQ(l.Caption(), l.ToolTipText().isEmpty() ? l.Caption() : l.ToolTipText());
        EXPECT_GE(l.FontSize(), 10) << l.Caption().toStdString();
        EXPECT_TRUE(textfit::fitsBox(l.Font(), l.Caption(), l.Width(), l.Height())) << l.Caption().toStdString();
        // One point larger must overflow the box, proving the chosen size is the largest that
        // fits.
        EXPECT_FALSE(textfit::fitsBox(font("Arial", l.FontSize() + 1, true), l.Caption(), l.Width(), l.Height()));
    }
}

// Clicking face 1 arms play safe: its cross shows and the pointer turns custom. Face 2 cannot be
// armed while face 1 is.
TEST_F(TowerTest, PlaySafeCrossesAFaceAndAWrongAnswerThenTakesOnlyThatAlternativeAway)
{
    items(15);
    frmTextMillion& f = shownText();
    tk::click(f.Image1(1));
    EXPECT_TRUE(f.Image2(1).Visible());
    EXPECT_EQ(f.MousePointer(), vbCustom);
    tk::click(f.Image1(2));   // a second face while one is armed
    EXPECT_FALSE(f.Image2(2).Visible());

    const int wrong = slotOf(f, false);
    // A wrong answer while armed only hides that alternative's label, box and Label4. The question
    // stays, no frame shows, and Timer7 stays off.
    tk::click(f.Label2(wrong));
    EXPECT_EQ(f.MousePointer(), vbDefault);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(f.Label2(s).Visible(), s != wrong) << s;
        EXPECT_EQ(f.Shape1(s).Visible(), s != wrong) << s;
        EXPECT_EQ(f.Label4(s).Visible(), s != wrong) << s;
        EXPECT_FALSE(f.Shape2(s).Visible()) << s;
    }
    EXPECT_EQ(f.Label5.Caption(), "Question 1");
    EXPECT_FALSE(f.Timer7.Enabled());

    // Face 1 is spent, so the click does not arm it again, but an unused face can still arm for
    // the same question.
    tk::click(f.Image1(1));   // the click lands on the cross
    EXPECT_FALSE(f.quiz().armed());
    EXPECT_EQ(f.MousePointer(), vbDefault);
    tk::click(f.Image1(3));   // another face for the same question
    EXPECT_TRUE(f.quiz().armed());

    // The next question brings every alternative back; the faces stay crossed.
    tk::click(f.Label2(slotOf(f, true)));
    // The next question shows all four alternatives again. Both used faces stay crossed, and
    // arming on the right answer leaves nothing armed.
    tk::advance(2650);
    for (int s = 0; s < 4; ++s)
        EXPECT_TRUE(f.Label2(s).Visible() && f.Shape1(s).Visible() && f.Label4(s).Visible()) << s;
    EXPECT_TRUE(f.Image2(1).Visible());
    EXPECT_TRUE(f.Image2(3).Visible());
    EXPECT_FALSE(f.quiz().armed());
}

// A wrong first answer drops the storey. It shows on the 18th tick (900 ms) against a red box with
// play safe disabled, and 150 ms later it gives way to the rubble image.
TEST_F(TowerTest, AWrongFirstAnswerDropsTheStoreyIntoRubbleAndTheSunSets)
{
    items(15);
    frmTextMillion& f = shownText();
    const int right = f.quiz().rightSlot();
    const int wrong = slotOf(f, false);
    tk::click(f.Label2(wrong));
    tk::advance(17 * 50);
    EXPECT_FALSE(f.Label3(0).Visible());
    tk::advance(50);
    EXPECT_TRUE(f.Label3(0).Visible());
    EXPECT_EQ(f.Shape1(wrong).FillColor(), 0x0000ED);
    EXPECT_EQ(tk::contrastFaults(f).join(u'\n').toStdString(), "");   // and on the red one
    EXPECT_FALSE(f.Image1(0).Enabled());
    EXPECT_FALSE(f.Image4.Visible());
    tk::advance(150);
    EXPECT_FALSE(f.Label3(0).Visible());
    EXPECT_TRUE(f.Image4.Visible());

    // The aftermath: the right box flashes green, then white, every half second.
    tk::advance(500);
    EXPECT_EQ(f.Shape1(right).BorderColor(), 0x008A00);
    tk::advance(500);
    EXPECT_EQ(f.Shape1(right).BorderColor(), 0xFFFFFF);
    tk::advance(8 * 500);
    // The back colour holds through the 10th tick, changes on the 11th, and changes again on the
    // 45th. Shape5(0) and Shape5(19) take the fills checked, and the text must stay readable at
    // each step.
    EXPECT_EQ(f.BackColor(), 0xFFFF00);
    tk::advance(500);   // the 11th tick
    EXPECT_EQ(f.BackColor(), 0xC0C000);
    EXPECT_EQ(f.Shape5(0).FillColor(), 0xE0E0E0);
    // Every text on the darkening sky reads, the question's heading too.
    EXPECT_EQ(tk::contrastFaults(f).join(u'\n').toStdString(), "");
    tk::advance(33 * 500);
    EXPECT_EQ(f.BackColor(), 0x808000);
    EXPECT_EQ(tk::contrastFaults(f).join(u'\n').toStdString(), "");
    tk::advance(500);   // the 45th
    EXPECT_EQ(f.BackColor(), 0x404040);
    EXPECT_EQ(f.Shape5(19).FillColor(), 0x808080);
    EXPECT_EQ(tk::contrastFaults(f).join(u'\n').toStdString(), "");

    // After the fall, even the right answer neither frames nor scores.
    tk::click(f.Label2(right));   // the game is over
    EXPECT_FALSE(f.Shape2(right).Visible());
    tk::saveCapture(f, "tower_fallen");
}

TEST_F(TowerTest, LaterFallsLeaveFiveOrTenStoreysStandingWithoutRubble)
{
    // Falling on question index 5 leaves five storeys standing, and on index 14 ten. Neither case
    // shows rubble. Shape10 then sits at 7440 - 480 × (standing - 1): 5520 for five storeys and
    // 3120 for ten. The same formula gives 720 for storey 15.
    for (const auto& [question, standing] : {std::pair{5, 5}, std::pair{14, 10}}) {
        tk::reset();
        items(15);
        // Set again after tk::reset, just as the fixture set it.
        RORozoModule.LaunchCode = 123;
        frmTextMillion& f = shownText();
        answerRightUpTo(f, question);
        tk::click(f.Label2(slotOf(f, false)));
        tk::advance(10000);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(f.Label3(i).Visible(), i < standing) << question << " " << i;
        EXPECT_FALSE(f.Image4.Visible());
        EXPECT_EQ(f.Shape10.Top(), 7440 - 480 * (standing - 1));
    }
}

// The item asked is read before the wrong answer. After the fall, Play must play that item's sound
// path as its last media call.
TEST_F(TowerTest, PlayAfterAWrongAnswerPlaysTheFailedQuestionsClip)
{
    tk::StandIn front("frmSoundFront");
    tk::soundMatch(tk::numbered("text %1", 15));
    frmSoundMillion& f = F<frmSoundMillion>();
    f.Show();
    EXPECT_EQ(f.Command5.Caption(), "Play");
    const int asked = f.quiz().askedItem();
    int wrong = 0;
    // The first slot that is not the right one.
    while (wrong == f.quiz().rightSlot())
        ++wrong;
    tk::click(f.Label2(wrong));
    tk::advance(5000);
    tk::media().log.clear();
    tk::click(f.Command5);
    ASSERT_FALSE(tk::media().log.empty());
    EXPECT_EQ(tk::media().log.back(), "play(" + RORozoModule.SoundPaths[asked] + ")");
}

// Launch code 3 shows the picture-sound game through Load. The right slot holds the asked item's
// picture, and Command4 shows the front page and unloads the game.
TEST_F(TowerTest, ThePicSoundGameShowsItselfWithPicturesAndGoesBackToItsFrontPage)
{
    tk::StandIn front("frmPSFront");
    tk::StandIn match("frmPicSoundOut");
    tk::picSound(15, 15);
    RORozoModule.LaunchCode = 3;
    frmPSMillion& f = F<frmPSMillion>();
    f.Load();
    EXPECT_TRUE(f.Visible());
    const int item = f.quiz().askedItem();
    const int right = f.quiz().rightSlot();
    EXPECT_FALSE(f.Image4(right).Picture().isNull());
    EXPECT_EQ(f.quiz().alternatives()[right], RORozoModule.PSPicturePaths[item]);
    tk::click(f.Image4(right));
    tk::advance(2650);
    EXPECT_EQ(f.Label5.Caption(), "Question 2");
    tk::click(f.Command4);
    EXPECT_TRUE(Forms::get("frmPSFront").Visible());
    EXPECT_FALSE(Forms::get("frmPSMillion").loaded());
}

TEST_F(TowerTest, ThePicSoundEditorsLaunchIsSimplyClosedWhenRefused)
{
    tk::StandIn front("frmPSFront");
    tk::picSound(14, 15);
    RORozoModule.LaunchCode = 2;
    EXPECT_THROW(F<frmPSMillion>().Load(), RuntimeError);
    EXPECT_FALSE(Forms::get("frmPSFront").loaded());
}

// Help shows a message box titled "Instructions". The box's answer is queued before the click.
TEST_F(TowerTest, HelpRestartAndReturn)
{
    tk::StandIn front("frmTextFront");
    tk::StandIn match("frmSoundMatchOut");
    Forms::get("frmSoundMatchOut").Load();
    items(15);
    frmTextMillion& f = shownText();
    tk::msgBox().answer(vbOK, "15 storey tower block");
    tk::click(f.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title.value_or(""), "Instructions");

    answerRight(f);
    tk::click(f.Label2(slotOf(f, true)));
    // Clicks play safe and then Command1 with the crane partway down. Command1 must give a fresh
    // game at question 1 with no storey and the default pointer.
    tk::advance(300);   // the crane is lowering
    tk::click(f.Image1(0));
    tk::click(f.Command1);
    frmTextMillion& again = F<frmTextMillion>();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Label5.Caption(), "Question 1");
    EXPECT_FALSE(again.Label3(0).Visible());
    EXPECT_EQ(again.MousePointer(), vbDefault);

    // Command4 shows the text front page and unloads both the game and the match screen loaded at
    // the start.
    tk::click(again.Command4);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmTextMillion").loaded());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
}

} // namespace
