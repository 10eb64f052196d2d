// Texts take the room their place gives them: Restart in French on every screen that drew it at
// 6 points, the maze's key hints, long Pool and Drag & Match answers, a long line on the
// Dialogue front page; the walk's checks for texts drawn below 8 points where their control
// holds them larger and for texts cut with "…".
#include "testkit/Captions.h"
#include "testkit/ShownControls.h"
#include "testkit/TestKit.h"
#include "testkit/TextSizes.h"

#include "activities/arcade/MazeScreen.h"
#include "activities/dialogue/frmDialogueDDStart.h"
#include "activities/dialogue/frmDialogueHalves.h"
#include "activities/matching/frmNewPicOut.h"
#include "activities/matching/frmSoundMatchOut.h"
#include "activities/pool_type/frmTextPool.h"
#include "quiz/frmMultiOutput.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "shell/frmDialFront2.h"
#include "shell/frmTextFront.h"
#include "testkit/TextFaults.h"

#include <QAbstractButton>

#include <set>

using namespace rt;

namespace {

class SmallTexts : public tk::ScreenTest {};

constexpr int kFrench = 600;

// The size a button's caption is drawn at.
double drawnSize(const CommandButton& b) { return Seam::widget(b)->font().pointSizeF(); }

// The faults the caption check finds on the form that name `control`.
QStringList faultsOfSmallTexts(Form& f, const Control& control)
{
    QStringList out;
    const QString name = control.Index() < 0 ? control.Name() : QStringLiteral("%1(%2)").arg(control.Name()).arg(control.Index());
    for (const QString& fault : tk::captionFaults(f))
        if (fault.startsWith(f.Name() + u' ' + name + u':'))
            out << fault;
    return out;
}

TEST_F(SmallTexts, RestartShowsWholeOnOneLineAsLargeAsItsButtonHoldsItOnEveryScreen)
{
    // "Recommencer" is one word: it is never parted, and shows on one line at the largest size
    // its button holds it at, a pixel clear of the frame on either side. At 8 points it is 71
    // pixels wide: a button narrower than that takes the room beside it, clear of its
    // neighbours. Asteroids' Restart has a target beside it and the window's edge: its 885
    // twips hold it at 6.25.
    struct Case {
        const char* screen;
        int language;
        double atLeast;
    } cases[] = {
        {"frmSoundMatchOut", kFrench, 8}, // Drag & Match
        {"frmTextClock", kFrench, 8},     // Against the Clock
        {"frmMultiMatch", kFrench, 8},
        {"frmTextPacMan", kFrench, 8},    // Maze
        {"frmAsteroids", kFrench, 6.25},
        {"frmClicker", kFrench, 8},         // Next Word
        {"frmDialogueHalves", kFrench, 8},  // Half Lines
        {"frmGapOutput", kFrench, 8},
        {"frmDialogueDDStart", kFrench, 8}, // Gap Dialogue
        {"frmMultiOutput", kFrench, 8},
        {"frmPicPacMan", 900, 8},
        {"frmTextPacMan", 300, 8},
    };
    App::modalHandler() = [](Form&) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " in language " + std::to_string(c.language));
        tk::reset();
        tk::everyExerciseKind();
        RORozoModule.LanguageOffset = c.language;
        Form& f = Forms::get(c.screen);
        f.Show();
        CommandButton* restart = tk::shownButton(f, LangString(102));
        ASSERT_NE(restart, nullptr);
        EXPECT_EQ(qobject_cast<QAbstractButton*>(Seam::widget(*restart))->text(), LangString(102));
        EXPECT_GE(drawnSize(*restart), c.atLeast);
        EXPECT_TRUE(faultsOfSmallTexts(f, *restart).isEmpty()) << faultsOfSmallTexts(f, *restart).join(u'\n').toStdString();
    }
}

TEST_F(SmallTexts, AButtonsCaptionBreaksOnlyAtAWordsEndAndKeepsClearOfItsFrame)
{
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {
        // A word too long for the button's line is never parted: it shrinks whole.
        {"Recommencer", "Recommencer"},
        {"Précédent", "Précédent"},
        {"Ricomincia", "Ricomincia"},
        {"Precedente", "Precedente"},
        {"Successivo", "Successivo"},
        // Two words take two lines, broken between them.
        {"Commencer le test", "Commencer le\ntest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        tk::reset();
        tk::everyExerciseKind();
        auto& s = F<frmSoundMatchOut>();
        s.Show();
        s.Command3.Move(s.Command3.Left(), s.Command3.Top(), 855, 615);
        s.Command3.setCaption(QString::fromUtf8(c.caption));
        auto* b = qobject_cast<QAbstractButton*>(Seam::widget(s.Command3));
        EXPECT_EQ(b->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(faultsOfSmallTexts(s, s.Command3).isEmpty()) << faultsOfSmallTexts(s, s.Command3).join(u'\n').toStdString();
    }
}

TEST_F(SmallTexts, TheMazesKeyHintsShowWholeAtEightPointsOrMoreInEveryLanguage)
{
    for (int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        tk::reset();
        tk::everyExerciseKind();
        RORozoModule.LanguageOffset = language;
        auto& f = F<frmTextPacMan>();
        f.Show();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Label6(i).Caption(), LangString(123 + i));
            EXPECT_GE(f.Label6(i).FontSize(), 8) << f.Label6(i).Caption().toStdString();
            EXPECT_TRUE(faultsOfSmallTexts(f, f.Label6(i)).isEmpty());
        }
    }
}

TEST_F(SmallTexts, LongPoolAnswersFillTheirBoxesOnSeveralLines)
{
    // Answers of about 90 characters, and one short one.
    const QStringList answers = {
        "Le week-end, j'aide mes parents au magasin et je promène le chien au parc près de la rivière.",
        "Le café à côté de l'église vend de délicieux croissants et du chocolat chaud tous les matins.",
        "Ma matière préférée à l'école est l'histoire parce que le professeur est vraiment très drôle.",
        "Nous allons au bord de la mer l'été prochain avec nos grands-parents et nos cousins de Lyon.",
        "À quelle heure part le train pour le centre-ville, s'il vous plaît, et de quel quai part-il ?",
        "oui"};
    tk::matchPairs(tk::numbered("question %1", 6), answers);
    RORozoModule.LanguageOffset = kFrench;
    auto& f = F<frmTextPool>();
    f.Show();
    for (int s = 0; s < 6; ++s) {
        Label& a = f.Label2(s);
        SCOPED_TRACE(a.Caption().toStdString());
        EXPECT_TRUE(answers.contains(a.Caption()));
        EXPECT_GE(a.FontSize(), a.Caption().size() > 80 ? 8.0 : 20.0);
        EXPECT_TRUE(faultsOfSmallTexts(f, a).isEmpty());
    }
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty()) << tk::smallTextFaults(f).join(u'\n').toStdString();
}

TEST_F(SmallTexts, LongDragAndMatchAnswersTakeTwoLinesOfTheirBoxWithEveryTailInside)
{
    // Sentences of 30 to 70 characters. Two lines at 8 points need 25 pixels down to their
    // tails; a row of the list has 23, so the longest take two lines at 7.
    const QStringList answers = tk::sentences(kFrench).mid(0, 5);
    tk::matchPairs(tk::sentences(0).mid(0, 5), answers);
    RORozoModule.LanguageOffset = kFrench;
    auto& f = F<frmSoundMatchOut>();
    f.Show();
    for (int i = 0; i < 5; ++i)
        for (Label* l : {&f.Label1(i), &f.Label3(i)}) {
            SCOPED_TRACE(l->Caption().toStdString());
            EXPECT_FALSE(l->Caption().endsWith(QChar(0x2026)));
            EXPECT_GE(l->FontSize(), 7);
            EXPECT_TRUE(faultsOfSmallTexts(f, *l).isEmpty());
        }
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty()) << tk::smallTextFaults(f).join(u'\n').toStdString();
}

TEST_F(SmallTexts, ATwentyWordDialogueLineOnTheFrontPageKeepsItsSizeOnTwoLines)
{
    const QString twenty = "Le week-end, j'aide mes parents au magasin et je promène le chien au parc près "
                           "de la rivière avec Léa.";
    ASSERT_EQ(twenty.split(u' ').size(), 20);
    tk::dialogue({"Bonjour !", twenty, "Au revoir."}, {"Salut !", "Très bien.", "À demain."});
    auto& f = F<frmDialFront2>();
    f.Show();
    Label& line = f.Label1(1);
    EXPECT_EQ(line.Caption(), twenty);
    EXPECT_EQ(line.FontSize(), 13);
    EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join(u'\n').toStdString();
    // The lines stand in speaking order, each under the one before, with its number beside it.
    const Label* order[] = {&f.Label1(0), &f.Label2(0), &f.Label1(1), &f.Label2(1), &f.Label1(2), &f.Label2(2)};
    for (int k = 1; k < 6; ++k)
        EXPECT_GE(order[k]->Top(), order[k - 1]->Top() + order[k - 1]->Height());
    EXPECT_EQ(f.Label6(1).Top(), line.Top() + 15);
}

TEST_F(SmallTexts, PictureClickAndMatchsInstructionsTakeTwoLinesRatherThanShrinkingOnOne)
{
    tk::everyExerciseKind();
    const QString instructions = QString::fromUtf8(
        "Clique sur une image, puis sur le mot ou la phrase qui va avec elle ; quand tout est juste, clique "
        "sur Recommencer pour rejouer.");
    RORozoModule.MatchInstructions = instructions;
    RORozoModule.LanguageOffset = kFrench;
    auto& f = F<frmNewPicOut>();
    f.Show();
    EXPECT_EQ(f.Label8.Caption(), instructions);
    EXPECT_GE(f.Label8.FontSize(), 8);
    EXPECT_TRUE(faultsOfSmallTexts(f, f.Label8).isEmpty()) << faultsOfSmallTexts(f, f.Label8).join(u'\n').toStdString();
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty()) << tk::smallTextFaults(f).join(u'\n').toStdString();
}

TEST_F(SmallTexts, TheLinesOfAGapDialogueStandAtOneSizeInEveryLanguage)
{
    // Twenty words a line: the line beside Restart has the least room, and the others take its
    // size rather than standing larger round it.
    for (int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        tk::reset();
        tk::everyExerciseKindInLongestItems(language);
        auto& f = F<frmDialogueDDStart>();
        f.Show();
        std::set<double> sizes;
        for (int k = 0; k < f.lineCount(); ++k)
            for (int w = 1; w <= gapdialogue::kMaxWords; ++w) {
                if (f.word(k, w).Visible() && !f.word(k, w).Caption().trimmed().isEmpty())
                    sizes.insert(f.word(k, w).FontSize());
                if (f.box(k, w).Visible())
                    sizes.insert(f.box(k, w).FontSize());
            }
        EXPECT_EQ(sizes.size(), 1u) << sizes.size() << " sizes from " << *sizes.begin() << " to " << *sizes.rbegin();
        EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
    }
}

// The sizes the shown labels of a list stand at, their texts not empty.
std::set<double> sizesOf(ControlArray<Label>& list)
{
    std::set<double> sizes;
    for (Label& l : list)
        if (Seam::shown(l) && !l.Caption().trimmed().isEmpty())
            sizes.insert(l.FontSize());
    return sizes;
}

TEST_F(SmallTexts, TheLongestInstructionsAndItemsTakeTheRoomLeftBelowThemBeforeGoingUnderEightPoints)
{
    // Instructions of 350 characters and items of 20 words: Drag & Match's rows and the quiz's
    // question and answers move down into the room left below them, the quiz's answer rows grow
    // taller into it, Half Lines' rows reach to the window's right margin; each list stands at
    // one size, the smallest any item needs.
    App::modalHandler() = [](Form&) {};
    for (int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        const auto show = [language](const char* name) -> Form& {
            tk::reset();
            tk::everyExerciseKindInLongestItems(language);
            Form& f = Forms::get(name);
            f.Show();
            return f;
        };
        {
            auto& f = dynamic_cast<frmSoundMatchOut&>(show("frmSoundMatchOut"));
            EXPECT_GE(f.Label4.FontSize(), 8);
            EXPECT_EQ(sizesOf(f.Label1).size(), 1u);
            EXPECT_EQ(sizesOf(f.Label3).size(), 1u);
            const int last = RORozoModule.itemCount() - 1;
            EXPECT_GE(f.Label1(0).Top(), textfit::textBottom(f.Label4));
            EXPECT_LT(f.Label3(last).Top() + f.Label3(last).Height(), f.Command1.Top());
            EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
        }
        {
            auto& f = dynamic_cast<frmDialogueHalves&>(show("frmDialogueHalves"));
            std::set<double> sizes = sizesOf(f.Label1);
            sizes.merge(sizesOf(f.Label2));
            sizes.merge(sizesOf(f.Label3));
            EXPECT_EQ(sizes, std::set<double>{8});
            for (Label& second : f.Label2) {
                if (second.Visible()) {
                    EXPECT_LE(second.Left() + second.Width(), f.ScaleWidth() - 240);
                }
            }
            EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
        }
        for (bool test : {false, true}) {
            SCOPED_TRACE(test ? "test" : "practice");
            tk::reset();
            tk::everyExerciseKindInLongestItems(language);
            if (test) {
                RORozoModule.TestMode = -1;
                RORozoModule.PupilName = QStringLiteral("Ann");
            }
            auto& f = F<frmMultiOutput>();
            f.Show();
            EXPECT_EQ(f.Label7.Caption(), RORozoModule.QuizInstructions);
            EXPECT_GE(f.Label7.FontSize(), 8);
            EXPECT_GE(f.Label1.Top(), f.Label7.Top() + f.Label7.Height());
            EXPECT_EQ(f.Label4.Top(), f.Label1.Top());
            // Every question's answers at one size, 8 points or more, in rows under the question
            // that reach no lower than the design's last row, each letter beside its answer.
            const int count = RORozoModule.QuestionCount;
            for (int q = 1; q <= count; ++q) {
                SCOPED_TRACE(q);
                ASSERT_EQ(f.CurrentQuestion, q);
                if (q == 1)
                    tk::saveCapture(f, QStringLiteral("quiz_answers_%1%2").arg(language).arg(test ? "_test" : ""));
                const std::set<double> sizes = sizesOf(f.Label2);
                ASSERT_EQ(sizes.size(), 1u) << *sizes.begin() << " to " << *sizes.rbegin();
                EXPECT_GE(*sizes.begin(), 8);
                double below = f.Label1.Top() + f.Label1.Height();
                for (int k = 0; k < 10 && f.Label2(k).Visible(); ++k) {
                    const Label& answer = f.Label2(k);
                    EXPECT_GE(answer.Top(), below);
                    EXPECT_EQ(f.Command1(k).Top(), answer.Top());
                    EXPECT_EQ(f.Label5(k).Top(), answer.Top());
                    below = answer.Top() + answer.Height();
                }
                EXPECT_LE(below, 3240 + 480 * 9 + 375);
                EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
                if (q < count)
                    tk::click(test ? f.Command1(0) : f.Command4);
            }
        }
    }
}

TEST_F(SmallTexts, HalfLinesKeepsItsSecondHalvesLinedUpAtTheDesignsEdgeWhereTheyStandAtEightPointsOrMore)
{
    tk::dialogue({"Bonjour, comment vas-tu ce matin ?", "Au revoir."}, {"Très bien, merci.", "À demain !"});
    auto& f = F<frmDialogueHalves>();
    f.Show();
    for (int s = 0; s < 4; ++s) {
        EXPECT_GE(f.Label2(s).FontSize(), 8);
        EXPECT_EQ(f.Label2(s).Left() + f.Label2(s).Width(), 11000);
    }
}

// A plain window for the walk's own check.
class TrialSmallTexts : public Form {
public:
    TrialSmallTexts() : Form("frmSizeTrial") { setClientSize(11880, 8205); }
    Label Label1{this, "Label1"};
    CommandButton Command1{this, "Command1"};
};

// A window with a button between two neighbours, for the widening rule.
class TrialRow : public Form {
public:
    TrialRow() : Form("frmRowTrial") { setClientSize(11880, 8205); }
    Label Left1{this, "Left1"};
    CommandButton Command1{this, "Command1"};
    Label Right1{this, "Right1"};
};

TEST_F(SmallTexts, AButtonTooNarrowForItsCaptionTakesTheRoomBesideItClearOfItsNeighbours)
{
    // "Recommencer" at 8.25 points needs about 75 pixels of button; the button has 57, from 5000
    // to 5855 twips. Its neighbours end and begin where the case says, two pixels kept clear.
    constexpr double kFree = -1;   // no expectation
    struct Case {
        const char* name;
        double leftEnd, rightStart;   // where the neighbours end and begin
        bool leftShown;
        double left, right;           // the button's edges afterwards
        bool readable;                // its caption drawn at 8 points or more
    } cases[] = {
        {"room on both sides: about its centre", 3000, 8000, true, kFree, kFree, true},
        {"room on the right only", 4970, 8000, true, 5000, kFree, true},
        {"a hidden neighbour keeps its place too", 4970, 8000, false, 5000, kFree, true},
        {"room on the left only", 3000, 5885, true, kFree, 5855, true},
        {"just enough room: all of it", 4970, 6155, true, 5000, 6125, true},
        {"none: as it was", 4970, 5885, true, 5000, 5855, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialRow f;
        f.Show();
        f.Left1.Move(1000, 7000, c.leftEnd - 1000, 495);
        f.Left1.setCaption("left");
        f.Left1.setVisible(c.leftShown);
        f.Right1.Move(c.rightStart, 7200, 1500, 495);
        f.Right1.setCaption("right");
        f.Command1.Move(5000, 7080, 855, 495);
        f.Command1.setFont(font("Arial", 8.25));
        f.Command1.setCaption("Recommencer");
        textfit::widenButtons(f);
        const double left = f.Command1.Left(), right = left + f.Command1.Width();
        if (c.left != kFree) {
            EXPECT_EQ(left, c.left);
        }
        if (c.right != kFree) {
            EXPECT_EQ(right, c.right);
        }
        if (c.left == kFree && c.right == kFree) {
            EXPECT_NEAR((left + right) / 2, 5427.5, 15);
        }
        EXPECT_EQ(f.Command1.Top(), 7080);
        EXPECT_EQ(f.Command1.Height(), 495);
        EXPECT_GE(left, std::min(5000.0, c.leftEnd + 30));
        EXPECT_LE(right, std::max(5855.0, c.rightStart - 30));
        EXPECT_EQ(drawnSize(f.Command1) >= 8, c.readable) << drawnSize(f.Command1);
        EXPECT_EQ(qobject_cast<QAbstractButton*>(Seam::widget(f.Command1))->text(), "Recommencer");
        // A caption its button holds leaves it as it is.
        f.Command1.setCaption("OK");
        textfit::widenButtons(f);
        EXPECT_EQ(f.Command1.Left(), left);
        EXPECT_EQ(f.Command1.Width(), right - left);
    }
}

TEST_F(SmallTexts, TheWalkFindsATextDrawnBelowEightPointsOnlyWhereItsControlHoldsItLarger)
{
    TrialSmallTexts f;
    f.Show();
    f.Label1.Move(240, 240, 3000, 600);
    f.Label1.setFont(font("Arial", 6));
    f.Label1.setCaption("plenty of room");
    f.Command1.Move(240, 1200, 3000, 495);
    f.Command1.setCaption("OK");
    EXPECT_EQ(tk::smallTextFaults(f).size(), 1);
    // The same text filling its label at 6 points has no room for more.
    f.Label1.Move(240, 240, 540, 135);
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty()) << tk::smallTextFaults(f).join(u'\n').toStdString();
    // A button given 6 points keeps them.
    f.Command1.setFont(font("Arial", 6));
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty());
    f.Label1.setFont(font("Arial", 8));
    EXPECT_TRUE(tk::smallTextFaults(f).isEmpty());
}

TEST_F(SmallTexts, TheWalkFindsATextCutWithAnEllipsisButNotAFrontPagesGlimpseOfThePairs)
{
    TrialSmallTexts f;
    f.Show();
    f.Command1.setVisible(false);
    f.Label1.Move(240, 240, 1500, 255);
    f.Label1.setFont(font("Arial", 10));
    textfit::fitInBox(f.Label1, tk::longestItems(0)[0]);
    ASSERT_TRUE(f.Label1.Caption().endsWith(QChar(0x2026)));
    EXPECT_EQ(tk::cutTextFaults(f).size(), 1);
    EXPECT_EQ(tk::textFaults(f).size(), 1);
    textfit::fitInBox(f.Label1, "a pair", 10);
    EXPECT_TRUE(tk::textFaults(f).isEmpty());
    // The front page lists the pairs one line each; the activities show them whole.
    tk::everyExerciseKindInLongestItems(0);
    auto& front = F<frmTextFront>();
    front.Show();
    ASSERT_TRUE(front.Label3(0).Caption().endsWith(QChar(0x2026)));
    EXPECT_TRUE(tk::cutTextFaults(front).isEmpty());
}

TEST_F(SmallTexts, TheWalkFindsACaptionTouchingItsButtonsFrameOrPartedInsideAWord)
{
    TrialSmallTexts f;
    f.Show();
    f.Command1.Move(240, 1200, 855, 375);
    f.Command1.setFont(font("Arial", 8.25));
    f.Command1.setCaption("Recommencer");
    EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join(u'\n').toStdString();
    auto* b = qobject_cast<QAbstractButton*>(Seam::widget(f.Command1));
    // Drawn as a hyphen would part it, or as wide as the area inside the frame.
    b->setText("Recom-\nmencer");
    EXPECT_EQ(tk::captionFaults(f).filter("parted").size(), 1);
    QFont wide = b->font();
    for (double size = 6; QFontMetrics(wide, b).horizontalAdvance("Recommencer") < b->width() - 2; size += 0.25)
        wide.setPointSizeF(size);
    b->setFont(wide);
    b->setText("Recommencer");
    EXPECT_EQ(tk::captionFaults(f).filter("caption area").size(), 1);
}

} // namespace
