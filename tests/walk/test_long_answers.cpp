// Ordinary sentences as answers where pupils meet them: the tower block's alternatives, Type's
// rows and items once typed, football's alternatives beside their numbers and Gap Fill's
// boxes on the line of words. Each shows whole and uncovered, or, when not even 6 points
// hold it, cut with "…" and whole as its tooltip.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "activities/arcade/frmMagMillion.h"
#include "activities/arcade/frmSoccer.h"
#include "activities/arcade/frmTackle.h"
#include "activities/arcade/frmTextMillion.h"
#include "activities/pool_type/frmPicType.h"
#include "activities/pool_type/frmTextType.h"
#include "activities/reconstruction/frmGapOutput.h"
#include "shell/Letters.h"
#include "shell/RORozoModule.h"

#include <functional>
#include <string>

using namespace rt;

namespace {

class LongAnswers : public tk::ScreenTest {};

// Runs `check` once in each output language on the exercise of sentences in that language.
void inEveryLanguage(const std::function<void()>& check)
{
    for (int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        tk::reset();
        tk::everyExerciseKindInSentences(language);
        check();
    }
}

// Nothing on the screen is cut or covered; `where` says at which step.
void expectWholeAndUncovered(Form& f, const std::string& where = {})
{
    const QStringList faults = tk::captionFaults(f);
    EXPECT_TRUE(faults.isEmpty()) << where << faults.join(u'\n').toStdString();
}

const QString kVet = QStringLiteral("Je voudrais être vétérinaire à la campagne.");
const QString kFootball = QStringLiteral("Je joue au football avec mes copains au stade municipal.");

// The four alternatives on show are the question's, each whole, and nothing is cut or covered.
void expectAlternativesWhole(TowerScreen& f, ControlArray<Label>& labels)
{
    const QStringList alts = f.quiz().alternatives();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(labels(s).Caption(), alts[s]) << s;
    expectWholeAndUncovered(f);
}

TEST_F(LongAnswers, TheTextTowerBlockShowsEveryPieceWholeAtTheSizeItsLengthGivesOrSmaller)
{
    // Sixteen pieces of seven words; the first asked is the 43-character sentence.
    tk::StandIn front("frmExampPupStart");
    QStringList words;
    for (int k = 0; k < 16; ++k)
        words << (k == 1 ? kVet : QStringLiteral("Voici la phrase numéro %1 du texte.").arg(k)).split(' ');
    tk::mixGapWords(words);
    frmMagMillion& f = F<frmMagMillion>();
    f.Show();
    EXPECT_TRUE(f.quiz().alternatives().contains(" " + kVet));
    for (int q = 0; q < 15; ++q) {
        SCOPED_TRACE(q);
        expectAlternativesWhole(f, f.Label2);
        for (Label& l : f.Label2)
            EXPECT_LE(l.FontSize(), TowerQuiz::pieceSize(l.Caption()));
        tk::click(f.Label2(f.quiz().rightSlot()));
        tk::advance(2650);
    }
}

TEST_F(LongAnswers, ATowerPieceTooLongEvenAtSixPointsIsCutWithItsWholeTextAsTheTooltip)
{
    tk::StandIn front("frmExampPupStart");
    QStringList words;
    for (int k = 0; k < 16 * 30; ++k)
        words << QStringLiteral("mot%1-très-long").arg(k);
    tk::mixGapWords(words);
    frmMagMillion& f = F<frmMagMillion>();
    f.Show();
    const QStringList alts = f.quiz().alternatives();
    for (int s = 0; s < 4; ++s) {
        const Label& l = f.Label2(s);
        EXPECT_EQ(l.FontSize(), 6) << s;
        EXPECT_TRUE(l.Caption().endsWith(QChar(0x2026))) << l.Caption().toStdString();
        EXPECT_EQ(l.ToolTipText(), alts[s]);
    }
    expectWholeAndUncovered(f);
}

TEST_F(LongAnswers, TheMatchTowerBlockShowsSentencesWholeInEveryLanguage)
{
    tk::StandIn front("frmTextFront");
    inEveryLanguage([] {
        RORozoModule.LaunchCode = 123;
        frmTextMillion& f = F<frmTextMillion>();
        f.Show();
        for (int q = 0; q < 15; ++q) {
            SCOPED_TRACE(q);
            expectAlternativesWhole(f, f.Label2);
            tk::click(f.Label2(f.quiz().rightSlot()));
            tk::advance(2650);
        }
        f.Unload();
    });
}

// Types `answer` into the item on show or the row selected with the on-screen buttons.
void typeWithButtons(TypeScreen& f, const QString& answer)
{
    for (const QChar c : answer) {
        if (!letters::isTypeable(c))
            continue;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            tk::click(f.Label4(u - u'0'));
        else if (u < 128)
            tk::click(f.Label2(c.toUpper().unicode() - u'A'));
        else
            tk::click(f.Label3(u >= 223 ? u - 223 : u - 191));
    }
}

TEST_F(LongAnswers, TypesRowsStayWholeAndOnTheirOwnLineOnceTyped)
{
    // Row 6 holds the 56-character sentence.
    QStringList answers = tk::sentences(600);
    answers.swapItemsAt(1, 5);
    ASSERT_EQ(answers[5], kFootball);
    tk::matchPairs(tk::sentences(0), answers);
    frmTextType& f = F<frmTextType>();
    f.Show();
    for (int row : {5, 13, 0}) {
        tk::click(f.Label1(row));
        typeWithButtons(f, answers[row]);
        EXPECT_EQ(f.Label5(row).Caption(), " " + answers[row]);
        expectWholeAndUncovered(f, std::to_string(row) + ": ");
    }
}

TEST_F(LongAnswers, APictureTypeAnswerStaysWholeInsideTheWindowOnceTyped)
{
    inEveryLanguage([] {
        frmPicType& f = F<frmPicType>();
        f.Show();
        for (int item : {13, 5, 1}) {
            tk::click(f.Label13(item));
            typeWithButtons(f, RORozoModule.JumbledItems[item].toString());
            EXPECT_EQ(f.Label5(item).Caption(), QStringLiteral(" %1 ").arg(RORozoModule.JumbledItems[item].toString()));
            expectWholeAndUncovered(f, std::to_string(item) + ": ");
        }
        f.Unload();
    });
}

TEST_F(LongAnswers, FootballsNumbersLeaveEveryAlternativeUncoveredAndWhole)
{
    for (const char* name : {"frmTextFront", "frmSoundMatchOut"})
        tk::standIn(QString::fromLatin1(name));
    inEveryLanguage([] {
        RORozoModule.LaunchCode = 10;
        frmSoccer& board = F<frmSoccer>();
        board.Load();
        tk::click(board.Option1);
        tk::fakeRandom().script({0.0});
        tk::click(board.Command2);
        tk::advance(1500);
        frmTackle& q = F<frmTackle>();
        ASSERT_TRUE(q.loaded() && q.Visible());
        for (int i = 0; i < q.slotCount(); ++i) {
            // Whole, on two lines where one would cut it even at the smallest size.
            EXPECT_EQ(q.Label2(i).Caption(), q.choices()[i]) << i;
            EXPECT_LE(q.Label3(i).Left() + q.Label3(i).Width(), q.Label2(i).Left()) << i;
        }
        expectWholeAndUncovered(q);
        board.Unload();
    });
}

TEST_F(LongAnswers, GapFillBoxesStandOnTheLineOfWordsABlankAfterTheWordBefore)
{
    tk::StandIn front("frmExampPupStart");
    inEveryLanguage([] {
        const auto& m = RORozoModule;
        frmGapOutput& f = F<frmGapOutput>();
        f.Show();
        int checked = 0;
        for (int k = 1; k <= m.GapCount; ++k) {
            const int p = m.GapPositions[k];
            const Label& before = f.Label1(p - 1);
            const TextBox& box = f.Text1(k);
            if (before.Top() != f.Label1(p).Top())
                continue;   // the gap starts a line
            ++checked;
            const double blank = textWidthTwips(before.Font(), " ");
            EXPECT_GE(box.Left() - (before.Left() + before.Width()), blank - kTwipsPerPixel) << k;
            EXPECT_NEAR(box.Top() + box.Height() / 2, before.Top() + before.Height() / 2, kTwipsPerPixel) << k;
            EXPECT_GE(box.Height(), before.Height()) << k;
        }
        EXPECT_GT(checked, 5);
        // A solved gap's word stands on its line.
        QString answer = m.GapWords[1];
        if (QStringLiteral(".,-:;?!/").contains(answer.back()))
            answer.chop(1);
        tk::typeText(f.Text1(1), answer);
        tk::msgBox().answer(vbOK, "%");
        tk::click(f.Command2);
        EXPECT_EQ(f.Label1(m.GapPositions[1]).Top(), f.Label1(m.GapPositions[1] + 1).Top());
        expectWholeAndUncovered(f);
        f.Unload();
    });
}

} // namespace
