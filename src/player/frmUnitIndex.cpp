/*
 * Shows the demo course's unit index. The constructor builds twelve markers, numbered buttons and
 * title labels, ten lines of course text and a Quit button, with the unit controls all placed at
 * the origin at first. Form_Load reads the unit count, goes straight to unit 1's page when there
 * is only one, hides the unused rows, places the rest with markerPlace, shrinks each title to fit,
 * then shows the form. Clicking a number stores the unit in the shared module and loads the unit
 * page; unloading the index also unloads the start page and ends the program.
 */
#include "player/frmUnitIndex.h"

#include "player/DemoCourse.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

// Markers are 960 high while markerPlace puts rows 1200 apart, so neighbouring markers keep a 240
// gap.
constexpr double kMarkerWidth = 1000, kMarkerHeight = 960;
constexpr double kTitleLimit = 4600;
constexpr double kTitleStart = 20;
constexpr OleColor kUnitIndexBackground = RGB(236, 242, 250);
constexpr OleColor kUnitIndexInk = RGB(0, 0, 64);

const char* const kAbout[] = {
    "Welcome to the Corvandel demo course.",
    "Each unit has a set of short exercises.",
    "Click a number to open that unit.",
    "A unit page lists its exercises, five to a page.",
    "The picture beside each exercise shows its type.",
    "Click the arrow of an exercise to open it.",
    "Every exercise has several games to choose from.",
    "Close an exercise to come back to its unit.",
    "Back on a unit page brings you here again.",
    "Quit ends the program.",
};

} // namespace

frmUnitIndex::frmUnitIndex() : Form(FormName)
{
    setCaption("Corvandel Demo Course");
    setClientSize(11880, 8205);
    setBackColor(kUnitIndexBackground);

    // One control per possible unit; Form_Load hides those beyond the course's count.
    Label1.add(0, kMaxUnits - 1);
    Command1.add(0, kMaxUnits - 1);
    Label5.add(0, kMaxUnits - 1);
    for (int i = 0; i < kMaxUnits; ++i) {
        Label& marker = Label1(i);
        marker.Move(0, 0, kMarkerWidth, kMarkerHeight);
        marker.setBackColor(RGB(64, 96, 160));
        marker.setBorderStyle(1);
        CommandButton& button = Command1(i);
        button.Move(0, 0, 520, 480);
        button.setCaption(QString::number(i + 1));
        button.setFont(font("Arial", 14.25, true));
        button.setStyle(1);
        button.setBackColor(RGB(255, 255, 192));
        button.setToolTipText(QStringLiteral("Open unit %1").arg(i + 1));
        // Tab order follows unit order, with Quit taking the next index after the last unit.
        button.setTabIndex(i);
        button.Click = [this](int index) { Command1_Click(index); };
        Label& title = Label5(i);
        title.setBackStyle(0);
        title.setForeColor(kUnitIndexInk);
        title.setFont(font("Arial", kTitleStart, true));
    }

    Label2.add(0, 9);
    for (int i = 0; i < 10; ++i) {
        Label& line = Label2(i);
        line.setBackStyle(0);
        line.setForeColor(kUnitIndexInk);
        line.setWordWrap(true);
        line.setCaption(QString::fromLatin1(kAbout[i]));
        // The first line is a heading in larger type; the rest stack 600 apart from 1560, so the
        // last (i = 9) starts at 1560 + 600 × 8 = 6360.
        if (i == 0) {
            line.Move(6480, 600, 5040, 900);
            line.setFont(font("Arial", 18, true));
        } else {
            line.Move(6480, 1560 + 600 * (i - 1), 5040, 560);
            line.setFont(font("Arial", 11.25));
        }
    }

    Command2.Move(10200, 7560, 1335, 435);
    Command2.setCaption("Quit");
    Command2.setFont(font("Arial", 11.25, true));
    Command2.setTabIndex(kMaxUnits);
    Command2.Click = [this] { Command2_Click(); };
    closeBoxClicks(Command2);
}

std::pair<double, double> frmUnitIndex::markerPlace(int i, int units)
{
    // For 8 units: two columns, rows = 4, firstTop = (7955 - 4800) / 2 = 1577.5, and i = 5 is
    // column 1, row 1, at (6000, 2777.5). For 3 units: one column at 500, firstTop = 2177.5. With
    // an odd count the second column is one shorter.
    const bool twoColumns = units > 6;
    const int rows = twoColumns ? (units + 1) / 2 : units;
    const double firstTop = (7955 - 1200.0 * rows) / 2;
    if (!twoColumns)
        return {kMarkerWidth / 2, firstTop + 1200.0 * i};
    const int column = i / rows;
    return {column == 0 ? 0.0 : 6000.0, firstTop + 1200.0 * (i % rows)};
}

void frmUnitIndex::Form_Load()
{
    auto& m = RORozoModule;
    m.DemoUnitCount = demo::numberIn(demo::kUnitCountId);
    // A single unit skips the index: openUnit hides this form and loads the unit page, so the
    // index never shows.
    if (m.DemoUnitCount == 1) {
        openUnit(1);
        return;
    }
    // Counts above kMaxUnits are capped, since only that many controls exist.
    const int units = qMin(m.DemoUnitCount, kMaxUnits);
    for (int i = units; i < kMaxUnits; ++i) {
        Label1(i).setVisible(false);
        Label5(i).setVisible(false);
        Command1(i).setVisible(false);
    }
    // The second column takes the place of the lines about the course.
    for (Label& line : Label2)
        line.setVisible(units <= 6);
    for (int i = 0; i < units; ++i) {
        const auto [left, top] = markerPlace(i, units);
        Label1(i).Move(left, top);
        Command1(i).Move(left + 240, top + 240);
        Label& title = Label5(i);
        textfit::shrinkLabel(title, demo::text(demo::unitTitleId(i + 1)), kTitleLimit, {kTitleStart});
        // The title is placed after fitting, 1080 right of the marker's left, and centred on the
        // marker by its new height.
        title.Move(left + 1080, top + (kMarkerHeight - title.Height()) / 2);
    }
    Show();
}

void frmUnitIndex::openUnit(int unit)
{
    RORozoModule.DemoUnit = unit;
    Hide();
    Forms::get(QStringLiteral("frmENCV1Front")).Load();
}

void frmUnitIndex::Command1_Click(int index) { openUnit(index + 1); }

void frmUnitIndex::Command2_Click()
{
    // Unload runs Form_Unload, which ends the program.
    if (MsgBox("Are you sure you want to quit?", vbYesNo + vbQuestion) == vbYes)
        Unload();
}

void frmUnitIndex::Form_Unload(int& Cancel)
{
    // In a player that also shows its start page, that page goes with the index.
    for (Form* f : Forms::loadedForms())
        if (f->Name() == QLatin1String("frmRORozoStart")) {
            f->Unload();
            break;
        }
    End();
}

RT_REGISTER_FORM(frmUnitIndex)
