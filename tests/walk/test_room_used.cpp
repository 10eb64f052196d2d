// Texts at the editors' limits take the room their screen has before going under 8 points: the
// standard buttons whole at 8 points or more in each language, widening into the room beside
// them; the quiz's ten long answers, Gap Fill's text, Gap Dialogue's lines, Asteroids' items at
// one size, and the rows of Jumbled Words apart where they wrap. What the walk measures
// (tk::textFaults) holds on each.
#include "testkit/Captions.h"
#include "testkit/ShownControls.h"
#include "testkit/TestKit.h"
#include "testkit/TextFaults.h"

#include "activities/arcade/AsteroidsScreen.h"
#include "activities/dialogue/frmDialogueDDStart.h"
#include "activities/reconstruction/frmSMatchMix.h"
#include "quiz/frmMultiOutput.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"

#include <QAbstractButton>

#include <algorithm>
#include <map>
#include <set>

using namespace rt;

namespace {

class RoomUsed : public tk::ScreenTest {};

struct LanguageRoomUsed {
    int offset;
    const char* name;
};
const LanguageRoomUsed kRoomLanguages[] = {{0, "English"}, {300, "Welsh"}, {600, "French"}, {900, "Italian"}};

// The size a button's caption is drawn at, and what it shows.
double drawnSize(const CommandButton& b) { return Seam::widget(b)->font().pointSizeF(); }
QString drawnText(const CommandButton& b) { return qobject_cast<QAbstractButton*>(Seam::widget(b))->text(); }

Form& showAtTheLimits(const char* name, int language)
{
    tk::reset();
    App::modalHandler() = [](Form&) {};
    App::setProgram(App::Program::Play);
    tk::everyExerciseKindInLongestItems(language);
    Form& f = Forms::get(name);
    f.Show();
    return f;
}

// Every shown button of the screen shows its caption whole, unparted, at 8 points or more, and
// uncovered.
TEST_F(RoomUsed, TheButtonsShowTheirCaptionsWholeAtEightPointsOrMoreInEveryLanguage)
{
    const char* screens[] = {"frmSoundMatchOut", "frmTextClock",  "frmPicClock",     "frmSoundClock",
                             "frmMultiMatch",    "frmTextPacMan", "frmPicPacMan",    "frmClicker",
                             "frmDialogueHalves", "frmDialogueSepMix", "frmDialogueOut", "frmGapOutput",
                             "frmDialogueDDStart", "frmMultiOutput", "frmPicSoundOut",  "frmSepSoundOut",
                             "frmNewPicOut",     "frmPicPel1",    "frmTextPel1",     "frmTextPool",
                             "frmTextTorF",      "frmTextType"};
    for (const auto& language : kRoomLanguages)
        for (const char* screen : screens) {
            SCOPED_TRACE(std::string(screen) + " in " + language.name);
            Form& f = showAtTheLimits(screen, language.offset);
            ASSERT_TRUE(f.Visible());
            tk::forEachShownControl(f, [&](Control& c) {
                auto* b = dynamic_cast<CommandButton*>(&c);
                if (!b || b->Caption().trimmed().isEmpty() || b->Style() != 0)
                    return;
                SCOPED_TRACE(b->Caption().toStdString());
                EXPECT_GE(drawnSize(*b), 8);
                EXPECT_FALSE(drawnText(*b).contains(QChar(0x2026)));
            });
            const QStringList faults = tk::textFaults(f);
            EXPECT_TRUE(faults.filter("Command").isEmpty()) << faults.join(u'\n').toStdString();
        }
}

// The shown labels' sizes among `names`.
std::set<double> sizesOfShown(Form& f, const QStringList& names)
{
    std::set<double> sizes;
    tk::forEachShownControl(f, [&](Control& c) {
        if (auto* l = dynamic_cast<Label*>(&c); l && names.contains(l->Name()) && !l->Caption().trimmed().isEmpty())
            sizes.insert(l->FontSize());
    });
    return sizes;
}

TEST_F(RoomUsed, TextsAtTheEditorsLimitsTakeTheRoomLeftBesideAndBelowThem)
{
    struct Case {
        const char* screen;
        QStringList labels;   // the list whose sizes are measured
        double atLeast;       // the smallest of them
    } cases[] = {
        // The longest items at one size, each whole in its place.
        {"frmAsteroids", {"Label1"}, 6},
        {"frmPicAsteroids", {"Label1"}, 6},
        // Ten answers of 20 words: the room beside them, then rows a little closer.
        {"frmMultiOutput", {"Label2"}, 8},
        // Fourteen lines of 20 words: the width to the window's margin.
        {"frmDialogueDDStart", {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}, 7},
    };
    for (const auto& language : kRoomLanguages)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.screen) + " in " + language.name);
            Form& f = showAtTheLimits(c.screen, language.offset);
            ASSERT_TRUE(f.Visible());
            const std::set<double> sizes = sizesOfShown(f, c.labels);
            ASSERT_FALSE(sizes.empty());
            EXPECT_EQ(sizes.size(), 1u) << *sizes.begin() << " to " << *sizes.rbegin();
            EXPECT_GE(*sizes.begin(), c.atLeast);
            EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
        }
}

// Ten answers of 20 words take the room beside their letter buttons, up to the least the
// feedback keeps, then rows standing closer, before going under 8 points.
TEST_F(RoomUsed, TheQuizsTenLongAnswersTakeTheRoomBesideThemAtEightPoints)
{
    for (const auto& language : kRoomLanguages) {
        SCOPED_TRACE(language.name);
        tk::reset();
        tk::multiChoice("Long", {{"Which?", tk::longestItems(language.offset).mid(0, 10), 0}});
        RORozoModule.LanguageOffset = language.offset;
        auto& f = F<frmMultiOutput>();
        f.Show();
        for (int k = 0; k < 10; ++k) {
            EXPECT_GE(f.Label2(k).FontSize(), 8);
            EXPECT_TRUE(tk::longestItems(language.offset).contains(f.Label2(k).Caption()));
            EXPECT_GE(f.Label2(k).Left() + f.Label2(k).Width(), 8000);
        }
        EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
    }
}

// Rows of 20 words wrap onto two lines; the next row's first line stands clear of a row's last.
TEST_F(RoomUsed, JumbledWordsRowsThatWrapStandApartInEveryLanguage)
{
    for (const auto& language : kRoomLanguages)
        for (const char* screen : {"frmSMatchMix", "frmTMatchMix"}) {
            SCOPED_TRACE(std::string(screen) + " in " + language.name);
            tk::reset();
            tk::everyExerciseKindInLongItems(language.offset);
            Form& f = Forms::get(screen);
            try {
                f.Show();
            } catch (const RuntimeError&) {
                FAIL() << "refused";
            }
            // Each row's words: the lowest bottom, and the next row's highest top.
            std::map<QString, std::pair<double, double>> rows;   // name -> (top, bottom)
            tk::forEachShownControl(f, [&](Control& c) {
                auto* l = dynamic_cast<Label*>(&c);
                if (!l || l->Index() < 1 || l->Caption().trimmed().isEmpty() || !l->Name().startsWith("Label") ||
                    l->Left() < 900)
                    return;
                auto [it, fresh] = rows.try_emplace(l->Name(), l->Top(), l->Top() + l->Height());
                it->second.first = std::min(it->second.first, l->Top());
                it->second.second = std::max(it->second.second, l->Top() + l->Height());
            });
            std::vector<std::pair<double, double>> spans;
            for (const auto& [name, span] : rows)
                spans.push_back(span);
            std::sort(spans.begin(), spans.end());
            bool wrapped = false;
            for (size_t r = 1; r < spans.size(); ++r) {
                const bool wraps = spans[r - 1].second - spans[r - 1].first > 400;
                wrapped = wrapped || wraps;
                if (wraps) {
                    EXPECT_GE(spans[r].first - spans[r - 1].second, 30 - 1) << r;
                }
            }
            EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
        }
}

// The top of the first control below the label's lines in its column, a panel it stands on
// aside, or its window's bottom.
double nextBelow(const Label& label)
{
    const double bottom = textfit::textBottom(label);
    double next = label.container()->ScaleHeight();
    for (Control* c : label.container()->children()) {
        if (c == &label || c->Left() >= label.Left() + label.Width() || c->Left() + c->Width() <= label.Left() ||
            c->Top() + c->Height() <= bottom)
            continue;
        if (dynamic_cast<Shape*>(c) && c->Top() <= label.Top() && c->Left() <= label.Left() &&
            c->Left() + c->Width() >= label.Left() + label.Width()) {
            next = std::min(next, c->Top() + c->Height());
            continue;
        }
        next = std::min(next, c->Top());
    }
    return next;
}

// A teacher's instructions as long as the editor takes them stand at 8 points or more wherever
// the room down to what lies below them holds them so: an instruction drawn smaller has no room
// left below it that would hold it at 8 points.
TEST_F(RoomUsed, AnInstructionGoesUnderEightPointsOnlyWhereTheRoomBelowItCannotHoldItAtEight)
{
    const std::pair<const char*, const char*> screens[] = {
        {"frmSoundMatchOut", "Label4"},   {"frmNewPicOut", "Label8"},        {"frmSepSoundOut", "Label4"},
        {"frmPicSoundOut", "Label4"},     {"frmDialogueOut", "Label5"},      {"frmDialogueHalves", "Label5"},
        {"frmDialogueSepMix", "Label16"}, {"frmDialogueDDStart", "Label16"}, {"frmGapOutput", "Label3"},
        {"frmTextMix", "Label5"},         {"frmMixSingle", "Label5"},        {"frmTile3x3", "Label3"},
        {"frmTile4x4", "Label3"},         {"frmTile5x5", "Label3"},          {"frmMultiOutput", "Label7"}};
    for (const auto& language : kRoomLanguages)
        for (const auto& [screen, name] : screens) {
            SCOPED_TRACE(std::string(screen) + " in " + language.name);
            // The universal exercise, every activity's instructions as long as its editor takes them.
            tk::reset();
            App::modalHandler() = [](Form&) {};
            App::setProgram(App::Program::Play);
            tk::everyExerciseKind();
            RORozoModule.LanguageOffset = language.offset;
            tk::withLongestInstructions(language.offset);
            Form& f = Forms::get(screen);
            f.Show();
            ASSERT_TRUE(f.Visible());
            Label* l = f.find<Label>(name, -1);
            ASSERT_NE(l, nullptr);
            const QString text = l->Caption();
            EXPECT_FALSE(text.endsWith(QChar(0x2026)));
            EXPECT_GE(l->FontSize(), 7);
            if (l->FontSize() < kReadableSize) {
                Font readable = l->Font();
                readable.Size = kReadableSize;
                const double room = nextBelow(*l) - kTwipsPerPixel - l->Top();
                EXPECT_FALSE(textfit::fitsBox(readable, text, l->Width(), room)) << l->FontSize() << " with room " << room;
            }
            EXPECT_TRUE(tk::textFaults(f).filter(QString(name) + u':').isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
        }
}

} // namespace
