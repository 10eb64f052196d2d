#include "shell/frmDialFront2.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "formats/DialogueFile.h"
#include "formats/ExerciseFile.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <vector>

using namespace rt;

namespace {

using T = FrontTile;

std::vector<FrontTile> dialogueTiles()
{
    return {
        {.index = 0, .activity = "frmDialogueOut", .name = "Line Jumble", .tooltipId = 225, .picture = "line_jumble.png",
         .order = T::LoadHide, .show = false},
        {.index = 1, .activity = "frmDialogueHalves", .name = "Half Lines", .tooltipId = 226,
         .picture = "half_lines.png", .order = T::LoadHide, .show = false, .guard = T::Swallow},
        {.index = 2, .activity = "frmDialogueSepMix", .name = "Word Jumble", .tooltipId = 227,
         .picture = "word_jumble.png", .order = T::LoadHide, .show = false, .guard = T::Swallow},
        {.index = 3, .activity = "frmDialogueDDStart", .name = "Gap Dialogue", .tooltipId = 228,
         .picture = "gap_dialogue.png", .order = T::LoadHide, .show = false, .guard = T::Swallow},
    };
}

// The single games the page starts in the player; the gap dialogue's codes give its level.
std::vector<SingleGame> dialogueGames()
{
    return {
        {"_lnj_", 0}, {"_hfl_", 1}, {"_jum_", 2}, {"_gap_", 3}, {"_g13_", 3},
        {.code = "_g23_", .tile = 3, .gapLevel = 2}, {.code = "_g33_", .tile = 3, .gapLevel = 3},
    };
}

constexpr double kLinesTop = 1425, kLineStep = 330;
// The lines stand between the heading and the note box, from the numbers' column to the
// banner's right edge.
constexpr double kLinesBottom = 6645, kLineLeft = 1020, kLineWidth = 8235;
constexpr double kLineStart = 13;

// Each line of the dialogue (its number and its text, in speaking order) broken at blanks and
// as tall as it needs, one under the other: the largest size from 13 points down at which
// they all stand between the heading and the note box. Lines that do not all stand there even at
// the smallest size run on down the page, down to `pageBottom`, where they stop showing.
void layOutLines(const std::vector<std::pair<Label*, Label*>>& lines, double pageBottom)
{
    constexpr double room = kLinesBottom - kLinesTop;
    // Each line's height at the size last tried, as far as the lines were measured.
    std::vector<double> tall;
    auto height = [](const Label& line, const Font& f, double limit) {
        return std::max(kLineStep - 15, textfit::wrappedWithin(f, line.Caption(), kLineWidth, {1e9, limit}).height());
    };
    const double size = textfit::largestFitting(kLineStart, [&](double s) {
        const Font f = font("Arial", s, true);
        tall.clear();
        double total = 0;
        for (const auto& [number, line] : lines) {
            // A line taller than the room left is not laid out whole: the size is too large.
            const double h = height(*line, f, room - total);
            if (h > room - total)
                return false;
            tall.push_back(h);
            total += h + 15;
        }
        return kLinesTop + total <= kLinesBottom;
    });
    // Even at the smallest size they do not all stand there: each line as tall as it is. A line
    // that starts below the page's bottom does not show: it is measured only as far as it takes
    // to know whether it fills the least box, and a longer one takes the box its start needs.
    const Font f = font("Arial", size, true);
    double below = kLinesTop;
    for (const double h : tall)
        below += h + 15;
    for (std::size_t k = tall.size(); k < lines.size(); ++k) {
        tall.push_back(height(*lines[k].second, f, below < pageBottom ? 1e9 : kLineStep - 15));
        below += tall.back() + 15;
    }
    double top = kLinesTop;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        auto [number, line] = lines[k];
        line->setAutoSize(false);
        line->setWordWrap(true);
        line->setFont(font("Arial", size, true));
        line->Move(kLineLeft, top, kLineWidth, tall[k]);
        // Below 8 points, a line whose own box holds it at 8 (one line where the page's size is
        // set by longer ones) shows so. A line that fills its box, as tall as it is at this size,
        // is taller still at any larger one.
        if (tall[k] <= kLineStep - 15)
            textfit::growInBox(*line, line->Caption(), std::max(size, kReadableSize));
        number->setTop(top + 15);
        top += tall[k] + 15;
    }
}
constexpr OleColor kAccent = RGB(0x1E, 0x5B, 0x89);

} // namespace

frmDialFront2::frmDialFront2()
    : FrontPage(FormName, dialogueTiles(), {9360}, {360, 2160, 3960, 5760}, {RGB(0xD0, 0xE4, 0xF4), kAccent},
                editorOf(ExerciseType::Dialogue), false, false)
{
    setCaption("Dialogues");
    Label10.Move(240, 105, 9015, 480);
    Label4.Move(240, 165, 9015, 360);
    styleBanner(Label4, Label10, kAccent);
    Label5.Move(240, 660, 9015, 420);
    styleTitle(Label5, kAccent);
    Label8.Move(240, 1110, 9015, 255);
    Label8.setBackStyle(0);
    Label8.setForeColor(kAccent);
    Label8.setFont(font("Arial", 9.75, true));
    Label8.setCaption("All exercises are based on the following dialogue:");

    for (int i = 0; i < DialogueFile::kMaxLines; ++i) {
        const double topA = kLinesTop + 2 * i * kLineStep, topB = topA + kLineStep;
        Label& numberA = Label6.add(i);
        numberA.Move(240, topA + 15, 720, 285);
        numberA.setCaption(QStringLiteral("%1 A:").arg(i + 1));
        Label& lineA = Label1.add(i);
        lineA.Move(1020, topA, 7000, 315);
        Label& numberB = Label7.add(i);
        numberB.Move(240, topB + 15, 720, 285);
        numberB.setCaption(QStringLiteral("%1 B:").arg(i + 1));
        Label& lineB = Label2.add(i);
        lineB.Move(1020, topB, 7000, 315);
        for (Label* n : {&numberA, &numberB}) {
            n->setBackStyle(0);
            n->setFont(font("Arial", 11, true));
        }
        numberA.setForeColor(kAccent);
        numberB.setForeColor(RGB(0x90, 0x40, 0x20));
        for (Label* l : {&lineA, &lineB}) {
            l->setBackStyle(0);
            l->setForeColor(vbBlack);
            l->setFont(font("Arial", 13, true));
        }
    }

    Text2.Move(240, 6705, 4815, 1260);
    MediaPlayer1.Move(4080, 6705, 975, 405);
    MediaPlayer1.setAutoStart(false);
    MediaPlayer1.setVisible(false);
    Label9.add(1).Move(5280, 6705, 3975, 495);
    Label9(1).setBackColor(RGB(0xB8, 0xD0, 0xE8));
    Label9.add(0).Move(5280, 6795, 3975, 315);
    styleMadeWith(Label9(0), kAccent);
    placeWorksheets(Command4, 5280, 7470, 1935, [this] { Command4_Click(); });
    Command1.Move(7320, 7470, 1935, 495);

    // The Exercise menu stays hidden: the page has no menu bar.
    mnuExercise.setCaption("Exercise");
    mnuExercise.setVisible(false);
    mnuReturnItem.setCaption("Return to main page");
    mnuReturnItem.Click = [this] { mnuReturnItem_Click(); };
    setPlayerTables(dialogueGames(), 4);
}

void frmDialFront2::Form_Load()
{
    auto& m = RORozoModule;
    if (!m.DialogueSoundName.isEmpty()) {
        Text2.setWidth(3735);
        MediaPlayer1.setVisible(true);
        // A clip that cannot be opened leaves the player empty.
        ExerciseMedia::giveClip(MediaPlayer1, m.DialogueSoundPath);
    } else {
        Text2.setWidth(4815);
    }

    const int countA = std::clamp(m.SpeakerACount, 0, DialogueFile::kMaxLines);
    const int countB = std::clamp(m.SpeakerBCount, 0, DialogueFile::kMaxLines);
    for (int i = 0; i < countA; ++i) {
        Label1(i).setCaption(m.SpeakerALines[i]);
    }
    for (int i = 0; i < countB; ++i) {
        Label2(i).setCaption(m.SpeakerBLines[i]);
    }
    for (int i = countA; i <= 6; ++i) {
        Label1(i).setCaption("");
        Label6(i).setVisible(false);
        m.SpeakerALines[i].clear();
    }
    for (int i = countB; i <= 6; ++i) {
        Label2(i).setCaption("");
        Label7(i).setVisible(false);
        m.SpeakerBLines[i].clear();
    }
    std::vector<std::pair<Label*, Label*>> lines;
    for (int i = 0; i < DialogueFile::kMaxLines; ++i) {
        if (i < countA)
            lines.emplace_back(&Label6(i), &Label1(i));
        if (i < countB)
            lines.emplace_back(&Label7(i), &Label2(i));
    }
    layOutLines(lines, ScaleHeight());

    setPageCaption("Dialogues");
    Label8.setCaption(LangString(236));
    fitBanner(Label4, 9000, Label10, 9015);
    fitTitle(Label5, titleText());
    fitOnFrame(Label9(0), LangString(269), Label9(1));
    setTileTooltips();
    showDescription(LangString(288));
    Command1.setCaption("<<<  " + LangString(180));
    Command4.setCaption(LangString(275));
    mnuReturnItem.setCaption(LangString(233));
    if (inPlayer())
        finishPlayerLoad("Dialogues", Label5);
    else
        Show();
}

void frmDialFront2::clearExerciseState()
{
    auto& m = RORozoModule;
    m.SpeakerACount = 0;
    m.SpeakerBCount = 0;
    m.LineJumbleInstructions.clear();
    m.HalfLinesInstructions.clear();
    m.WordJumbleInstructions.clear();
    m.GapDialogueInstructions.clear();
    m.GapDialogueLevel = 0;
}

void frmDialFront2::mnuReturnItem_Click()
{
    // A player started on a file ends in the page's close.
    Unload();
    clearExerciseState();
    RORozoModule.ExerciseFileName.clear();
    Forms::get("frmRORozoStart").Show();
}

bool frmDialFront2::prepareLaunch(int index)
{
    MediaPlayer1.Stop();
    return true;
}

void frmDialFront2::Command4_Click()
{
    MediaPlayer1.Stop();
    openWorksheet("frmDialWS", false);
}

RT_REGISTER_FORM(frmDialFront2)
