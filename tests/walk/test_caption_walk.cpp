// Every screen of both programs, shown with an exercise of every kind in each output
// language, once with short items, once with ordinary sentences of 20 to 100 characters, once
// with long items (answers of 12 words, dialogue lines of 20) and once with the longest (items
// of 20 words, instructions as long as the editors take them): each caption on screen shows whole, every line inside its
// control and its window, none cut with "…", no control lies over its text, no text is drawn
// below 8 points where its control holds it larger, and every text stands out from what lies
// behind it.
#include "testkit/TestKit.h"
#include "testkit/TextFaults.h"

#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

namespace {

struct Language {
    int offset;
    const char* name;
};
const Language kCaptionWalkLanguages[] = {{0, "English"}, {300, "Welsh"}, {600, "French"}, {900, "Italian"}};

class CaptionWalk : public tk::ScreenTest, public ::testing::WithParamInterface<Language> {};

// The screen `name` shown fresh in `program` with the exercise `exercise` (every kind at
// once, in the language); what it shows on opening and twenty seconds later, and whatever else
// it opens, is checked.
// The media files written for the exercise stay for every screen.
QStringList faultsShowing(const QString& name, rt::App::Program program, const RORozoModule_t& exercise,
                          QStringList& unshown)
{
    rt::Forms::reset();
    rt::Forms::flushGraveyard();
    rt::App::resetEnded();
    rt::App::setProgram(program);
    RORozoModule = exercise;
    tk::msgBox().answers.clear();
    tk::msgBox().failures.clear();
    tk::fileDialog().failures.clear();
    try {
        rt::Forms::get(name).Show();
    } catch (const rt::RuntimeError&) {
        // A screen that refuses the exercise shows nothing of its own.
    }
    if (!rt::Forms::get(name).Visible())
        unshown << name;
    QStringList faults = tk::textFaultsOnScreen();
    // Twenty seconds on: clocks counted down, timed games under way.
    tk::advance(20000);
    faults << tk::textFaultsOnScreen();
    return faults;
}

// Every screen in both programs on the exercise in the shared state: what is cut or covered,
// and the screens that never opened but those in `mayRefuse`.
void walkEveryScreen(const char* language, const QStringList& mayRefuse = {})
{
    const RORozoModule_t exercise = RORozoModule;
    // A screen that opens a modal form or a message box on its own is walked as it stands.
    rt::App::modalHandler() = [](rt::Form&) {};
    QStringList faults, unshown;
    const QStringList names = rt::Forms::names();
    ASSERT_GT(names.size(), 100);
    for (const QString& name : names)
        for (auto program : {rt::App::Program::Create, rt::App::Program::Play})
            for (const QString& f : faultsShowing(name, program, exercise, unshown))
                if (!faults.contains(f))
                    faults << f;
    tk::reset();
    // Every screen opens on the exercise in one program at least: none escapes the walk.
    QStringList never;
    for (const QString& name : names)
        if (unshown.count(name) == 2 && !mayRefuse.contains(name))
            never << name;
    EXPECT_TRUE(never.isEmpty()) << "not shown: " << never.join(", ").toStdString();
    EXPECT_TRUE(faults.isEmpty()) << language << ": " << faults.size() << " text(s) cut, covered, faint or too small:\n"
                                  << faults.join(u'\n').toStdString();
}

TEST_P(CaptionWalk, EveryCaptionOfEveryScreenShowsWholeInsideItsControlAndWindow)
{
    tk::everyExerciseKind();
    RORozoModule.LanguageOffset = GetParam().offset;
    walkEveryScreen(GetParam().name);
}

TEST_P(CaptionWalk, SentencesShowWholeAndUncoveredOnEveryScreen)
{
    tk::everyExerciseKindInSentences(GetParam().offset);
    // Jumbled Words takes fewer words to an item and Mix - Single fewer words in all than the
    // sentences hold: they refuse, as they should.
    walkEveryScreen(GetParam().name, {"frmTMatchMix", "frmSMatchMix", "frmMixSingle"});
}

TEST_P(CaptionWalk, LongItemsShowWholeAndLargeEnoughOnEveryScreen)
{
    tk::everyExerciseKindInLongItems(GetParam().offset);
    // Mix - Single takes fewer words in all than the text holds.
    walkEveryScreen(GetParam().name, {"frmMixSingle"});
}

TEST_P(CaptionWalk, TheLongestItemsShowWholeOnEveryScreen)
{
    tk::everyExerciseKindInLongestItems(GetParam().offset);
    // Jumbled Words takes 20 words a pair, Mix - Single fewer words in all than the text holds.
    walkEveryScreen(GetParam().name, {"frmTMatchMix", "frmSMatchMix", "frmMixSingle"});
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionWalk, ::testing::ValuesIn(kCaptionWalkLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
