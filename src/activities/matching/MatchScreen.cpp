/*
 * Shared sizing and drag-and-drop logic for the match screens: fitItem and fitItems size captions,
 * showInstructions places the instructions in a band, and DragMatchScreen moves tiles between
 * slots and their home places. A tile's number lives in its Tag ("1".."16"), and every move copies
 * it with the caption, font and tooltip. BackStyle 1 marks a label that holds a tile and 0 an
 * empty one. checkSlots reads the tags to judge each slot, locks right ones by disabling them and
 * sends wrong ones home.
 */
#include "activities/matching/MatchScreen.h"

#include "activities/matching/MatchRules.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

int MatchScreen::itemCount() { return RORozoModule.itemCount(); }

QString MatchScreen::itemText(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

void MatchScreen::fitItem(Label& label, double width, double height, double start)
{
    label.setFontBold(true);
    label.setAutoSize(false);
    label.setWordWrap(true);
    label.Move(label.Left(), label.Top(), width, height);
    textfit::fitInBox(label, label.Caption(), start);
}

void MatchScreen::fitItems(const std::vector<Label*>& labels, double width, double height, double start)
{
    // The captions are kept before fitting, because fitItem can cut a caption with "…" and the
    // second pass must fit the whole text.
    QStringList texts;
    double size = start;
    for (Label* l : labels) {
        texts << l->Caption();
        fitItem(*l, width, height, start);
        size = std::min(size, l->FontSize());
    }
    // Second pass: any label that settled above the smallest size is refitted at that size, so the
    // whole list shows at one size.
    for (qsizetype k = 0; k < texts.size(); ++k)
        if (labels[size_t(k)]->FontSize() != size)
            textfit::fitInBox(*labels[size_t(k)], texts[k], size);
}

double MatchScreen::showInstructions(Label& label, const QString& text, const Band& band)
{
    label.setAutoSize(false);
    label.Move(band.left, band.top, band.width, band.bottom - band.top);
    // The room below never ends above the band's own bottom, so a lowest of 0 gives no extra room.
    textfit::fitInstructionsWithRoomBelow(label, text, band.top, band.bottom, band.highest,
                                          std::max(band.lowest, band.bottom));
    const double end = textfit::textBottom(label);
    // Trims the label to end a pixel below its last line, and never makes it taller.
    label.setHeight(std::min(label.Height(), end + kTwipsPerPixel - label.Top()));
    return end;
}

// ---- The tiles of the drag screens ---------------------------------------------------------

namespace {
int homeIndex(const Label& tile)
{
    // Tags are 1-based, so "3" gives home 2; an empty or out-of-range tag gives -1, meaning no
    // tile.
    const int k = tile.Tag().toInt() - 1;
    return k >= 0 && k < kMaxMatchItems ? k : -1;
}
} // namespace

Label* DragMatchScreen::tileSource(Control& source)
{
    // Only slots and home places of this screen that carry a valid tile tag can be dragged.
    if (&source.form() != this || (source.Name() != "Label2" && source.Name() != "Label3"))
        return nullptr;
    auto* tile = dynamic_cast<Label*>(&source);
    return tile && homeIndex(*tile) >= 0 ? tile : nullptr;
}

void DragMatchScreen::layoutTileRow(int i, double top, const TileRow& row)
{
    Label& s = slot(i);
    s.Move(row.slotLeft, top, row.slotWidth, row.slotHeight);
    s.setBackColor(vbWhite);
    s.setBackStyle(0);
    s.setFont(font("Arial", 14, true));
    s.MouseDown = [this](int index, int, int, double, double) { Label2_MouseDown(index); };
    s.DragDrop = [this](int index, Control& source, double, double) { dropIntoSlot(source, index); };

    Label& letter = homeLetter(i);
    // "m." is wider than the other letters, so its box is 375 wide and starts 120 further left.
    const bool wide = i == 12;   // "m."
    letter.Move(wide ? row.letterLeft - 120 : row.letterLeft, top, wide ? 375 : 255, 375);
    letter.setCaption(QString(QChar(u'a' + i)) + ".");
    letter.setForeColor(vbWhite);
    letter.setBackStyle(0);
    letter.setAlignment(vbRightJustify);
    letter.setFont(font("Arial", 12, true));
    letter.DragDrop = [this](int, Control& source, double, double) { dropHome(source, false); };

    Label& tile = home(i);
    tile.Move(row.tileLeft, top, row.tileWidth, kItemHeight);
    tile.setBackColor(vbWhite);
    tile.setFont(font("Arial", 14, true));
    tile.setTag(QString::number(i + 1));
    tile.MouseDown = [this](int index, int, int, double, double) { Label3_MouseDown(index); };
    const bool copy = row.homeDropCopiesFontSize;
    tile.DragDrop = [this, copy](int, Control& source, double, double) { dropHome(source, copy); };
}

void DragMatchScreen::startTileDrag(Label& l)
{
    // Empty places and locked (disabled) right slots cannot be dragged.
    if (!holdsTile(l) || !l.Enabled())
        return;
    l.setForeColor(vbRed);
    l.Drag(vbBeginDrag);
}

void DragMatchScreen::dropIntoSlot(Control& source, int i)
{
    Label* tile = tileSource(source);
    if (!tile)
        return;
    Label& target = slot(i);
    // A locked slot counts as a filled one.
    if (!holdsTile(target) && target.Enabled()) {
        // k is read before the tag moves, so the tile's home letter k can be hidden while the tile
        // is out.
        const int k = homeIndex(*tile);
        target.setCaption(tile->Caption());
        target.setFontSize(tile->FontSize());
        target.setFontBold(tile->FontBold());
        target.setTag(tile->Tag());
        // A cut answer keeps its whole text as the tooltip wherever it stands.
        target.setToolTipText(tile->ToolTipText());
        tile->setToolTipText(QString());
        if (Label* number = rowNumber(i))
            number->setVisible(false);
        homeLetter(k).setVisible(false);
        // The caption is cleared before the check below, so when the tile came from slot j, slot j
        // reads as empty there.
        tile->setCaption(QString());
        // A tile that left a slot gives that row its number back.
        if (Label* number = rowNumber(tile->Index()); number && slot(tile->Index()).Caption().isEmpty())
            number->setVisible(true);
        target.setBackStyle(1);
        tile->setBackStyle(0);
    }
    // This runs even when the drop is refused, and undoes the red set by startTileDrag.
    tile->setForeColor(vbButtonText);
}

void DragMatchScreen::sendHome(Label& from, bool copyFontSize)
{
    // The tile goes back to the home place its tag names, whichever slot it came from.
    const int k = homeIndex(from);
    Label& to = home(k);
    to.setCaption(from.Caption());
    if (copyFontSize) {
        to.setFontSize(from.FontSize());
        to.setFontBold(from.FontBold());
    }
    to.setTag(from.Tag());
    to.setToolTipText(from.ToolTipText());
    from.setToolTipText(QString());
    homeLetter(k).setVisible(true);
    if (Label* number = rowNumber(from.Index()))
        number->setVisible(true);
    from.setCaption(QString());
    to.setBackStyle(1);
    from.setBackStyle(0);
}

void DragMatchScreen::dropHome(Control& source, bool copyFontSize)
{
    Label* tile = tileSource(source);
    if (!tile)
        return;
    // Only a tile standing in a slot has an empty home.
    if (!holdsTile(home(homeIndex(*tile))))
        sendHome(*tile, copyFontSize);
    tile->setForeColor(vbButtonText);
}

int DragMatchScreen::checkSlots()
{
    auto& m = RORozoModule;
    // The score is reset first, so it is 0 while the slots are read.
    m.MatchScore = 0;
    const int n = itemCount();
    int right = 0;
    for (int i = 0; i < n; ++i) {
        Label& s = slot(i);
        // The item the tile stands for, not its caption, which fitting may have cut.
        const int k = homeIndex(s);
        // An empty slot has no valid tag, so its given text is empty and RightSlot fails on the
        // first flag.
        const QString given = k >= 0 ? itemText(m.ShuffledItems, k) : QString();
        if (MatchRules::RightSlot(holdsTile(s) && k >= 0, given, itemText(m.JumbledItems, i))) {
            ++right;
            // A disabled slot can no longer be dragged, and drops into it are refused.
            s.setEnabled(false);
        } else if (holdsTile(s) && k >= 0) {
            sendHome(s, false);
            // The slot's tag is cleared so it no longer names a tile.
            s.setTag(QString());
        }
    }
    m.MatchScore = right;
    return right;
}

void DragMatchScreen::showScore(int right, int n)
{
    if (n <= 0)
        return;
    MsgBox(MatchRules::ScoreMessage(right, n), vbOKOnly, LangString(MatchRules::ScoreTitleId(right, n)));
}
