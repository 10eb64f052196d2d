// Captions that change in play show whole, large enough and readable too: the Multi-Match
// running and final score after answers on each of the four screens, and Type's score once
// everything is typed, in each output language.
#include "testkit/TestKit.h"
#include "testkit/TextFaults.h"

#include "activities/pool_type/frmTextType.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

namespace {

using CaptionStates = tk::ScreenTest;

// Each value is set as RORozoModule.LanguageOffset, so both tests run once per output language.
const int kLanguages[] = {0, 300, 600, 900};

// One fault per line, so a failure message lists every cut or covered text separately.
QString faultText(const QStringList& faults) { return faults.join(u'\n'); }

TEST_F(CaptionStates, TheMultiMatchScoreShowsWholeAfterEveryAnswerAndAtTheEndOnEveryScreen)
{
    // Each Multi-Match screen is paired with the front screen that is stood in before it is shown.
    const char* screens[][2] = {{"frmMultiMatch", "frmTextFront"},
                                {"frmMultiPicMatch", "frmPicFront"},
                                {"frmMultiSoundMatch", "frmSoundFront"},
                                {"frmPSMultiMatch", "frmPSFront"}};
    for (const auto& [screen, front] : screens)
        for (int language : kLanguages) {
            tk::reset();
            tk::standIn(front);
            tk::everyExerciseKind();
            RORozoModule.LanguageOffset = language;
            rt::Form& f = rt::Forms::get(screen);
            f.Show();
            SCOPED_TRACE(QStringLiteral("%1 in language %2").arg(screen).arg(language).toStdString());
            auto* score = f.find<rt::Label>("Label4");
            auto* next = f.find<rt::CommandButton>("Command3");
            ASSERT_TRUE(score && next);
            // Where the options are texts, the right one first: a score of 100%.
            if (auto* first = f.find<rt::Label>("Label2", 0)) {
                // Clicks the option whose caption is the first jumbled item, so one right answer
                // out of one answer gives exactly 100%.
                for (int s = 0; s < 3; ++s)
                    if (f.find<rt::Label>("Label2", s)->Caption() == RORozoModule.JumbledItems[0].toString())
                        tk::click(*f.find<rt::CommandButton>("Command4", s));
                EXPECT_EQ(score->Caption(), LangString(175) + "100%") << first->Caption().toStdString();
            }
            const int questions = RORozoModule.ItemCount.toInt();
            for (int q = 1; q <= questions; ++q) {
                // Enabled options are clicked in slot order and the loop stops as soon as Command3
                // becomes enabled. After each click the running score must end in "%" and show no
                // text fault. ASSERT ends the case at the first fault, so later screens do not
                // repeat it.
                for (int s = 0; s < 3 && !next->Enabled(); ++s) {
                    auto* option = f.find<rt::CommandButton>("Command4", s);
                    if (option->Enabled()) {
                        tk::click(*option);
                        EXPECT_TRUE(score->Caption().endsWith('%')) << score->Caption().toStdString();
                        const QStringList faults = tk::textFaults(f);
                        ASSERT_TRUE(faults.isEmpty()) << faultText(faults).toStdString();
                    }
                }
                // Command3 is not clicked after the last question, so the screen still shows the
                // final score checked below.
                if (q < questions)
                    tk::click(*next);
            }
            EXPECT_TRUE(score->Caption().startsWith(LangString(176))) << score->Caption().toStdString();
        }
}

TEST_F(CaptionStates, TypesScoreShowsWholeInsideTheWindowOnceEverythingIsTyped)
{
    for (int language : kLanguages) {
        tk::reset();
        tk::matchPairs({"one", "two", "three"}, {"Ab", QStringLiteral("É"), "?"});
        RORozoModule.LanguageOffset = language;
        frmTextType& f = rt::F<frmTextType>();
        f.Show();
        tk::click(f.Label1(0));
        tk::pressKey(f, rt::vbKeyA);
        // On Type's button rows, Label2(1) is B: in typeWithButtons, an ASCII letter's index is
        // its upper case minus 'A'.
        tk::click(f.Label2(1));
        tk::click(f.Label1(1));
        // Label3(10) is É: for characters below 223, typeWithButtons uses the index u - 191, and
        // 201 - 191 = 10. "?" gets no keystroke, yet the test expects 100%.
        tk::click(f.Label3(10));
        EXPECT_EQ(f.Label7.Caption(), LangString(118) + ": 100%");
        // The score's right edge must stay within the window's inner width.
        EXPECT_LE(f.Label7.Left() + f.Label7.Width(), f.ScaleWidth());
        const QStringList faults = tk::textFaults(f);
        EXPECT_TRUE(faults.isEmpty()) << language << ": " << faultText(faults).toStdString();
    }
}

} // namespace
