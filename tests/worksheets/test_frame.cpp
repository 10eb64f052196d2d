// The worksheet windows' frame: choosing kinds and copies, the confirmation, the printer steps,
// the abort path and where the window returns.
#include "SheetFixture.h"

#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "worksheets/frmDialWS.h"
#include "worksheets/frmMChWS.h"
#include "worksheets/frmMagWS.h"
#include "worksheets/frmPicWS.h"
#include "worksheets/frmTextWS.h"

using namespace rt;

namespace {

using FrameTest = sheets::SheetTest;

void animals()
{
    tk::matchPairs({"cat", "dog", "cow", "hen"}, {"chat", "chien", "vache", "poule"},
                   {"vache", "chat", "poule", "chien"});
    RORozoModule.JumbledWordsAvailable = 1;
    RORozoModule.ExerciseFileName = "Animals.QXL";
}

// At load no kind is chosen, so the first Print click only asks for a selection, in a box with no
// title; after kind 0 is picked the confirmation carries a title and Cancel ends the print before
// any printer call.
TEST_F(FrameTest, PrintAsksForAKindThenConfirmsTheChosenOneAndCancelPrintsNothing)
{
    animals();
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    // The first kind's frame shows even while no kind is chosen.
    EXPECT_TRUE(f.Label4(0).Visible());
    // Each scripted answer is queued before the click that raises its box.
    tk::msgBox().answer(vbOK, "Please select a worksheet to print.");
    tk::click(f.Command1);
    EXPECT_FALSE(tk::msgBox().history.back().title.has_value());

    tk::click(f.Option1(0));
    tk::msgBox().answer(vbCancel, "Printing 1 copy of Matching");
    tk::msgBox().answer(vbOK, "Printing Cancelled.");
    tk::click(f.Command1);
    // There are three boxes: the request to select, the confirmation, and the untitled
    // cancellation notice.
    ASSERT_EQ(tk::msgBox().history.size(), 3u);
    EXPECT_EQ(*tk::msgBox().history[1].title, QString("Confirm Print?"));
    EXPECT_EQ(tk::msgBox().history[1].prompt, QString("Printing 1 copy of Matching"));
    EXPECT_FALSE(tk::msgBox().history[2].title.has_value());
    EXPECT_TRUE(tk::printer().calls.empty());
    EXPECT_TRUE(f.Visible());
}

// Command2 lowers and Command3 raises the copy count shown in Label3, which is held between 1 and
// 99.
TEST_F(FrameTest, CopiesStayBetweenOneAndNinetyNineAndNameTheirNumber)
{
    animals();
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    tk::click(f.Command2);
    EXPECT_EQ(f.Label3.Caption(), QString("1"));
    // 120 raises from 1 would reach 121; the count stops at 99.
    for (int i = 0; i < 120; ++i)
        tk::click(f.Command3);
    EXPECT_EQ(f.Label3.Caption(), QString("99"));
    // 99 less 97 lowerings leaves 2.
    for (int i = 0; i < 97; ++i)
        tk::click(f.Command2);
    EXPECT_EQ(f.Label3.Caption(), QString("2"));
    // Clicking a kind's picture also sets its option and moves the frame from kind 0 to kind 2.
    tk::click(f.Image1(2));
    EXPECT_TRUE(f.Option1(2).Value());
    EXPECT_TRUE(f.Label4(2).Visible());
    EXPECT_FALSE(f.Label4(0).Visible());
    // Two copies make the prompt plural, and kind 2 is named Pelmanism.
    tk::msgBox().answer(vbCancel, "Printing 2 copies of Pelmanism");
    tk::msgBox().answer(vbOK, "Printing Cancelled.");
    tk::click(f.Command1);
}

// Kinds the exercise cannot support are disabled and their pictures with them, before anything is
// clicked.
TEST_F(FrameTest, KindsTheExerciseCannotSupportAreDisabledAtLoad)
{
    tk::matchPairs({"a", "b"}, {"c", "d"});
    RORozoModule.JumbledWordsAvailable = 0;
    frmTextWS& t = F<frmTextWS>();
    t.Show();
    // With two pairs, kind 1 is off because it needs three different answers (see the MultiMatch
    // tests), and kind 3 is off because JumbledWordsAvailable is 0.
    const std::vector<bool> text{true, false, true, false, true};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t.Option1(k).Enabled(), text[k]) << k;
        EXPECT_EQ(t.Image1(k).Enabled(), text[k]) << k;
    }
    // With this twelve-word gap text, only kinds 0 and 4 of the magnet window are enabled.
    tk::mixGapText("one two three four five six seven eight nine ten eleven twelve");
    frmMagWS& m = F<frmMagWS>();
    m.Show();
    const std::vector<bool> mag{true, false, false, false, true};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m.Option1(k).Enabled(), mag[k]) << k;
}

// A print from each file name and audience: a named file titles the page with its name and an
// empty one with "Untitled Exercise"; teachers return to the editor window, pupils to the front
// window.
TEST_F(FrameTest, APrintSetsUpThePrinterHeadsThePageEndsTheDocumentAndReturns)
{
    struct Case {
        QString file, title, audience, shown;
    };
    const std::vector<Case> cases{
        {"Animals.QXL", "Corvandel - Animals.QXL", "teacher", "frmSoundMatchIn"},
        {"", "Untitled Exercise", "pupil", "frmTextFront"},
    };
    for (const Case& c : cases) {
        // Reset before each case so the printer log and the windows start empty.
        tk::reset();
        // Each StandIn records whether the window of that name was shown.
        tk::StandIn editor("frmSoundMatchIn");
        tk::StandIn front("frmTextFront");
        animals();
        RORozoModule.ExerciseFileName = c.file;
        RORozoModule.AudienceMode = c.audience;
        F<frmTextWS>().Show();
        // One raise takes the copies from 1 to 2, hence setCopies(2).
        tk::click(F<frmTextWS>().Command3);
        print(F<frmTextWS>(), 0);
        const auto& calls = tk::printer().calls;
        // Setup calls come in a fixed order: copies, portrait, Arial 12, a blank line, then x at
        // 1000, where the title is printed underlined.
        ASSERT_GE(calls.size(), 6u);
        EXPECT_EQ(calls[0], QString("setCopies(2)"));
        EXPECT_EQ(calls[1], QString("setPortrait(1)"));
        EXPECT_EQ(calls[2], QString("setFont(Arial,12)"));
        EXPECT_EQ(calls[3], QString("print(,nl)"));
        EXPECT_EQ(calls[4], QString("setCurrentX(1000)"));
        const auto& title = text(c.title);
        EXPECT_TRUE(title.underline);
        EXPECT_EQ(title.x, 1000);
        EXPECT_EQ(calls.back(), QString("endDoc"));
        // After endDoc the worksheet window is unloaded, and only the window for the audience is
        // shown.
        EXPECT_FALSE(rt::Forms::get("frmTextWS").loaded());
        EXPECT_EQ((c.shown == "frmSoundMatchIn" ? editor : front).shown(), true) << c.shown.toStdString();
        EXPECT_FALSE((c.shown == "frmSoundMatchIn" ? front : editor).shown());
    }
}

// A clean print first counts the printer calls; then each call in turn is made to fail, and every
// failure must kill the document, abort with a titled message, and leave the window, kind and copy
// count as chosen.
TEST_F(FrameTest, APrinterFailingAtAnyCallCancelsTheDocumentAndKeepsTheChoice)
{
    animals();
    print(F<frmTextWS>(), 0);
    const int calls = tk::printer().callCount;
    ASSERT_GT(calls, 10);
    // n runs from 1 to the full count, so the last call, endDoc, also gets its turn to fail.
    for (int n = 1; n <= calls; ++n) {
        tk::reset();
        animals();
        frmTextWS& f = F<frmTextWS>();
        f.Show();
        tk::click(f.Command3);
        tk::printer().failAt(n);
        tk::msgBox().answer(vbOK, "Exercise could not be printed. There may be an error with the printer.");
        print(f, 0);
        EXPECT_EQ(lastTitle(), QString("Print Aborted.")) << n;
        EXPECT_EQ(tk::printer().endedDocs, 0) << n;
        EXPECT_TRUE(called("killDoc")) << n;
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.WorksheetKind, 0);
        EXPECT_EQ(f.Label3.Caption(), QString("2"));
    }
}

// In the player the window picks the first supported kind itself at load, or -1 when none is
// supported.
TEST_F(FrameTest, InThePlayerTheFirstKindTheExerciseSupportsIsChosen)
{
    App::setProgram(App::Program::Play);
    tk::mixGapText("one two three four five six seven eight nine ten eleven twelve");
    RORozoModule.WordCount = 9;   // too few for 1 in 3 and the larger tiles
    frmMagWS& m = F<frmMagWS>();
    m.Show();
    EXPECT_EQ(m.WorksheetKind, 0);
    RORozoModule.WordCount = 2;
    // Unloading makes the next Show load the window again, so the choice is made anew with two
    // words.
    m.Unload();
    frmMagWS& none = F<frmMagWS>();
    none.Show();
    EXPECT_EQ(none.WorksheetKind, -1);
    // With no kind chosen, the frame shows on the first kind only.
    for (auto& frame : none.Label4)
        EXPECT_EQ(frame.Visible(), frame.Index() == 0);

    tk::matchPairs({"a", "b", "c"}, {"d", "e", "f"});
    frmTextWS& t = F<frmTextWS>();
    t.Show();
    EXPECT_EQ(t.WorksheetKind, 0);
    EXPECT_TRUE(t.Option1(0).Value());
}

// In the authoring program nothing is selected at load, so WorksheetKind stays -1.
TEST_F(FrameTest, FocusOnAnOptionSelectsNothingInTheAuthoringProgram)
{
    animals();
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    EXPECT_EQ(f.WorksheetKind, -1);
    EXPECT_FALSE(f.Option1(0).Value());
}

// Command4 leaves every window without printing: it unloads the window and shows the editor for a
// teacher, or the front window for a pupil.
TEST_F(FrameTest, EveryWindowReturnsByTheAudience)
{
    struct Case {
        const char* form;
        const char* editor;
        const char* front;
    };
    // Each window is listed with its editor and its front window.
    const std::vector<Case> cases{{"frmTextWS", "frmSoundMatchIn", "frmTextFront"},
                                  {"frmPicWS", "frmPicMatchIn", "frmPicFront"},
                                  {"frmDialWS", "frmDialogueIn", "frmDialFront2"},
                                  {"frmMagWS", "frmLongTextIn", "frmExampPupStart"},
                                  {"frmMChWS", "frmMultiInput", "frmMultiOutput"}};
    for (const Case& c : cases)
        for (const char* audience : {"teacher", "pupil"}) {
            tk::reset();
            tk::StandIn editor(c.editor);
            tk::StandIn front(c.front);
            tk::matchPairs({"a", "b", "c"}, {"d", "e", "f"});
            RORozoModule.AudienceMode = audience;
            Form& f = Forms::get(c.form);
            f.Show();
            tk::click(*f.find<CommandButton>("Command4"));
            const bool teacher = QString(audience) == "teacher";
            EXPECT_EQ(editor.shown(), teacher) << c.form << audience;
            EXPECT_EQ(front.shown(), !teacher) << c.form << audience;
            EXPECT_FALSE(Forms::get(c.form).loaded());
        }
}

TEST_F(FrameTest, TheWindowsShowTheirKinds)
{
    tk::matchPairs({"a", "b", "c"}, {"d", "e", "f"});
    for (const char* name : {"frmTextWS", "frmPicWS", "frmDialWS", "frmMagWS", "frmMChWS"}) {
        Form& f = Forms::get(name);
        f.Show();
        tk::saveCapture(f, name);
        f.Hide();
    }
    // The dialogue window has at least six kinds, and the sixth is captioned "Gap Dialogue 2/3".
    EXPECT_EQ(F<frmDialWS>().Option1(5).Caption(), QString("Gap Dialogue 2/3"));
    EXPECT_EQ(F<frmMChWS>().Caption(), QString("Multi-Choice Worksheet"));
}

// Each box line is checked pixel by pixel along its length in the captured window, so a control
// painted over a line shows up as missing pixels.
TEST_F(FrameTest, EveryBoxLineIsDrawnWholeOverWhatTheWindowShowsNearIt)
{
    tk::matchPairs({"a", "b", "c"}, {"d", "e", "f"});
    for (const char* name : {"frmTextWS", "frmPicWS", "frmDialWS", "frmMagWS", "frmMChWS"}) {
        Form& f = Forms::get(name);
        f.Show();
        const QImage shown = tk::capture(f);
        // dynamic_cast to a reference throws std::bad_cast if a window is not a WorksheetForm.
        auto& lines = dynamic_cast<WorksheetForm&>(f).Line1;
        ASSERT_GT(lines.Count(), 0) << name;
        for (Line& l : lines) {
            const QRgb colour = toQColor(l.BorderColor()).rgb();
            const QPoint a(int(px(l.X1())), int(px(l.Y1()))), b(int(px(l.X2())), int(px(l.Y2())));
            // The longer axis gives one sample per pixel; for a line from (10,20) to (60,20),
            // steps is 50.
            const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            int missing = 0;
            // The two ends are skipped, so k runs from 1 to 49 in that example.
            for (int k = 1; k < steps; ++k) {
                const QPoint at = a + (b - a) * k / steps;
                missing += shown.pixel(at) != colour;
            }
            EXPECT_EQ(missing, 0) << name << " line " << l.Index() << " from (" << a.x() << "," << a.y() << ")";
        }
        f.Hide();
    }
}

// A disabled kind's caption is drawn in the system grey, not in its own fore colour.
TEST_F(FrameTest, AKindTheExerciseCannotPrintShowsItsCaptionGreyed)
{
    tk::mixGapText("one two three four five six seven eight nine ten eleven twelve");
    RORozoModule.WordCount = 9;   // enough for Tile 3 x 3 only of the tiles
    frmMagWS& f = F<frmMagWS>();
    f.Show();
    ASSERT_TRUE(f.Option1(0).Enabled());
    ASSERT_FALSE(f.Option1(1).Enabled());
    const QImage shown = tk::saveCapture(f, "frmMagWS-withdrawn");
    // Counts the pixels inside the option's rectangle, converted from twips, that exactly match
    // the colour.
    const auto pixels = [&](OptionButton& o, OleColor colour) {
        const QRgb want = toQColor(colour).rgb();
        const QImage part = shown.copy(int(px(o.Left())), int(px(o.Top())), int(px(o.Width())), int(px(o.Height())));
        int n = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                n += part.pixel(x, y) == want;
        return n;
    };
    EXPECT_GT(pixels(f.Option1(0), f.Option1(0).ForeColor()), 0);
    // The disabled option shows no pixel in its ForeColor and some in vbGrayText.
    EXPECT_EQ(pixels(f.Option1(1), f.Option1(1).ForeColor()), 0);
    EXPECT_GT(pixels(f.Option1(1), vbGrayText), 0);
}

} // namespace
