// Answers of a hundred characters and more, which the screens draw small or cut with "…",
// score as right as short ones on every screen that judges a pairing: each game played to the
// end with nothing but right moves scores full marks.
#include "testkit/TestKit.h"

#include "activities/arcade/AsteroidsScreen.h"
#include "activities/arcade/MazeScreen.h"
#include "activities/matching/frmMultiMatch.h"
#include "activities/matching/frmSepSoundOut.h"
#include "activities/matching/frmSoundMatchOut.h"
#include "activities/matching/frmTextClock.h"
#include "activities/matching/frmTextPel1.h"
#include "activities/reconstruction/frmTile3x3.h"
#include "runtime/Form.h"
#include "shell/RORozoModule.h"

#include <functional>

using namespace rt;

namespace {

const QStringList kPrompts = {"rabbit", "duck", "cow", "horse"};
const QStringList kAnswers = {
    "cwningen - the small furry animal with long ears that lives in a burrow in the field behind the farm",
    "hwyaden - the one that swims on the pond all day long and quacks loudly whenever the farmer walks by",
    "la vache - l'animal noir et blanc qui nous donne du lait frais chaque matin et chaque soir à l'étable",
    "y ceffyl - the tall brown animal that pulls the old cart to the village market on every Saturday morning",
};
// The order the front page drew: home, card or square k shows answer kShuffle[k].
const std::vector<int> kShuffle = {3, 0, 1, 2};

QStringList shuffled()
{
    QStringList s;
    for (int k : kShuffle)
        s << kAnswers[k];
    return s;
}
// Where answer i stands among the shuffled ones.
int shuffledPlace(int i) { return int(std::find(kShuffle.begin(), kShuffle.end(), i) - kShuffle.begin()); }

void textPairs()
{
    tk::matchPairs(kPrompts, kAnswers, shuffled());
    for (const char* page : {"frmTextFront", "frmSoundFront", "frmExampPupStart"})
        tk::standIn(page);
}

QString lastPrompt() { return tk::msgBox().history.empty() ? QString() : tk::msgBox().history.back().prompt; }

// Drags every tile into the slot of its own row and presses Check.
template <class Screen>
QString dragAllAndCheck(Screen& f, CommandButton& check)
{
    for (int i = 0; i < int(kAnswers.size()); ++i)
        tk::drag(f.Label3(shuffledPlace(i)), f.Label2(i));
    tk::msgBox().answer(vbOK);
    tk::click(check);
    return lastPrompt();
}

// Clicks each prompt and then the place that shows its answer.
void pairUp(ControlArray<Label>& prompts, ControlArray<Label>& answers)
{
    for (int i = 0; i < int(kAnswers.size()); ++i) {
        tk::click(prompts(i));
        tk::click(answers(shuffledPlace(i)));
    }
}

struct Case {
    const char* name;
    // Plays the game with right moves only and returns what it says at the end.
    std::function<QString()> play;
    const char* expected;
};

const Case kCases[] = {
    {"TextMatch",
     [] {
         textPairs();
         auto& f = F<frmSoundMatchOut>();
         f.Show();
         return dragAllAndCheck(f, f.Command1);
     },
     "Score = 100%"},
    {"SoundMatch",
     [] {
         tk::soundMatch(kAnswers, shuffled());
         tk::standIn("frmSoundFront");
         auto& f = F<frmSepSoundOut>();
         f.Show();
         return dragAllAndCheck(f, f.Command2);
     },
     "Score = 100%"},
    {"MultiMatch",
     [] {
         textPairs();
         auto& f = F<frmMultiMatch>();
         f.Show();
         const MultiMatch& g = f.game();
         for (int q = 1; q <= g.count(); ++q) {
             const auto& options = g.options(q);
             const int right = int(std::find(options.begin(), options.end(), g.answer(q)) - options.begin());
             tk::click(f.Command4(right));
             if (q < g.count())
                 tk::click(f.Command3);
         }
         return f.Label4.Caption();
     },
     "Your final score is 100%"},
    {"Pelmanism",
     [] {
         textPairs();
         auto& f = F<frmTextPel1>();
         f.Show();
         pairUp(f.Label1, f.Label2);
         return QStringLiteral("%1 pairs in %2 attempts").arg(f.game().matched()).arg(f.game().attempts());
     },
     "4 pairs in 4 attempts"},
    {"AgainstTheClock",
     [] {
         textPairs();
         auto& f = F<frmTextClock>();
         f.Show();
         tk::msgBox().answer(vbOK);
         pairUp(f.Label2, f.Label1);
         return lastPrompt();
     },
     "Finished! And with 12 seconds to spare!"},
    {"Maze",
     [] {
         textPairs();
         auto& f = F<frmTextPacMan>();
         f.Load();
         tk::msgBox().answer(vbOK);
         for (int turn = 0; turn < int(kAnswers.size()); ++turn) {
             int b = 0;
             while (b < 4 && !(f.Label3(b).Visible() && f.boxText(b) == f.game().answer()))
                 ++b;
             if (b == 4)
                 return QStringLiteral("no box shows the answer");
             // The yellow box put on the answer; a key that moves nothing runs the answer test.
             f.Label1.Move(f.Label3(b).Left(), f.Label3(b).Top());
             tk::pressKey(f, 'X');
         }
         return QStringLiteral("%1 with %2 lives").arg(lastPrompt()).arg(f.game().lives());
     },
     "You have survived! with 3 lives"},
    {"Asteroids",
     [] {
         textPairs();
         auto& f = F<frmAsteroids>();
         f.Load();
         tk::msgBox().answer(vbOK);
         for (int shot = 0; shot < int(kAnswers.size()); ++shot) {
             const AsteroidsGame& g = f.game();
             for (int turn = 0; turn < 16 && g.heading() != g.placeOf(g.prompt()); ++turn)
                 tk::pressKey(f, 'N');
             tk::pressKey(f, 'Z');
             tk::advance(400);   // the blast, then the next prompt
         }
         return QStringLiteral("%1 with %2 lives").arg(lastPrompt()).arg(f.game().lives());
     },
     "You have survived! with 3 lives"},
    {"Tiles",
     [] {
         // Nine parts of 17 or 18 words, each well over a hundred characters.
         QStringList words;
         for (int w = 1; w <= 160; ++w)
             words << QStringLiteral("word%1").arg(w, 3, 10, QLatin1Char('0'));
         tk::mixGapWords(words);
         tk::standIn("frmExampPupStart");
         // Parts 1 and 2 dealt to each other's squares, the others in place.
         for (int square : {2, 1, 3, 4, 5, 6, 7, 8, 9})
             tk::fakeRandom().script({(square - 0.5) / 9});
         auto& f = F<frmTile3x3>();
         f.Show();
         tk::drag(f.Label1(1), f.Label1(0));
         tk::drag(f.Label1(2), f.Label1(1));
         tk::drag(f.Label1(0), f.Label1(2));
         tk::msgBox().answer(vbOK);
         tk::click(f.Command2);
         return lastPrompt();
     },
     "Well done! All Correct!"},
};

class LongAnswers : public tk::ScreenTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LongAnswers, RightMovesOnlyScoreFullMarks)
{
    for (const QString& a : kAnswers)
        ASSERT_GE(a.size(), 100);
    EXPECT_EQ(GetParam().play(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Screens, LongAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
