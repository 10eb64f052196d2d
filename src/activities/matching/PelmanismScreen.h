#pragma once
// What the eight pelmanism screens share: the two card grids laid out from a screen's layout
// table, the load, the cards turned up and down as the game's rules say, the counters of one
// player or the score panel of two, Restart, Return and Help.
#include "activities/ActivityScreen.h"
#include "activities/matching/CardFit.h"
#include "activities/matching/Pelmanism.h"
#include "runtime/Variant.h"

#include <array>
#include <memory>
#include <vector>

// One row of a card grid: the indexes first..last from left to right.
struct CardRow {
    int first, last;
    double top;
    std::vector<double> lefts;
};

// A card grid: its card size and its rows from the top down (the order its cards are
// lettered or numbered in); pictures, where the grid has them, sit inset in their frames.
struct CardGrid {
    double width, height;
    std::vector<CardRow> rows;
    double pictureInset = 0, pictureWidth = 0, pictureHeight = 0;
};

struct Spot {
    double left, top;
};

// What one pelmanism screen is: its media, players, help, colours and where everything stands.
struct PelmanismLayout {
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int players;
    int helpId;
    rt::OleColor background;
    const char* frontPage;
    const char* matchScreen;                 // closed by Return; nullptr: none
    CardGrid top, bottom;
    bool divider;
    double dividerX1, dividerY1, dividerX2, dividerY2;
    rt::OleColor dividerColour;
    const cardfit::CardFitting* fitting;     // the text faces; nullptr: none
    // One player: the attempts heading and count, the pairs matched and remaining headings.
    Spot attemptsHeading{}, attemptsCount{}, matchedHeading{}, remainingHeading{};
    // Two players: the symbols "X" and "O", and the colour of X's pairs.
    Spot symbolX{}, symbolO{};
    rt::OleColor colourX = 0;
    Spot restart, back, help;
    double buttonWidth = 1095, buttonHeight = 495;
};

class PelmanismScreen : public ActivityScreen {
public:
    // Top card backs (lettered; Pic-Sound: numbered sound cards) and bottom card backs
    // (numbered; Pic-Sound: lettered picture frames).
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    // One player: the pairs headings Label3, their counts Label4, the attempts heading and
    // count Label5. Two players: the symbols Label3, the headers Label4, the scores Label5.
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label5{this, "Label5"};
    rt::Line Line1{this, "Line1"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};

    void Form_Load() override;
    // A click on a top card (its back, its face, or the picture of a picture screen's top
    // card) and on a bottom card (its back or face, or the picture of a Pic-Sound card).
    void Label1_Click(int index) { topCardClicked(index, false); }
    void Label2_Click(int index) { bottomCardClicked(index); }
    void Image1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void HelpPic_Click();

    const Pelmanism& game() const { return *game_; }
    // The number of pairs on the board; for Pic-Sound the picture order, entry j the item
    // shown on bottom card j (-1 beyond the pairs).
    int pairs() const { return game_ ? game_->pairs() : 0; }
    const std::array<int, 17>& pictureOrder() const { return order_; }

protected:
    // The controls a screen names differently: the text faces of each grid, the pictures
    // (top grid on picture screens, bottom grid on Pic-Sound), the clip player of the sound
    // screens and the black panel behind the two players' scores.
    struct Parts {
        rt::ControlArray<rt::Label>* topFaces = nullptr;
        rt::ControlArray<rt::Label>* bottomFaces = nullptr;
        rt::ControlArray<rt::Image>* pictures = nullptr;
        rt::MediaPlayer* player = nullptr;
        rt::Label* scorePanel = nullptr;
    };
    PelmanismScreen(const char* name, const PelmanismLayout& layout);
    // Lays out the screen; the screen's constructor calls it once its own controls exist.
    void design(const Parts& parts);

private:
    using Grid = Pelmanism::Grid;
    struct Card {
        rt::Label& back;
        rt::Label* face;
        rt::Image* picture;
    };
    bool isSound() const;
    Card card(Grid grid, int i);
    void designGrid(Grid grid, rt::ControlArray<rt::Label>& backs, rt::ControlArray<rt::Label>* faces,
                    rt::ControlArray<rt::Image>* pictures);
    void designOnePlayer();
    void designTwoPlayers();
    void loadFaces(Grid grid, const QVector<rt::Variant>& items, int n);
    void showCounters();
    void highlight(int player);
    rt::OleColor backColour(Grid grid) const;

    void topCardClicked(int index, bool onPicture);
    void bottomCardClicked(int index);
    void play(Grid grid, int index, bool onPicture);
    void turnUp(Grid grid, int i);
    void turnDown(Grid grid, int i);
    void lock(Grid grid, int i, rt::OleColor colour);

    const PelmanismLayout& layout_;
    Parts parts_;
    std::unique_ptr<Pelmanism> game_;
    std::array<int, 17> order_{};
    std::array<rt::OleColor, 2> colours_{};
};
