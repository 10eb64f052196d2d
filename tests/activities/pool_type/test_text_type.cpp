// The text Type screen: its rows, the question for a row before any input, typing from keys and
// buttons into the row selected, the complete look, the finish bar, and the keys that press
// nothing.
#include "TypeFixture.h"

#include "activities/pool_type/frmTextType.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "shell/TextFit.h"
#include "testkit/Captions.h"

#include <QApplication>
#include <QKeyEvent>

using namespace rt;
using namespace typetest;

namespace {

class TextTypeTest : public TypeTest {
protected:
    // Three rows with 10 + 2 + 0 = 12 characters to type.
    frmTextType& open()
    {
        tk::matchPairs({"drink", "letters", "sign"}, {QStringLiteral("Café au lait!"), QStringLiteral("æ Þ ÿß"), "?"});
        frmTextType& f = F<frmTextType>();
        f.Show();
        return f;
    }
};

TEST_F(TextTypeTest, TheRowsShowEachPromptAndItsAnswerWithPlaceholdersAndTheRestAreHidden)
{
    frmTextType& f = open();
    EXPECT_EQ(f.Caption(), "Type - Corvandel - Untitled");
    EXPECT_EQ(f.Label6.Caption(), "0 out of 12");
    EXPECT_EQ(f.Label5(0).Caption(), places(4) + " " + places(2) + " " + places(4) + "!");
    EXPECT_EQ(f.Label5(1).Caption(), QStringLiteral("æ Þ ") + places(2));
    EXPECT_EQ(f.Label5(2).Caption(), "?");
    EXPECT_EQ(f.Label1(0).Caption(), " drink ");
    EXPECT_EQ(f.Label1(0).FontSize(), 14);
    EXPECT_EQ(f.Label1(0).Width(), 4800);
    EXPECT_EQ(f.Label1(0).Height(), 330);
    EXPECT_EQ(f.Label5(0).Height(), 375);
    for (int i = 0; i < 16; ++i) {
        const bool used = i < 3;
        EXPECT_EQ(f.Label1(i).Visible(), used) << i;
        EXPECT_EQ(f.Label5(i).Visible(), used) << i;
        EXPECT_EQ(f.Label8(i).Visible(), used) << i;
    }
    int accents = 0;
    for (Label& b : f.Label3)
        accents += b.Visible();
    EXPECT_EQ(accents, 31);   // the 29 of the code page, ŵ and ŷ
    EXPECT_EQ(f.Label3(8).Caption(), QStringLiteral("ç"));
    EXPECT_EQ(f.Label3(7).Left(), f.Label3(8).Left());   // æ lies hidden beneath ç
    EXPECT_EQ(f.Command2.Caption(), "Restart");
    EXPECT_EQ(f.Command3.Caption(), "Return");
    tk::saveCapture(f, "text_type");
}

TEST_F(TextTypeTest, WithNoRowSelectedEveryTypedCharacterAndEveryButtonAsksForALineAndCountsNothing)
{
    frmTextType& f = open();
    for (int key : {int(vbKeyA), vbKeyNumpad0 + 5, int(vbKeyMultiply)}) {
        tk::msgBox().answer(vbOK, "Click on a line to select it.");
        tk::pressKey(f, key);
    }
    for (Label* button : {&f.Label2(0), &f.Label3(10), &f.Label4(3)}) {
        tk::msgBox().answer(vbOK, "Click on a line to select it.");
        tk::click(*button);
    }
    ASSERT_EQ(tk::msgBox().history.size(), 6u);
    EXPECT_FALSE(tk::msgBox().history[0].title.has_value());   // the program's title
    EXPECT_EQ(f.Label6.Caption(), "0 out of 12");
    EXPECT_EQ(tk::system().beeps, 0);
}

// A key event as the platform sends it, for keys the test kit has no code for (AltGr, a dead
// key); returns whether the screen took it.
bool platformKey(rt::Form& f, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* w = rt::Seam::window(f)->focusWidget();
    if (!w)
        w = rt::Seam::surface(f);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, QString());
    QApplication::sendEvent(w, &release);
    return press.isAccepted();
}

TEST_F(TextTypeTest, KeysThatMakeNoCharacterAreNoTypingAndADeadKeyWaitsForItsLetter)
{
    frmTextType& f = open();
    // No row selected: the modifiers alone, Alt shortcuts and keys that make no character ask
    // nothing.
    for (int key : {int(vbKeyShift), int(vbKeyControl), int(vbKeyMenu), int(vbKeySpace), int(vbKeyLeft),
                    int(vbKeyF1)})
        tk::pressKey(f, key);
    tk::pressKey(f, vbKeyA, vbAltMask);
    platformKey(f, Qt::Key_AltGr);
    platformKey(f, Qt::Key_Dead_Acute);
    EXPECT_TRUE(tk::msgBox().history.empty());
    // The letter a dead key makes is typed: it asks for a line, once.
    tk::msgBox().answer(vbOK, "Click on a line to select it.");
    tk::compose(f, QStringLiteral("\u00E9"));
    EXPECT_EQ(tk::msgBox().history.size(), 1u);

    // A row selected: Shift and Alt count nothing, Shift+C types C, and the dead key with e
    // types é.
    tk::click(f.Label1(0));
    tk::pressKey(f, vbKeyShift, vbShiftMask);
    tk::pressKey(f, vbKeyA + 2, vbShiftMask);
    tk::pressKey(f, vbKeyMenu, vbAltMask);
    tk::pressKey(f, vbKeyA, vbAltMask);   // Alt+A is a shortcut, not an a
    EXPECT_EQ(f.engine().attempts(), 1);
    tk::pressKey(f, vbKeyA);
    tk::pressKey(f, vbKeyA + 5);
    tk::compose(f, QStringLiteral("\u00E9"));
    EXPECT_EQ(f.Label5(0).Caption().left(5), QStringLiteral("Caf\u00E9 "));
    EXPECT_EQ(f.engine().attempts(), 4);
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
}

TEST_F(TextTypeTest, AltF4ClosesTheScreenWithNoRowSelectedAsItClosesOtherScreens)
{
    frmTextType& f = open();
    tk::keyDown(f, vbKeyMenu, vbAltMask);
    // The screen leaves Alt+F4 to the desktop, which closes the window.
    EXPECT_FALSE(platformKey(f, Qt::Key_F4, Qt::AltModifier));
    tk::closeWindow(f);
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_FALSE(tk::isLoaded("frmTextType"));
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
}

TEST_F(TextTypeTest, AWrongInputLightsItsButtonAndARightOneShowsTheAnswersCharacter)
{
    frmTextType& f = open();
    tk::click(f.Label1(0));
    EXPECT_EQ(f.targetItem(), 0);
    EXPECT_EQ(f.Label1(0).BackColor(), vbYellow);
    EXPECT_EQ(f.Label5(0).ForeColor(), vbYellow);

    tk::pressKey(f, vbKey0 + 5);   // 5 where C is expected
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label5(0).ForeColor(), vbRed);
    EXPECT_EQ(f.Label1(0).BackColor(), vbRed);
    EXPECT_EQ(f.Label4(5).BackColor(), vbRed);
    EXPECT_EQ(f.Label7.Caption(), "Score: 0%");

    // Keys that are no input change and count nothing.
    for (int key : {int(vbKeySpace), int(vbKeyLeft), 188, int(vbKeyReturn)})
        tk::pressKey(f, key);
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.engine().attempts(), 1);

    tk::pressKey(f, vbKeyA + 2, vbShiftMask);
    EXPECT_EQ(f.Label5(0).Caption().left(2), QStringLiteral("C") + P);
    EXPECT_EQ(f.Label5(0).ForeColor(), vbGreen);
    EXPECT_EQ(f.Label1(0).BackColor(), vbGreen);
    EXPECT_EQ(f.Label4(5).BackColor(), kDigitRest);
    EXPECT_EQ(f.Label6.Caption(), "1 out of 12");
    EXPECT_EQ(f.Label7.Caption(), "Score: 50%");

    // Keypad multiply is always wrong and lights nothing; the key repeats while held.
    tk::pressKey(f, vbKeyMultiply);
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_EQ(redButtons(f), 0);
    EXPECT_EQ(f.Label7.Caption(), "Score: 33%");
    tk::keyDown(f, vbKeyA);
    tk::keyDown(f, vbKeyA, 0, true);
    tk::keyUp(f, vbKeyA);
    EXPECT_EQ(f.Label5(0).Caption().left(3), QStringLiteral("Ca") + P);
    EXPECT_EQ(tk::system().beeps, 3);
    EXPECT_EQ(f.Label4(5).BackColor(), kDigitRest);
    EXPECT_EQ(f.Label2(0).BackColor(), vbRed);

    // Another row: the first row's answer turns white again and the keyboard rests.
    tk::click(f.Label5(1));
    EXPECT_EQ(f.targetItem(), 1);
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);
    EXPECT_EQ(f.Label5(0).ForeColor(), vbWhite);
    EXPECT_EQ(f.Label1(1).BackColor(), vbYellow);
    EXPECT_EQ(redButtons(f), 0);
}

TEST_F(TextTypeTest, AccentedLettersFromTheKeyboardCountLikeTheirButtons)
{
    tk::matchPairs({"castle"}, {QStringLiteral("Château é")});
    frmTextType& f = F<frmTextType>();
    f.Show();
    tk::click(f.Label1(0));
    tk::pressKey(f, vbKeyA + 2, vbShiftMask);
    tk::pressKey(f, vbKeyA + 7);
    // A key of its own that makes à, where â is expected: wrong, and à's button lights.
    tk::typeCharacter(f, QStringLiteral("à"));
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label3(1).BackColor(), vbRed);
    // The dead key ^ and then a: the input method's â is right.
    tk::compose(f, QStringLiteral("â"));
    EXPECT_EQ(f.Label5(0).Caption(), QStringLiteral("Châ") + places(4) + " " + P);
    for (int key : {'T', 'E', 'A', 'U'})
        tk::pressKey(f, key);
    // A capital where its small letter is expected, as with the buttons.
    tk::typeCharacter(f, QStringLiteral("É"));
    EXPECT_EQ(f.Label5(0).Caption(), QStringLiteral(" Château é"));
    EXPECT_EQ(f.Label6.Caption(), "Finished!");
    EXPECT_EQ(f.Label7.Caption(), "Score: 88%");
    EXPECT_EQ(tk::system().beeps, 1);
}

TEST_F(TextTypeTest, WelshAnswersHideTheLettersWithACircumflexWhichTheirOwnButtonsTypeInEitherCase)
{
    RORozoModule.LanguageOffset = 300;
    tk::matchPairs({"water", "names", "letters"}, {QStringLiteral("dŵr"), QStringLiteral("Ŵ Ŷ tŷ"), QStringLiteral("æ œ")});
    frmTextType& f = F<frmTextType>();
    f.Show();
    EXPECT_EQ(f.Label5(0).Caption(), places(3));
    EXPECT_EQ(f.Label5(1).Caption(), places(1) + " " + places(1) + " " + places(2));
    EXPECT_EQ(f.Label5(2).Caption(), QStringLiteral("æ œ"));
    EXPECT_EQ(f.Label6.Caption(), QStringLiteral("0 allan o 7"));

    // ŵ ends the bottom row of accented letters and ŷ stands beneath it, in their colour; every
    // other button keeps its place, and every caption shows whole and uncovered.
    const struct {
        int index;
        const char* caption;
        double left, top;
    } keys[] = {{33, "ŵ", 4560, 7440}, {34, "ŷ", 4560, 7920}, {32, "ÿ", 4080, 7440}, {1, "à", 240, 6480},
                {0, "ß", 240, 7440}, {11, "ê", 4560, 6480}};
    for (const auto& k : keys) {
        const Label& b = f.Label3(k.index);
        EXPECT_EQ(b.Caption(), QString::fromUtf8(k.caption)) << k.index;
        EXPECT_EQ(QPointF(b.Left(), b.Top()), QPointF(k.left, k.top)) << k.index;
        EXPECT_TRUE(b.Visible()) << k.index;
        EXPECT_EQ(b.BackColor(), RGB(255, 255, 128)) << k.index;
    }
    EXPECT_EQ(QPointF(f.Label2(18).Left(), f.Label2(18).Top()), QPointF(5040, 7440));   // S
    EXPECT_EQ(QPointF(f.HelpPic.Left(), f.HelpPic.Top()), QPointF(9000, 7560));
    EXPECT_EQ(tk::captionFaults(f), QStringList());

    tk::click(f.Label1(0));
    tk::click(f.Label2(3));
    tk::click(f.Label3(34));   // ŷ where ŵ is expected
    EXPECT_EQ(f.Label3(34).BackColor(), vbRed);
    tk::pressKey(f, 'W');
    tk::click(f.Label3(33));
    EXPECT_EQ(f.Label5(0).Caption(), QStringLiteral("dŵ") + P);
    EXPECT_EQ(f.Label3(34).BackColor(), RGB(255, 255, 128));
    tk::click(f.Label1(1));
    tk::click(f.Label3(33));   // Ŵ
    tk::typeCharacter(f, QStringLiteral("ŷ"));   // Ŷ, from a Welsh keyboard
    EXPECT_EQ(f.Label5(1).Caption(), QStringLiteral("Ŵ Ŷ ") + places(2));
    EXPECT_EQ(f.Label6.Caption(), QStringLiteral("4 allan o 7"));
    EXPECT_EQ(tk::system().beeps, 2);
    tk::saveCapture(f, "text_type_welsh");
}

TEST_F(TextTypeTest, AccentButtonsFillTheirLettersAndTheLastOneGivesTheRowItsCompleteLook)
{
    frmTextType& f = open();
    tk::click(f.Label1(1));
    tk::click(f.Label3(0));    // ß where ÿ is expected
    EXPECT_EQ(f.Label3(0).BackColor(), vbRed);
    tk::click(f.Label3(32));   // ÿ
    EXPECT_EQ(f.Label5(1).Caption(), QStringLiteral("æ Þ ÿ") + P);
    tk::click(f.Label3(0));
    EXPECT_EQ(f.Label5(1).Caption(), QStringLiteral(" æ Þ ÿß"));
    EXPECT_EQ(f.Label5(1).BackStyle(), 1);
    EXPECT_EQ(f.Label5(1).BackColor(), vbGreen);
    EXPECT_EQ(f.Label5(1).ForeColor(), vbBlack);
    EXPECT_EQ(f.Label5(1).Height(), 330);
    EXPECT_EQ(f.Label6.Caption(), "2 out of 12");

    // Selected again, the complete row keeps its black text and takes no input.
    tk::click(f.Label1(0));
    tk::click(f.Label1(1));
    EXPECT_EQ(f.Label5(1).ForeColor(), vbBlack);
    EXPECT_EQ(f.Label5(1).BackColor(), vbYellow);
    tk::click(f.Label2(0));
    EXPECT_EQ(f.engine().attempts(), 3);
}

TEST_F(TextTypeTest, TheLastCharacterFinishesAndAYellowBarRunsDownTheRowsWhileInputChangesNothing)
{
    tk::matchPairs({"one", "two", "three"}, {"Ab", QStringLiteral("É"), "?"});
    frmTextType& f = F<frmTextType>();
    f.Show();
    tk::click(f.Label1(0));
    tk::pressKey(f, vbKeyA);
    tk::click(f.Label2(1));
    EXPECT_EQ(f.Label5(0).Caption(), " Ab");
    tk::click(f.Label1(1));
    tk::click(f.Label3(10));   // é where É is expected
    EXPECT_EQ(f.Label5(1).Caption(), QStringLiteral(" É"));
    EXPECT_EQ(f.Label6.Caption(), "Finished!");
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(f.Label7.Caption(), "Score: 100%");

    const int expected[] = {2, 0, 1, 2};
    for (int row : expected) {
        tk::advance(50);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.Label1(i).BackColor(), i == row ? vbYellow : vbWhite) << row;
            EXPECT_EQ(f.Label5(i).BackColor(), i == row ? vbYellow : vbWhite) << row;
        }
    }
    // Rows can no longer be selected, and nothing is typed or counted.
    tk::click(f.Label1(0));
    tk::pressKey(f, vbKeyA);
    tk::click(f.Label4(1));
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);
    EXPECT_EQ(f.engine().attempts(), 3);
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(f.Label6.Caption(), "Finished!");
}

TEST_F(TextTypeTest, EnterAndSpacePressNothingWhileTypingAndRestartStartsAfresh)
{
    frmTextType& f = open();
    tk::click(f.Label1(0));
    tk::pressKey(f, vbKeyA + 2);
    tk::pressKey(f, vbKeyReturn);
    tk::pressKey(f, vbKeySpace);
    EXPECT_FALSE(f.dead());
    EXPECT_EQ(f.Label6.Caption(), "1 out of 12");

    tk::click(f.Command2);   // the screen is unloaded and made afresh
    frmTextType& again = F<frmTextType>();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Label6.Caption(), "0 out of 12");
    EXPECT_EQ(again.targetItem(), -1);
}

TEST_F(TextTypeTest, ALongTextTakesTheLargestSizeItsBoxHoldsItAtDownToSixPointsAndIsThenCut)
{
    const QString longAnswer = QString("abcdefghij ").repeated(6);
    const QString huge = QString("w").repeated(400);
    tk::matchPairs({QString("a long prompt ").repeated(4), "x"}, {longAnswer, huge});
    frmTextType& f = F<frmTextType>();
    f.Show();
    for (Label* l : {&f.Label1(0), &f.Label5(0)}) {
        const double limit = l == &f.Label1(0) ? 4800 : 6120;
        const double size = l->FontSize();
        EXPECT_LT(size, 14);
        EXPECT_EQ(l->Width(), limit);
        // The largest size at which it shows whole in its box, on one line or more.
        const double border = l->BorderStyle() ? 60 : 0;
        EXPECT_TRUE(textfit::fitsBox(l->Font(), l->Caption(), l->Width() - border, l->Height() - border));
        Font larger = l->Font();
        larger.Size = size + 1;
        EXPECT_FALSE(textfit::fitsBox(larger, l->Caption(), l->Width() - border, l->Height() - border));
    }
    EXPECT_EQ(f.Label5(1).FontSize(), 6);
    EXPECT_TRUE(f.Label5(1).Caption().endsWith(QChar(0x2026)));
}

TEST_F(TextTypeTest, WithoutItemsTheScreenDoesNotOpen)
{
    tk::matchPairs({}, {});
    EXPECT_THROW(F<frmTextType>().Show(), RuntimeError);
    EXPECT_FALSE(F<frmTextType>().Visible());
}

} // namespace
