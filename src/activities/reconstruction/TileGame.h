#pragma once
// Sliding tiles: the Mix & Gap text cut into nearly equal parts on the tiles of a square grid,
// moved one at a time into the empty square until they stand in reading order; the three
// windows differ only by their row of the size table.
#include "activities/ActivityScreen.h"

#include <span>

class TileGame : public ActivityScreen {
public:
    // One window's constants: places and sizes in twips.
    struct Size {
        int n;                        // the grid is n x n
        int nameId;                   // activity name in the caption
        int helpId;
        double tileWidth, tileHeight;
        std::vector<double> lefts;    // column left edges
        std::vector<double> tops;     // row top edges
        double hint[4];               // Label2: left, top, width, height
        double instructions[4];       // Label3
        double hintSize, instructionSize;
        // The exercise state's arrays of this size, parts and dealt squares at 1..P.
        std::span<QString> (*parts)();
        std::span<QString> (*shuffled)();
        int partCount() const { return n * n - 1; }
    };
    static const Size k3x3, k4x4, k5x5;

    rt::ControlArray<rt::Label> Label1{this, "Label1"};   // squares; 0 the bottom-right one
    rt::Label Label2{this, "Label2"};                     // "leave this square blank" hint
    rt::Label Label3{this, "Label3"};                     // instructions
    rt::ControlArray<rt::Label> Label4{this, "Label4"};   // the numbers 1..P+1
    rt::CommandButton Command2{this, "Command2"};         // Check
    rt::CommandButton Command4{this, "Command4"};         // Restart
    rt::CommandButton Command3{this, "Command3"};         // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Label1_MouseDown(int index);
    void Label1_DragDrop(int index, rt::Control& Source);
    void Label2_DragDrop(rt::Control& Source);
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void HelpPic_Click();

    // Words 1..W (at words[0..W-1]) dealt in text order into `parts` parts of W / parts words,
    // the first W mod parts parts with one more; every word follows one blank.
    static QStringList split(const QStringList& words, int parts);
    // True while square i holds a tile.
    bool holdsTile(int i) { return Label1(i).BorderStyle() == 1; }

protected:
    TileGame(const char* name, const Size& size);

private:
    const Size& size_;
    int dragSource_ = 0;
};
