#pragma once
// What the four match screens share: the fixed window, the single-line label fitting, the
// restart, Help and Return (captioned "Close" for a single-game file in the player), and
// media that may fail to open. DragMatchScreen adds the tile model of the two drag screens.
#include "runtime/Form.h"
#include "runtime/Variant.h"

#include <QVector>

class MatchScreen : public rt::Form {
public:
    MatchScreen(const char* name, rt::OleColor background);

protected:
    // The number of pairs, ItemCount within 0..16.
    static int itemCount();
    // The text of an entry of a match array ("" beyond its end).
    static QString itemText(const QVector<rt::Variant>& items, int i);
    // True in the player while a single-game file runs.
    static bool singleGame();
    // String 106 "Return", or 268 "Close" for a single-game file in the player.
    static QString returnCaption();

    // Fits a label's text on one line: from `start` points, bold, one point smaller while
    // wider than `limit`; then `width` x `height` at its place.
    static void fitSingleLine(rt::Label& label, double width, double limit, double start, double height);
    // Gives a player a clip; a clip that cannot be opened leaves it silent.
    static void playClip(rt::MediaPlayer& player, const QString& path);
    // A picture that cannot be opened leaves the image empty.
    static void showPicture(rt::Image& image, const QString& path);
    // A filled shape without border at its place.
    static void paintPanel(rt::Shape& shape, double left, double top, double width, double height,
                           rt::OleColor colour);
    // The help picture: the design picture and tooltip of every HelpPic.
    static void designHelpPic(rt::Image& helpPic, double left, double top);

    // Help: stops the clip (when the screen has one) and shows the help text.
    void showHelp(int helpId, rt::MediaPlayer* player);
    // Restart: draws ShuffledItems again when asked, then a fresh screen is loaded and shown.
    void restartScreen(bool drawShuffle);
    // Return: shows the front page and unloads the screen; for a single-game file in the
    // player it unloads the screen and the front page instead, which ends the player.
    void returnToFront(const char* frontPage, rt::MediaPlayer* player);
};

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

    static bool holdsTile(rt::Label& l) { return l.BackStyle() == 1; }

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
    // Check: locks right slots, sends wrong tiles home, sets MatchScore; returns it.
    int checkSlots();
    // The score message; nothing when there are no items.
    static void showScore(int right, int n);

private:
    rt::Label* tileSource(rt::Control& source);
    void sendHome(rt::Label& from, bool copyFontSize);
};
