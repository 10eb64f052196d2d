#pragma once
// What the four match screens share beyond every activity's window: the pairs of the
// exercise, the single-line label fitting and the instructions line. DragMatchScreen adds the
// tile model of the two drag screens.
#include "activities/ActivityScreen.h"
#include "runtime/Variant.h"

#include <QVector>

#include <vector>

class MatchScreen : public ActivityScreen {
public:
    using ActivityScreen::ActivityScreen;

protected:
    // The number of pairs, ItemCount within 0..16.
    static int itemCount();
    // The text of an entry of a match array ("" beyond its end).
    static QString itemText(const QVector<rt::Variant>& items, int i);

    // Gives a label `width` x `height` at its place and shows its text there, bold, broken at
    // blanks, at the largest size from `start` points down at which it shows whole (cut with
    // "…" below 6 points).
    static void fitItem(rt::Label& label, double width, double height, double start);
    // fitItem for the labels of one list, which then stand at one size: the largest at which
    // every one of them shows whole (or the smallest any of them reaches).
    static void fitItems(const std::vector<rt::Label*>& labels, double width, double height, double start);
    // An item's box on the drag screens: two lines of 8 points, a pixel clear of the next row.
    static constexpr double kItemHeight = 345;
    // The instructions whole in a band of the window no control stands in: from `left` over
    // `width`, from `top` (where a short one stands) down to `bottom`, rising towards `highest`
    // for the lines a long one needs; broken at blanks, at the label's own size where they fit,
    // smaller only where even the band does not hold them. Where the band holds them only under 8
    // points and the screen has room below it, down to `lowest`, the band reaches down into it as
    // far as their lines at 8 points need (the caller moves what stands there down by as much).
    // The label ends a pixel below its last line. Returns where that line ends.
    struct Band {
        double left, width, top, bottom, highest;
        double lowest = 0;
    };
    static double showInstructions(rt::Label& label, const QString& text, const Band& band);
};

// The panel of the sound match screens: dark enough for the white instructions and home letters
// on it, small and smoothed as they are drawn, at 5:1 and more.
inline constexpr rt::OleColor kSoundPanel = 0xD06060;

class DragMatchScreen : public MatchScreen {
public:
    using MatchScreen::MatchScreen;

    void Label2_MouseDown(int index) { startTileDrag(slot(index)); }
    void Label3_MouseDown(int index) { startTileDrag(home(index)); }

protected:
    // The slot of row i (Label2), the home place and home letter of tile k (Label3, Label6)
    // and, where the screen has them, the row numbers (Label5).
    virtual rt::Label& slot(int i) = 0;
    virtual rt::Label& home(int k) = 0;
    virtual rt::Label& homeLetter(int k) = 0;
    virtual rt::Label* rowNumber(int i) { return nullptr; }

    static bool holdsTile(const rt::Label& l) { return l.BackStyle() == 1; }

    // Where a row's slot, letter and tile stand; whether a tile dropped on a home place
    // keeps its font size.
    struct TileRow {
        double slotLeft, slotWidth, slotHeight;
        double letterLeft;
        double tileLeft, tileWidth;
        bool homeDropCopiesFontSize;
    };
    // Row i at top: the slot, the letter "a." .. "p." and the tile numbered i + 1.
    void layoutTileRow(int i, double top, const TileRow& row);

    // MouseDown on a slot or home place: a tile turns red and is dragged.
    void startTileDrag(rt::Label& l);
    // A drop that puts the dragged tile into slot i when that slot is empty.
    void dropIntoSlot(rt::Control& source, int i);
    // A drop that sends the dragged tile home when it stands in a slot.
    void dropHome(rt::Control& source, bool copyFontSize);
    // Check: locks right slots, sends wrong tiles home, sets MatchScore; returns it. Tile k is
    // ShuffledItems(k), and a slot is right when that item's text is the row's JumbledItems
    // entry, however its caption was fitted.
    int checkSlots();
    // The score message; nothing when there are no items.
    static void showScore(int right, int n);

private:
    rt::Label* tileSource(rt::Control& source);
    void sendHome(rt::Label& from, bool copyFontSize);
};
