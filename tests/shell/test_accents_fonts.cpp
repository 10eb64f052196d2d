// The accents palette, the text-measuring form and the launch shuffle.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "shell/Launch.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/frmAccents.h"
#include "shell/TextFit.h"
#include "shell/frmFonts.h"

#include <algorithm>

using namespace rt;

namespace {

using ShellTest = tk::ScreenTest;

// Label1 is a control array in which index 28 holds é, index 45 holds ¡, and index 43 does not
// exist.
TEST_F(ShellTest, ClickingALetterLeavesExactlyThatCharacterOnTheClipboard)
{
    frmAccents& f = F<frmAccents>();
    f.Show();
    // The clipboard is preset to other text, so the check sees a replacement rather than a
    // leftover.
    tk::system().clipboard = "something else";
    tk::click(f.Label1(28));
    EXPECT_EQ(tk::system().clipboard, QString::fromUtf8("é"));
    tk::click(f.Label1(45));
    EXPECT_EQ(tk::system().clipboard, QString::fromUtf8("¡"));
    EXPECT_FALSE(f.Label2(0).Visible());
    EXPECT_FALSE(f.Label1.exists(43));
}

TEST_F(ShellTest, ThePaletteOffersTheWelshLettersTheCodePageLacksAfterTheOthers)
{
    frmAccents& f = F<frmAccents>();
    f.Show();
    const QString welsh = QStringLiteral("ŴŶŵŷ");
    for (int k = 0; k < welsh.size(); ++k) {
        // The Welsh letters follow the others at indices 46 to 49, one for each character of
        // welsh.
        const int i = 46 + k;
        ASSERT_TRUE(f.Label1.exists(i)) << i;
        EXPECT_EQ(f.Label1(i).Caption(), QString(welsh[k])) << i;
        EXPECT_TRUE(f.Label1(i).Visible()) << i;
        // Their code labels hold no code, and stay hidden as the others do.
        EXPECT_EQ(f.Label2(i).Caption(), QString()) << i;
        EXPECT_FALSE(f.Label2(i).Visible()) << i;
        tk::click(f.Label1(i));
        EXPECT_EQ(tk::system().clipboard, QString(welsh[k])) << i;
    }
    EXPECT_EQ(tk::captionFaults(f), QStringList());
    tk::saveCapture(f, "accents");
}

TEST_F(ShellTest, EscapeClosesTheAccentsPaletteAndOtherKeysDoNot)
{
    frmAccents& f = F<frmAccents>();
    f.Show();
    // A letter and Enter leave the palette open. Only Escape unloads it, which is checked through
    // Forms rather than through Visible.
    tk::pressKey(f, vbKeyA);
    tk::pressKey(f, vbKeyReturn);
    EXPECT_TRUE(f.Visible());
    tk::pressKey(f, vbKeyEscape);
    EXPECT_FALSE(Forms::get("frmAccents").loaded());
}

TEST_F(ShellTest, BoldMeasuresWiderThanRegularAndTheSameEverywhere)
{
    frmFonts& f = F<frmFonts>();
    f.Load();
    f.setFontSize(12);
    f.setFontBold(false);
    // TextWidth measures in the form's current font, so each setFontBold call changes the next
    // measurement.
    const double regular = f.TextWidth("Pelmanism");
    f.setFontBold(true);
    const double bold = f.TextWidth("Pelmanism");
    EXPECT_GT(bold, regular);
    // Liberation Sans (Arial's metrics) at 96 DPI.
    EXPECT_NEAR(regular, 1186, 15);
}

TEST_F(ShellTest, TheMeasuredSizeShrinksOnePointAtATimeUntilTheTextFits)
{
    const QString text = "A rather long answer text";
    // Starting at 24 points with a limit of 2300 twips, the size returned must fit while one point
    // more must not, which the two width checks below confirm.
    const double size = textfit::measuredSize(text, 24, 2300);
    frmFonts& f = F<frmFonts>();
    f.setFontSize(size);
    f.setFontBold(false);
    EXPECT_LE(f.TextWidth(text), 2300);
    f.setFontSize(size + 1);
    EXPECT_GT(f.TextWidth(text), 2300);
    // A text that already fits at the starting size keeps that size.
    EXPECT_EQ(textfit::measuredSize("x", 24, 2300), 24);
}

TEST_F(ShellTest, ANameBoxShortensATooLongNameInTheMiddleUntilItFitsAndKeepsItsTipOtherwise)
{
    // A bare form that only hosts a label for NameBox.
    struct Probe : Form {
        Probe() : Form("NameBoxProbe") {}
        Label Label1{this, "Label1"};
    } probe;
    Label& box = probe.Label1;
    box.Move(0, 0, 1800, 255);
    box.setBorderStyle(1);
    const QString tip = "The clip's name.";
    const QString name = "a_very_long_recording_of_the_lesson_dialogue.wav";

    NameBox::show(box, name, tip);
    const QString shown = box.Caption();
    EXPECT_TRUE(shown.startsWith("a_very")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(".wav")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("..."));
    // The shortened text must fit the box's width less 30 twips.
    EXPECT_LE(textWidthTwips(box.Font(), shown), 1800 - 30);
    EXPECT_EQ(box.ToolTipText(), name);
    // As long as it can be: one more character would not fit.
    const qsizetype more = shown.size() - 3 + 1;
    const QString longer = name.left(more - more / 2) + "..." + name.right(more / 2);
    EXPECT_GT(textWidthTwips(box.Font(), longer), 1800 - 30);

    // A name that fits is shown whole, and the tooltip goes back to the given tip.
    NameBox::show(box, "bell.wav", tip);
    EXPECT_EQ(box.Caption(), "bell.wav");
    EXPECT_EQ(box.ToolTipText(), tip);

    // A box of two wrapping lines takes a name with blanks whole.
    box.Move(0, 0, 1800, 495);
    // 495 twips with word wrap leave room for two lines, so a name with blanks fits whole without
    // shortening.
    box.setWordWrap(true);
    NameBox::show(box, "lesson two dialogue.wav", tip);
    EXPECT_EQ(box.Caption(), "lesson two dialogue.wav");
}

TEST_F(ShellTest, TheShuffleIsAPermutationForEveryCount)
{
    auto& m = RORozoModule;
    for (int n = 1; n <= 16; ++n) {
        m.ItemCount = n;
        // The arrays are sized n + 1, though only indices 0 to n - 1 are filled and compared.
        m.JumbledItems.resize(n + 1);
        m.ShuffledItems.resize(n + 1);
        for (int i = 0; i < n; ++i)
            m.JumbledItems[i] = QStringLiteral("item %1").arg(i);
        DrawShuffledItems();
        QStringList drawn, expected;
        for (int i = 0; i < n; ++i) {
            drawn << m.ShuffledItems[i].toString();
            expected << m.JumbledItems[i].toString();
        }
        // Sorting both lists makes the check independent of order: equal lists mean each item was
        // drawn once, with none lost or repeated.
        drawn.sort();
        expected.sort();
        EXPECT_EQ(drawn, expected) << "n = " << n;
    }
}

TEST_F(ShellTest, ActivityCaptionNamesTheExerciseOrUntitled)
{
    RORozoModule.CaptionBanner = "Corvandel";
    // Before any ExerciseFileName is set, the caption ends in Untitled.
    EXPECT_EQ(ActivityCaption(114), "Against the Clock - Corvandel - Untitled");
    RORozoModule.ExerciseFileName = "fruit.QXL";
    // With LanguageOffset at 300 the activity's name may differ, so only the ending is checked.
    RORozoModule.LanguageOffset = 300;
    EXPECT_TRUE(ActivityCaption(114).endsWith(" - Corvandel - fruit.QXL"));
}

} // namespace
