// What pupils meet once they play: the screens shown as play leaves them (pairs found one by
// one on every Picture Match item, pelmanism card and claimed square, tiles checked wrong and
// then all right, dialogue halves solved, the clock run out, the quiz answered, an arcade game
// played to its end), each state in the four output languages with short items, with
// sentences, with long items and with the longest, and every text on screen whole, uncut, not
// too small and standing out from the pixels around its letters; and the picture screens again
// with photographs for the teacher's pictures, every text over a picture on the backing that
// keeps it readable.
#include "testkit/TestKit.h"
#include "testkit/TextFaults.h"

#include "activities/dialogue/frmDialogueHalves.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QRegularExpression>

#include <functional>

using namespace rt;

namespace {

class PlayStates : public tk::ScreenTest {};

// What the checks find, each fault once, with the state it was found in.
class Faults {
public:
    void look(const QString& state)
    {
        for (const QString& f : tk::textFaultsOnScreen())
            if (!seen_.contains(f)) {
                seen_ << f;
                found_ << state + QStringLiteral(": ") + f;
            }
        ++looks_;
    }
    const QStringList& found() const { return found_; }
    int looks() const { return looks_; }

private:
    QStringList seen_, found_;
    int looks_ = 0;
};

// The shown control `name`(i) of the form, when there is one to play with.
Control* playable(Form& f, const char* name, int i)
{
    Control* c = f.findControl(QString::fromLatin1(name), i);
    return c && Seam::shown(*c) && c->Enabled() ? c : nullptr;
}

// Every item of `first` tried with every item of `second` as a pupil clicks a pair; the screen
// is looked at each time a pair is found (the second leaves play or changes).
void playPairs(Form& f, const char* first, const char* second, Faults& faults)
{
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            Control* a = playable(f, first, i);
            Control* b = playable(f, second, j);
            if (!a || !b || !f.Visible())
                continue;
            auto* label = dynamic_cast<Label*>(b);
            const QString before = label ? label->Caption() : QString();
            tk::click(*a);
            tk::click(*b);
            if (!playable(f, second, j) || (label && label->Caption() != before))
                faults.look(QStringLiteral("%1 after %2(%3) with %4(%5)").arg(f.Name(), first).arg(i).arg(second).arg(j));
        }
    faults.look(f.Name() + QStringLiteral(" with every pair found"));
}

// The drag screens: every tile in the slot of its own place (most of them wrong) and checked,
// then every tile in its right slot and checked.
void playTiles(Form& f, Faults& faults)
{
    CommandButton* check = tk::shownButton(f, LangString(101));
    ASSERT_NE(check, nullptr) << f.Name().toStdString();
    const int n = RORozoModule.itemCount();
    for (int k = 0; k < n; ++k)
        if (Control* tile = playable(f, "Label3", k))
            tk::drag(*tile, *f.findControl("Label2", k));
    tk::click(*check);
    faults.look(f.Name() + QStringLiteral(" checked with wrong tiles"));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            if (auto* tile = dynamic_cast<Label*>(playable(f, "Label3", k));
                tile && tile->Caption() == RORozoModule.JumbledItems[i].toString()) {
                tk::drag(*tile, *f.findControl("Label2", i));
                break;
            }
    tk::click(*check);
    faults.look(f.Name() + QStringLiteral(" checked all right"));
}

// Half Lines: every second half beside the wrong row and checked, then beside its own.
void playHalves(Form& form, Faults& faults)
{
    auto& f = dynamic_cast<frmDialogueHalves&>(form);
    const int halves = f.game().count();
    for (int s = 0; s < halves; ++s)
        if (playable(f, "Label2", s))
            tk::drag(f.Label2(s), f.Label3((f.game().slotLine(s) + 1) % halves));
    tk::click(f.Command4);
    faults.look(QStringLiteral("frmDialogueHalves checked with wrong halves"));
    for (int s = 0; s < halves; ++s)
        if (playable(f, "Label2", s))
            tk::drag(f.Label2(s), f.Label3(f.game().slotLine(s)));
    tk::click(f.Command4);
    faults.look(QStringLiteral("frmDialogueHalves checked all right"));
}

// The quiz: each question answered, the first option first (often wrong), then the next one.
void playQuiz(Form& f, Faults& faults)
{
    for (int q = 0; q < 16 && f.Visible(); ++q) {
        for (int k = 0; k < 3; ++k)
            if (Control* option = playable(f, "Command1", k)) {
                tk::click(*option);
                faults.look(QStringLiteral("frmMultiOutput question %1 option %2").arg(q).arg(k));
            }
        Control* next = playable(f, "Command4", -1);
        if (!next)
            break;
        tk::click(*next);
    }
}

// A game left to run: the clock out, the lives lost, the end of the game.
void runOut(Form& f, Faults& faults)
{
    for (int s = 0; s < 12 && f.Visible(); ++s)
        tk::advance(10000);
    faults.look(f.Name() + QStringLiteral(" run out"));
}

struct Play {
    const char* screen;
    std::function<void(Form&, Faults&)> play;
};

auto pairs(const char* first, const char* second)
{
    return [=](Form& f, Faults& faults) { playPairs(f, first, second, faults); };
}

const Play kPlays[] = {
    {"frmSoundMatchOut", playTiles},
    {"frmSepSoundOut", playTiles},
    {"frmDialogueHalves", playHalves},
    {"frmNewPicOut", pairs("Image1", "Label2")},
    {"frmTextPel1", pairs("Label1", "Label2")},
    {"frmTextPel2", pairs("Label1", "Label2")},
    {"frmPicPel1", pairs("Label1", "Label2")},
    {"frmPSPel1", pairs("Label1", "Label2")},
    {"frmSoundPel1", pairs("Label1", "Label2")},
    {"frmText3inRow", pairs("Label1", "Label2")},
    {"frmPic3inRow", pairs("Label1", "Label2")},
    {"frmTextClock", pairs("Label2", "Label1")},
    {"frmTextClock", runOut},
    {"frmPicClock", runOut},
    {"frmSoundClock", runOut},
    {"frmPSClock", runOut},
    {"frmMultiOutput", playQuiz},
    {"frmTextInvaders", runOut},
    {"frmAsteroids", runOut},
    {"frmTextPacMan", runOut},
    {"frmTextMillion", runOut},
};

// Every play of `plays` in the languages on the exercise `exercise` makes.
QStringList playEverything(const std::function<void(int)>& exercise, int& looks,
                           const std::vector<Play>& plays = std::vector<Play>(std::begin(kPlays), std::end(kPlays)),
                           const std::vector<int>& languages = {0, 300, 600, 900})
{
    Faults faults;
    App::modalHandler() = [](Form&) {};
    for (int language : languages)
        for (const Play& p : plays) {
            tk::reset();
            App::modalHandler() = [](Form&) {};
            exercise(language);
            RORozoModule.LanguageOffset = language;
            // Whatever the screens say on the way is answered and not looked at here.
            for (int k = 0; k < 64; ++k)
                tk::msgBox().answer(vbOK);
            try {
                Forms::get(QString::fromLatin1(p.screen)).Show();
            } catch (const RuntimeError&) {
                continue;   // a screen that refuses the exercise shows nothing to play
            }
            Form& f = Forms::get(QString::fromLatin1(p.screen));
            if (!f.Visible())
                continue;
            faults.look(QStringLiteral("%1 shown in language %2").arg(p.screen).arg(language));
            p.play(f, faults);
            tk::msgBox().answers.clear();
            tk::msgBox().failures.clear();
        }
    looks = faults.looks();
    tk::reset();
    return faults.found();
}

TEST_F(PlayStates, EveryTextReadsWholeAndLargeEnoughInEveryStateOfPlayWithShortItems)
{
    int looks = 0;
    const QStringList faults = playEverything([](int) { tk::everyExerciseKind(); }, looks);
    EXPECT_GT(looks, 250);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " fault(s):\n" << faults.join(u'\n').toStdString();
}

TEST_F(PlayStates, EveryTextReadsWholeAndLargeEnoughInEveryStateOfPlayWithSentences)
{
    int looks = 0;
    const QStringList faults = playEverything([](int language) { tk::everyExerciseKindInSentences(language); }, looks);
    EXPECT_GT(looks, 250);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " fault(s):\n" << faults.join(u'\n').toStdString();
}

TEST_F(PlayStates, EveryTextReadsWholeAndLargeEnoughInEveryStateOfPlayWithLongItems)
{
    int looks = 0;
    const QStringList faults = playEverything([](int language) { tk::everyExerciseKindInLongItems(language); }, looks);
    EXPECT_GT(looks, 250);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " fault(s):\n" << faults.join(u'\n').toStdString();
}

TEST_F(PlayStates, EveryTextReadsWholeAndLargeEnoughInEveryStateOfPlayWithTheLongestItems)
{
    int looks = 0;
    const QStringList faults =
        playEverything([](int language) { tk::everyExerciseKindInLongestItems(language); }, looks);
    EXPECT_GT(looks, 250);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " fault(s):\n" << faults.join(u'\n').toStdString();
}

// A photograph in place of each of the teacher's pictures: grain in patches of dark and light a
// few pixels across, so that a text over any part of a picture stands on dark and on light.
void photographs()
{
    const QImage image = tk::grain(QSize(120, 90), [](int x, int y) { return (x / 6 + y / 6) % 2 ? 220 : 30; });
    auto& m = RORozoModule;
    QStringList paths;
    for (const Variant& path : m.PicturePaths)
        paths << path.toString();
    for (const QString& path : m.PSPicturePaths)
        paths << path;
    for (const QString& path : paths) {
        if (!path.isEmpty()) {
            EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        }
    }
}

void nothingMore(Form&, Faults& faults) { faults.look(QStringLiteral("shown and left")); }

// A text over a teacher's picture may meet any shade: the screens give every such text a
// backing of its own (a picture's letter or number stands in its box), so it reads on every
// photograph.
TEST_F(PlayStates, TextsOverTheTeachersPhotographsReadOnTheirBackings)
{
    std::vector<Play> pictureScreens;
    for (const Play& p : kPlays)
        if (QString::fromLatin1(p.screen).contains(QRegularExpression(QStringLiteral("Pic|PS"))))
            pictureScreens.push_back(p);
    for (const char* screen : {"frmPicTorF", "frmPSTackle", "frmPSPool", "frmPicSoundOut", "frmPS3inRow"})
        pictureScreens.push_back({screen, nothingMore});
    int looks = 0;
    const QStringList faults = playEverything(
        [](int) {
            tk::everyExerciseKind();
            photographs();
        },
        looks, pictureScreens, {600});
    EXPECT_GT(looks, 60);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " fault(s):\n" << faults.join(u'\n').toStdString();
}

} // namespace
