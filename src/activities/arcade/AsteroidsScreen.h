#pragma once
// The asteroids window of both variants: a ring of 16 target places around a ship that turns
// and shoots by keys, the countdown, the explosions and the lives; the variant's media,
// colours and places come from a table.
#include "activities/arcade/ArcadeScreen.h"
#include "activities/arcade/AsteroidsGame.h"

#include <memory>
#include <optional>

// What differs between the text and the picture asteroids.
struct AsteroidsVariant {
    bool picture;                // the prompt is a picture (Image4) instead of a text (Label2)
    const char* numbersName;     // the number labels of the ring
    rt::OleColor targetColour;   // text of a target not aimed at
    rt::OleColor numberColour;
    int helpId;
    const char* frontPage;
    const char* matchScreen;
    double restartTop, returnTop, helpTop;
};

class AsteroidsScreen : public ArcadeScreen {
public:
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the targets
    rt::ControlArray<rt::Label> numbers;                    // Label6 (Text) or Label2 (Picture)
    rt::ControlArray<rt::Image> Image1{this, "Image1"};     // the ship, one per heading
    rt::ControlArray<rt::Image> Image2{this, "Image2"};     // explosion frames
    rt::ControlArray<rt::Image> Image3{this, "Image3"};     // life icons
    std::optional<rt::Label> Label2;                        // Text: the prompt
    std::optional<rt::Image> Image4;                        // Picture: the prompt
    rt::Label Label3{this, "Label3"};                       // countdown
    rt::Label Label4{this, "Label4"};                       // score
    rt::ControlArray<rt::Label> Label5{this, "Label5"};     // key hints
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};           // Restart
    rt::CommandButton Command1{this, "Command1"};           // Return
    rt::Timer Timer1{this, "Timer1"};                       // frames of a hit target
    rt::Timer Timer2{this, "Timer2"};                       // removes the shot line
    rt::Timer Timer3{this, "Timer3"};                       // frames of a wrong hit
    rt::Timer Timer4{this, "Timer4"};                       // countdown
    rt::Timer Timer5{this, "Timer5"};                       // the ship shot down

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Command1_Click();
    void Command2_Click();
    void HelpPic_Click();

    const AsteroidsGame& game() const { return *game_; }
    bool shotShown() const { return shot_.shown(); }
    // The centre of the ship and of the target on a place.
    static constexpr QPointF kShipCentre{6007.5, 4327.5};
    QPointF targetCentre(int place);

protected:
    AsteroidsScreen(const char* name, const AsteroidsVariant& variant);
    void gameKeyDown(int keyCode, int shift) override;

private:
    void refuse();
    void showPrompt();
    void turnUpdate();
    void aimAt(int place);
    void leave(int place);
    void shoot();
    void lifeLost(int titleId);

    const AsteroidsVariant& v_;
    std::unique_ptr<AsteroidsGame> game_;
    DrawnLine shot_{*this, rt::vbYellow, 2, DrawnLine::Xor};
    DrawnLine returnShot_{*this, rt::vbYellow, 2, DrawnLine::Xor};
    int frame_ = 0;
    int hitPlace_ = 0;
};

class frmAsteroids : public AsteroidsScreen {
    RT_FORM(frmAsteroids)
public:
    frmAsteroids();
};

class frmPicAsteroids : public AsteroidsScreen {
    RT_FORM(frmPicAsteroids)
public:
    frmPicAsteroids();
};
