/*
 * Runs the Line Jumble screen, where the dialogue's lines are dealt over A and B rows and dragged
 * until they read in order. The constructor builds a pair of A and B rows with number labels for
 * each of DialogueFile::kMaxLines, and stores each row's position in its Tag. Form_Load deals the
 * lines into lines_, fits each one to its row and stores that font size in sizes_, keyed by the
 * line's text. When a drop moves lines, every row is redrawn through showLine, so each line keeps
 * its fitted size in its new row. Check highlights the right rows while the score message is open.
 */
#include "activities/dialogue/frmDialogueOut.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

// Each row has a fixed width and height, which fitting never changes.
constexpr double kRowLeft = 960, kRowWidth = 9015, kRowHeight = 400;
constexpr OleColor kDialogueOutDragged = 0x0000C0;
constexpr OleColor kDialogueOutRight = 0x80FFFF;
constexpr OleColor kLight = 0xC0FFFF;

} // namespace

frmDialogueOut::frmDialogueOut() : ActivityScreen(FormName, 0x404000)
{
    Label5.Move(480, 240, 10095, 495);
    Label5.setWordWrap(true);
    Label5.setBackStyle(0);
    Label5.setFont(font("Arial", 11.25, true, true));
    Label5.setForeColor(kLight);

    for (int i = 0; i < DialogueFile::kMaxLines; ++i) {
        Label& numberA = Label3.add(i);
        Label& numberB = Label4.add(i);
        // Pair i puts its A row at 720 + 960i and its B row 480 below; for example, i = 1 gives
        // 1680 and 2160. The number labels sit 45 lower.
        numberA.Move(240, 720 + 960 * i + 45, 615, 330);
        numberB.Move(240, 1200 + 960 * i + 45, 615, 330);
        numberA.setCaption(QStringLiteral("%1 A:").arg(i + 1));
        numberB.setCaption(QStringLiteral("%1 B:").arg(i + 1));
        for (Label* n : {&numberA, &numberB}) {
            n->setBackStyle(0);
            n->setFont(font("Arial", 12, true));
            n->setForeColor(kLight);
            n->DragDrop = [this](int, Control& s, double, double) { Number_DragDrop(s); };
        }
        Label& rowA = Label1.add(i);
        Label& rowB = Label2.add(i);
        rowA.Move(kRowLeft, 720 + 960 * i, kRowWidth, kRowHeight);
        rowB.Move(kRowLeft, 1200 + 960 * i, kRowWidth, kRowHeight);
        // The Tag holds the row's position, 2i for A and 2i+1 for B, matching row(p), so
        // Row_DragDrop reads both ends of a drop from the tags.
        rowA.setTag(QString::number(2 * i));
        rowB.setTag(QString::number(2 * i + 1));
        for (Label* r : {&rowA, &rowB}) {
            r->setBackStyle(1);
            r->setBackColor(vbWhite);
            r->setFont(font("Arial", 14, true));
            r->MouseDown = [this, r](int, int, int, double, double) { Row_MouseDown(*r); };
            r->DragDrop = [this, r](int, Control& s, double, double) { Row_DragDrop(*r, s); };
        }
    }

    Command2.Move(10440, 6000, 1095, 615);
    Command3.Move(10440, 6720, 1095, 615);
    Command4.Move(10440, 7440, 1095, 615);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    MediaPlayer1.Move(5520, 7440, 4455, 615);
    MediaPlayer1.setAutoStart(false);
    designHelpPic(HelpPic, 11160, 5520);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command4);
}

void frmDialogueOut::Form_Load()
{
    const auto& m = RORozoModule;
    Randomize();
    const QStringList dialogue = activitykit::dialogueLines();
    lines_.deal(dialogue);
    const int n = lines_.count();
    const std::vector<DialogueTurn> turns = activitykit::dialogueTurns();
    for (int p = 0; p < n; ++p)
        number(p).setCaption(turns[size_t(p)].name() + QLatin1Char(':'));
    for (int p = n; p < 14; ++p) {
        row(p).setVisible(false);
        number(p).setVisible(false);
    }
    // Each row's line fitted to the row's width, A rows first.
    sizes_.clear();
    // Pass 0 fits the even (A) positions and pass 1 the odd (B) ones.
    for (int pass = 0; pass < 2; ++pass)
        for (int p = pass; p < n; p += 2) {
            Label& r = row(p);
            r.setAutoSize(true);
            r.setFontBold(true);
            // The line is first shrunk to fit the row's width on one auto-sized line, starting at
            // 14 points. The label is then fixed back to the row's box.
            textfit::shrinkLabel(r, lines_.shown(p), kRowWidth, {.start = 14});
            r.setAutoSize(false);
            r.setWidth(kRowWidth);
            r.setHeight(kRowHeight);
            // Two lines where the row holds the line larger so.
            textfit::growInBox(r, lines_.shown(p), 14);
            // Lines with the same text share one entry, and the later insert replaces the earlier
            // size.
            sizes_.insert(lines_.shown(p), r.FontSize());
        }

    // Above the first row, rising towards the window's top for the lines a long one needs.
    textfit::fitRising(Label5, m.LineJumbleInstructions, 240, 720 - kTwipsPerPixel, 60);
    setCaption(ActivityCaption(225));
    Command2.setCaption(LangString(101));
    Command3.setCaption(LangString(102));
    Command4.setCaption(returnCaption());
    setUpClip(MediaPlayer1, m.DialogueSoundPath);
    Show();
}

void frmDialogueOut::showLine(int p)
{
    Label& r = row(p);
    // A line missing from sizes_ is drawn with 14 as its size.
    textfit::fitInBox(r, lines_.shown(p), sizes_.value(lines_.shown(p), 14));
}

Label* frmDialogueOut::draggedRow(Control& source)
{
    auto* l = dynamic_cast<Label*>(&source);
    // Only A and B row labels of this form count as a drag.
    if (!l || &l->form() != this || (l->Name() != Label1.Name() && l->Name() != Label2.Name()))
        return nullptr;
    return l;
}

void frmDialogueOut::Row_MouseDown(Label& row)
{
    row.setForeColor(kDialogueOutDragged);
    row.Drag(vbBeginDrag);
}

void frmDialogueOut::Row_DragDrop(Label& target, Control& Source)
{
    Label* dragged = draggedRow(Source);
    if (!dragged)
        return;
    // The colour is cleared before the drop is tried, so a rejected drop also ends the drag's
    // marking.
    dragged->setForeColor(vbBlack);
    // All rows are redrawn because one drop may shift several lines.
    if (lines_.drop(dragged->Tag().toInt(), target.Tag().toInt()))
        for (int p = 0; p < lines_.count(); ++p)
            showLine(p);
}

void frmDialogueOut::Number_DragDrop(Control& Source)
{
    if (Label* dragged = draggedRow(Source))
        dragged->setForeColor(vbBlack);
}

// A drop on the form or on a row number moves nothing and only clears the drag colour.
void frmDialogueOut::Form_DragDrop(Control& Source, double, double) { Number_DragDrop(Source); }

void frmDialogueOut::Command2_Click()
{
    const int n = lines_.count();
    // rightRows gives the positions of the right rows; they are highlighted only while the message
    // is open.
    const std::vector<int> right = lines_.rightRows();
    std::vector<Label*> marked;
    for (int p : right)
        marked.push_back(&row(p));
    const int k = int(right.size());
    if (k == n)
        highlightWhileMessage(marked, kDialogueOutRight, "100% " + LangString(149), LangString(140));
    else if (k == 0)
        highlightWhileMessage(marked, kDialogueOutRight, "0% " + LangString(150), LangString(188));
    else
        highlightWhileMessage(marked, kDialogueOutRight,
                              QStringLiteral("%1 = %2%").arg(LangString(118)).arg(scores::percentRight(k, n)),
                              LangString(141));
}

// Restart.
void frmDialogueOut::Command3_Click() { restartScreen(false); }

// Return, to the dialogue exercise's window.
void frmDialogueOut::Command4_Click() { returnToFront(windowOf(ExerciseType::Dialogue), &MediaPlayer1); }

void frmDialogueOut::HelpPic_Click() { showHelp(9805, &MediaPlayer1); }

RT_REGISTER_FORM(frmDialogueOut)
