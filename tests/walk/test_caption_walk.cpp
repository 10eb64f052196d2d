// Every screen of both programs, shown with an exercise of every kind in each output
// language: each caption on screen shows whole, inside its control and its window.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

namespace {

struct Language {
    int offset;
    const char* name;
};
const Language kLanguages[] = {{0, "English"}, {300, "Welsh"}, {600, "French"}, {900, "Italian"}};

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
    QStringList faults = tk::captionFaultsOnScreen();
    // Twenty seconds on: clocks counted down, timed games under way.
    tk::advance(20000);
    faults << tk::captionFaultsOnScreen();
    return faults;
}

TEST_P(CaptionWalk, EveryCaptionOfEveryScreenShowsWholeInsideItsControlAndWindow)
{
    tk::everyExerciseKind();
    RORozoModule.LanguageOffset = GetParam().offset;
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
        if (unshown.count(name) == 2)
            never << name;
    EXPECT_TRUE(never.isEmpty()) << "not shown: " << never.join(", ").toStdString();
    EXPECT_TRUE(faults.isEmpty()) << GetParam().name << ": " << faults.size() << " caption(s) cut:\n"
                                  << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionWalk, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
