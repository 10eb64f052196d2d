/*
 * Runs the Half Lines screen, where each dialogue line is cut into a first half on a row and a
 * shuffled second half that the learner drags back beside it. The constructor builds fourteen
 * rows, each with a number label, a first half, a drop area and a second half, and wires their
 * drag events. Form_Load deals the dialogue into game_, fits the instructions, and then searches
 * for the largest font at which layout fits every row. game_ records which row each slot's second
 * half stands beside, and the labels only mirror it: every drop asks game_ before a label moves.
 * Check (Command4) scores game_, locks right pairs and sends wrong halves home.
 */
#include "activities/dialogue/frmDialogueHalves.h"

#include "activities/dialogue/WordLimit.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

namespace {

// In form units: first halves start at kFirstLeft, and second halves at home end at kRight. A
// layout fails once a second half reaches below kBottom. kGap separates a first half from its
// second half below it, and one row from the next.
constexpr double kFirstLeft = 1020, kRight = 11000, kBottom = 7600, kGap = 4;
// The right margin the rows reach to where lines that long would stand under 8 points with the
// second halves lined up at kRight: as wide as the row numbers' margin on the left.
constexpr double kMargin = 240;
// The rows start at kRowsTop, or lower, down to kRowsLowest, below a long instruction's last line.
constexpr double kRowsTop = 540, kRowsLowest = 720;
constexpr OleColor kYellow = 0x00FFFF;
constexpr OleColor kHomeBack = 0xFFFFC0;
// kSolved colours the first half of a line placed beside its row at deal; kDragged is a second
// half's fore colour while it is being dragged.
constexpr OleColor kSolved = 0x80FFFF;
constexpr OleColor kDragged = 0x0000C0;

} // namespace

frmDialogueHalves::frmDialogueHalves() : ActivityScreen(FormName, 0x008000)
{
    Label5.Move(360, 120, 10815, 405);
    Label5.setWordWrap(true);
    Label5.setBackStyle(0);
    Label5.setFont(font("Arial", 9.75, true, true));
    Label5.setForeColor(kYellow);

    for (int k = 0; k < 14; ++k) {
        Label& number = Label1.add(k);
        // These are placeholder captions, for example k = 3 gives "2 B :". Form_Load replaces them
        // with speaker names, and layout moves each row to its real top.
        number.setCaption(QStringLiteral("%1 %2 :").arg(k / 2 + 1).arg(QLatin1Char(k % 2 == 0 ? 'A' : 'B')));
        number.setAutoSize(true);
        number.setBackStyle(0);
        number.setForeColor(kYellow);
        number.Move(240, 540);
        // A drop on a row number moves nothing; it only restores the dragged half's colour.
        number.DragDrop = [this](int, Control& s, double, double) { Label_DragDrop(s); };
    }
    // The first halves, drop areas and second halves are each indexed 0..13, one per row, as the
    // loop below reads them.
    Label3.add(0, 13);
    Label4.add(0, 13);
    Label2.add(0, 13);
    for (int k = 0; k < 14; ++k) {
        Label& first = Label3(k);
        first.setAutoSize(true);
        first.setBackStyle(1);
        first.setBackColor(vbWhite);
        first.Move(kFirstLeft, 540);
        // The first half and its drop area both report their own index as the row, so a drop on
        // the words or on the empty space after them lands on the same row.
        first.DragDrop = [this](int i, Control& s, double, double) { Row_DragDrop(i, s); };
        Label& area = Label4(k);
        area.setBackStyle(0);
        // The drop area starts with zero width; layout stretches it to right_ only on rows whose
        // first half is enabled.
        area.Move(kFirstLeft, 540, 0, 300);
        area.DragDrop = [this](int i, Control& s, double, double) { Row_DragDrop(i, s); };
        Label& second = Label2(k);
        second.setAutoSize(true);
        second.setBackStyle(1);
        second.setBackColor(kHomeBack);
        second.MouseDown = [this](int i, int, int, double, double) { Label2_MouseDown(i); };
        // Dropping one second half on another is treated as a cancelled drag.
        second.DragDrop = [this](int, Control& s, double, double) { Label_DragDrop(s); };
    }
    // This is a hidden, auto-sized label used only to measure a whole line's width in layout.
    Label6.setVisible(false);
    Label6.setAutoSize(true);
    Label6.setCaption("Line Length Check");
    Label6.setFont(font("Arial", 15, true));

    // Check stands a little left of the design, leaving Restart the room its caption needs.
    Command4.Move(8220, 7680, 975, 375);
    Command3.Move(9480, 7680, 855, 375);
    Command2.Move(10440, 7680, 855, 375);
    Command4.Click = [this] { Command4_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    MediaPlayer1.Move(240, 7440, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    designHelpPic(HelpPic, 11400, 7680);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command2);
}

void frmDialogueHalves::Form_Load()
{
    const auto& m = RORozoModule;
    Randomize();
    if (!game_.deal(activitykit::dialogueLines())) {
        MsgBox(activitykit::tooManyWordsMessage(), vbOKOnly, "Too Many Words.");
        // The game_ is reset to a fresh HalfLines before unloading, so nothing from the failed
        // deal remains.
        game_ = HalfLines();
        Unload();
        return;
    }
    // The instructions first, whole above the rows: a long one rises towards the window's top
    // and takes the band down to kRowsLowest, and the rows start below its last line.
    textfit::fitInstructions(Label5, m.HalfLinesInstructions, 120, kRowsLowest - kTwipsPerPixel, 60);
    // The rows start at kRowsTop, or one pixel below the instructions' last text line if that is
    // lower. The label is then cut to end a pixel above the first row.
    rowsTop_ = std::max(kRowsTop, textfit::textBottom(Label5) + kTwipsPerPixel);
    Label5.setHeight(rowsTop_ - kTwipsPerPixel - Label5.Top());

    const int n = game_.count();
    const std::vector<DialogueTurn> turns = activitykit::dialogueTurns();
    for (int k = 0; k < n; ++k)
        Label1(k).setCaption(turns[size_t(k)].name() + QStringLiteral(" :"));
    // Rows beyond the dialogue's n lines are hidden in all four arrays, so they neither show nor
    // take drops.
    for (int k = n; k < 14; ++k)
        for (ControlArray<Label>* a : {&Label1, &Label3, &Label2, &Label4})
            (*a)(k).setVisible(false);

    for (int s = 0; s < n; ++s) {
        Label2(s).setCaption(game_.secondHalf(game_.slotLine(s)));
        // Slot s holds the second half of line slotLine(s). A slot already beside a row after the
        // deal disables that line's first half, and layout then gives that row no drop-area width.
        if (game_.beside(s) != HalfLines::kHome)
            Label3(game_.slotLine(s)).setEnabled(false);
    }
    // The largest size from 15 points at which every line fits its row and all rows the window;
    // the rows are laid out whole even at the smallest size.
    right_ = kRight;
    // If even the best size is under kReadableSize, the rows are widened to the window's edge less
    // kMargin and the search is run again. For example, a scale width of 11800 gives right_ =
    // 11560.
    if (textfit::largestFitting(15, [this](double size) { return layout(size); }) < kReadableSize) {
        right_ = ScaleWidth() - kMargin;
        textfit::largestFitting(15, [this](double size) { return layout(size); });
    }

    // Lines of one word are solved from the start.
    for (int s = 0; s < n; ++s) {
        if (game_.beside(s) == HalfLines::kHome)
            continue;
        const int row = game_.beside(s);
        // The solved half is hidden, so it cannot be dragged, and Check skips it when sending
        // wrong halves home.
        Label2(s).setVisible(false);
        placeBeside(s, row);
        Label2(s).setAutoSize(false);
        Label2(s).setWidth(1000);
        Label3(row).setBackColor(kSolved);
    }

    setCaption(ActivityCaption(226));
    Command2.setCaption(returnCaption());
    Command3.setCaption(LangString(102));
    Command4.setCaption(LangString(101));
    setUpClip(MediaPlayer1, m.DialogueSoundPath);
    Show();
}

bool frmDialogueHalves::layout(double size)
{
    // This is called repeatedly by largestFitting with trial sizes; each call re-lays every row,
    // so the last call decides the final layout.
    const rt::Font f = font("Arial", size, true);
    double top = rowsTop_;
    bool fits = true;
    for (int k = 0; k < game_.count(); ++k) {
        if (k > 0)
            top = Label2(k - 1).Top() + Label2(k - 1).Height() + kGap;
        Label& number = Label1(k);
        Label& first = Label3(k);
        Label& area = Label4(k);
        number.setFont(f);
        number.setTop(top);
        first.setFont(f);
        first.setCaption(game_.firstHalf(k));
        first.setTop(top);
        area.Move(first.Left() + first.Width(), top, 0, first.Height());
        Label2(k).setFont(f);
        placeHome(k);
        if (first.Enabled())
            area.setWidth(right_ - area.Left());

        Label6.setFont(f);
        Label6.setCaption(game_.firstHalf(k) + game_.secondHalf(k));
        // The whole line is measured in Label6 against the row width from the first halves' left
        // edge. The loop does not stop on a failure, so every row is still laid out at this size.
        if (Label6.Width() > right_ - Label3(0).Left() || Label2(k).Top() + Label2(k).Height() > kBottom)
            fits = false;
    }
    return fits;
}

bool frmDialogueHalves::atHome(int slot)
{
    Label& second = Label2(slot);
    // This is an exact comparison, which holds only after placeHome has run with the label's
    // current width.
    return second.Left() == right_ - second.Width();
}

void frmDialogueHalves::placeHome(int slot)
{
    Label& second = Label2(slot);
    Label& first = Label3(slot);
    // At home, the second half sits right-aligned at right_ on the line under its first half, with
    // its home colours restored.
    second.Move(right_ - second.Width(), first.Top() + first.Height() + kGap);
    second.setBackColor(kHomeBack);
    second.setForeColor(vbBlack);
}

void frmDialogueHalves::placeBeside(int slot, int row)
{
    Label& second = Label2(slot);
    Label& first = Label3(row);
    // The second half continues straight after its first half on the same top, in white like the
    // first half, so the pair reads as one line.
    second.Move(first.Left() + first.Width(), first.Top());
    second.setBackColor(vbWhite);
}

int frmDialogueHalves::draggedSlot(Control& source)
{
    auto* l = dynamic_cast<Label*>(&source);
    // Only second-half labels of this form count as a drag; their index is the slot.
    if (!l || &l->form() != this || l->Name() != Label2.Name())
        return -1;
    return l->Index();
}

void frmDialogueHalves::Label2_MouseDown(int index)
{
    // A fixed second half stays where it is.
    if (!Label2(index).Enabled() || game_.fixed(index))
        return;
    Label2(index).setForeColor(kDragged);
    Label2(index).Drag(vbBeginDrag);
}

void frmDialogueHalves::Row_DragDrop(int row, Control& Source)
{
    const int slot = draggedSlot(Source);
    if (slot < 0)
        return;
    // The label moves only when game_ accepts the drop. Its colour is reset either way, so a
    // rejected drop leaves the half where it was.
    if (game_.dropOnRow(slot, row))
        placeBeside(slot, row);
    Label2(slot).setForeColor(vbBlack);
}

void frmDialogueHalves::Label_DragDrop(Control& Source)
{
    const int slot = draggedSlot(Source);
    if (slot >= 0)
        Label2(slot).setForeColor(vbBlack);
}

void frmDialogueHalves::Form_DragDrop(Control& Source, double, double)
{
    const int slot = draggedSlot(Source);
    if (slot < 0)
        return;
    // A drop on the empty form sends the half home, and placeHome also clears its drag colour.
    game_.sendHome(slot);
    placeHome(slot);
}

void frmDialogueHalves::Command4_Click()
{
    const int n = game_.count();
    // Where each slot stood is saved before check() runs, because check() may send wrong halves
    // home in game_. The labels are then updated from these saved rows.
    std::vector<int> wasBeside(n);
    for (int s = 0; s < n; ++s)
        wasBeside[s] = game_.beside(s);
    const int right = game_.check();
    for (int s = 0; s < n; ++s) {
        if (wasBeside[s] == HalfLines::kHome)
            continue;
        if (game_.fixed(s)) {
            // A fixed pair is disabled on both halves, so neither the half nor the row takes
            // another drag.
            for (Label* l : {&Label2(s), &Label3(wasBeside[s])}) {
                l->setEnabled(false);
                l->setBackColor(vbWhite);
            }
        } else if (Label2(s).Visible()) {
            placeHome(s);
        }
    }
    if (right == n)
        MsgBox("100%  " + LangString(149), vbOKOnly, LangString(140));
    else if (right == 0)
        MsgBox("0% " + LangString(150), vbOKOnly, LangString(188));
    else
        MsgBox(QStringLiteral("%1 = %2%.").arg(LangString(118)).arg(scores::percentRight(right, n)), vbOKOnly,
               LangString(141));
}

// Restart.
void frmDialogueHalves::Command3_Click() { restartScreen(false); }

// Return, to the dialogue exercise's window.
void frmDialogueHalves::Command2_Click() { returnToFront(windowOf(ExerciseType::Dialogue), &MediaPlayer1); }

void frmDialogueHalves::HelpPic_Click() { showHelp(9804, &MediaPlayer1); }

RT_REGISTER_FORM(frmDialogueHalves)
