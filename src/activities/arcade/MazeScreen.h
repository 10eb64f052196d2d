#pragma once
// The maze window of both variants: the yellow box steered by keys through walls read with
// the colour probe, two monsters chasing it, four answer boxes, the clock and the lives; the
// variant's media come from a table.
#include "activities/arcade/ArcadeScreen.h"
#include "activities/arcade/MazeGame.h"

#include <memory>
#include <optional>

// What differs between the text and the picture maze.
struct MazeVariant {
    bool picture;              // the prompt is a picture (Image2) on the yellow box
    int helpId;
    const char* frontPage;
    const char* matchScreen;   // unloaded on Return
    bool refusalUnloadsMatchScreen;
};

class MazeScreen : public ArcadeScreen {
public:
    // Back to front: walls, answer boxes, monsters, the yellow box (and its picture), then the
    // labels and icons that lie over the wall blocks.
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the walls
    rt::ControlArray<rt::Label> Label3{this, "Label3"};     // the answer boxes
    rt::ControlArray<rt::Image> Monster1{this, "Monster1"};
    rt::Label Label1{this, "Label1"};                       // the yellow box
    std::optional<rt::Image> Image2;                        // Picture: the prompt on the box
    rt::Label Label5{this, "Label5"};                       // score
    rt::Label Label4{this, "Label4"};                       // seconds left
    rt::ControlArray<rt::Label> Label6{this, "Label6"};     // key hints
    rt::ControlArray<rt::Image> Image1{this, "Image1"};     // life icons
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};           // Restart
    rt::CommandButton Command1{this, "Command1"};           // Return
    rt::Timer Timer1{this, "Timer1"};                       // monsters
    rt::Timer Timer2{this, "Timer2"};                       // clock
    rt::Timer Timer3{this, "Timer3"};                       // flash after a lost life

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Command1_Click();
    void Command2_Click();
    void HelpPic_Click();

    const MazeGame& game() const { return *game_; }
    // The text an answer box stands for, whatever its caption shows.
    const QString& boxText(int b) const { return boxTexts_.at(b); }

    static constexpr double kStartLeft = 5040, kStartTop = 3720;

protected:
    MazeScreen(const char* name, const MazeVariant& variant);
    void gameKeyDown(int keyCode, int shift) override;

private:
    void refuse();
    void fillBoxes();
    void showPrompt();
    void fitBoxes();
    void answerTest();
    void loseLife();
    void moveMonster(int which);

    const MazeVariant& v_;
    std::unique_ptr<MazeGame> game_;
    std::array<QString, 4> boxTexts_;
    Sprite box_{Label1};
};

class frmTextPacMan : public MazeScreen {
    RT_FORM(frmTextPacMan)
public:
    frmTextPacMan();
};

class frmPicPacMan : public MazeScreen {
    RT_FORM(frmPicPacMan)
public:
    frmPicPacMan();
};
