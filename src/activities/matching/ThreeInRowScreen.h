#pragma once
// What the four three-in-a-row screens share: the grid and the list (or pictures) laid out from
// a screen's layout table, the load, the picks and claims as the game's rules say, the turn
// highlight and the scores, Restart, Return and Help.
#include "activities/ActivityScreen.h"
#include "activities/matching/ThreeInRow.h"

#include <array>
#include <memory>
#include <vector>

// What one three-in-a-row screen is: its media, help, colours and where everything stands.
struct ThreeInRowLayout {
    struct Spot {
        double left, top;
    };
    // One column of the list: its entries first..last from the top down.
    struct ListColumn {
        int first, last;
        double numberLeft;
    };
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
    rt::OleColor background;
    const char* frontPage;
    const char* matchScreen;                 // closed by Return; nullptr: none

    // The grid: square size, column lefts and row tops, and the colours of a square.
    double squareWidth, squareHeight;
    std::array<double, 4> lefts, tops;
    rt::OleColor squareBack, chosenBack, chosenFore;
    // A claimed square: the symbol's size and boldness, its back and fore colours.
    double claimedSize;
    bool claimedBold;
    rt::OleColor claimedBack, claimedFore;
    // The squares' letters (text and picture screens): their place against the square.
    bool letters = false;
    Spot letterOffset{};
    // The pictures inset in the squares (picture screen).
    double pictureInset = 0;

    // The list (text, picture and sound screens): its columns, the first row's top, the
    // entries' place right of their numbers and width, and the row bands.
    std::vector<ListColumn> columns;
    double listTop = 0;
    double entryOffset = 0, entryWidth = 0;
    double bandWidth = 0;
    // The pictures of Pic-Sound, by place.
    std::array<Spot, 16> pictures{};

    Spot symbolX, symbolO;
    rt::OleColor highlightBack, symbolFore;
    Spot scorePanel;
    Spot restart, back, help, flip{};
    double buttonWidth = 1095, buttonHeight = 495;
};

class ThreeInRowScreen : public ActivityScreen {
public:
    // The grid squares (the picture screen: the frames round its pictures).
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    // The list entries (Pic-Sound: the letters of the pictures).
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    // The symbols "X" and "O", their headers on the panel and the scores.
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label5{this, "Label5"};
    rt::Label Label6{this, "Label6"};                       // the panel behind the scores
    rt::ControlArray<rt::Label> Label7{this, "Label7"};     // the list's numbers
    rt::ControlArray<rt::Label> Label8{this, "Label8"};     // the squares' letters
    rt::ControlArray<rt::Shape> Shape1{this, "Shape1"};     // the list's row bands
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};

    void Form_Load() override;
    void Label1_Click(int index);
    void Label2_Click(int index);
    // The picture screen's squares and the Pic-Sound pictures.
    void Image1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void HelpPic_Click();

    const ThreeInRow& game() const { return *game_; }
    // Pic-Sound: entry j the item whose picture stands at place j (-1 beyond the pairs).
    const std::array<int, 17>& pictureOrder() const { return order_; }

protected:
    // The controls only some screens have: the pictures, the clip player and Flip.
    struct Parts {
        rt::ControlArray<rt::Image>* pictures = nullptr;
        rt::MediaPlayer* player = nullptr;
        rt::CommandButton* flip = nullptr;
    };
    ThreeInRowScreen(const char* name, const ThreeInRowLayout& layout);
    // Lays out the screen; the screen's constructor calls it once its own controls exist.
    void design(const Parts& parts);
    // Flip (text screen): the other side of the pairs goes into the grid.
    void flipSides();

private:
    using Media = ThreeInRowLayout::Media;
    bool isSound() const { return layout_.media == Media::Sound || layout_.media == Media::PicSound; }
    bool hasList() const { return layout_.media != Media::PicSound; }
    void designGrid();
    void designList();
    void designPictures();
    void designScores();
    void fitEntry(int i, const QString& text);

    void squareClicked(int index);
    void itemClicked(int index);
    void show(const ThreeInRow::Move& m, bool onSquare, int index);
    void paintSquare(int i, bool chosen);
    void paintItem(int i, bool chosen);
    void claim(int square, int player);
    void useUp(int item);
    void highlight(int player);

    const ThreeInRowLayout& layout_;
    Parts parts_;
    std::unique_ptr<ThreeInRow> game_;
    std::array<int, 17> order_{};
};
