#pragma once
// The football board: the pitch with both teams, the game's settings, passes and shots, the
// ball's flight, goals and kick-offs, the match clock and the final whistle, opening a question
// window after every move that leaves the ball with a player.
#include "activities/arcade/ArcadeScreen.h"
#include "activities/arcade/FootballRules.h"

class frmSoccer : public ArcadeScreen {
    RT_FORM(frmSoccer)
public:
    frmSoccer();

    // The pitch's lines and its circle and spots: drawing only.
    rt::ControlArray<rt::Line> Line1{this, "Line1"};
    rt::Shape Shape1{this, "Shape1"};
    rt::Shape Shape2{this, "Shape2"};
    rt::Shape Shape3{this, "Shape3"};
    rt::Shape Shape4{this, "Shape4"};
    // The left goal (blue's own, which red attacks) and the right goal.
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    // The players by number: blue and red, and the same figures mirrored.
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::ControlArray<rt::Image> Image2{this, "Image2"};
    rt::ControlArray<rt::Image> Image4{this, "Image4"};
    rt::ControlArray<rt::Image> Image5{this, "Image5"};
    rt::Image Image3{this, "Image3"};   // the ball
    // The score box with blue's count, ":" and red's count.
    rt::Label Label10{this, "Label10"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label5{this, "Label5"};
    // The settings: first-to row, minutes row, difficulty row.
    rt::OptionButton Option1{this, "Option1"};
    rt::Label Label8{this, "Label8"};
    rt::CommandButton Command3{this, "Command3"};
    rt::Label Label6{this, "Label6"};
    rt::CommandButton Command4{this, "Command4"};
    rt::OptionButton Option2{this, "Option2"};
    rt::Label Label9{this, "Label9"};
    rt::CommandButton Command5{this, "Command5"};
    rt::Label Label7{this, "Label7"};
    rt::CommandButton Command6{this, "Command6"};
    rt::Label Label12{this, "Label12"};
    rt::CommandButton Command8{this, "Command8"};
    rt::Label Label13{this, "Label13"};
    rt::CommandButton Command9{this, "Command9"};
    rt::CommandButton Command2{this, "Command2"};   // Start
    rt::Label Label11{this, "Label11"};             // the match clock
    rt::CommandButton Command1{this, "Command1"};   // Restart
    rt::CommandButton Command7{this, "Command7"};   // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::Timer Timer1{this, "Timer1"};   // ball flight
    rt::Timer Timer2{this, "Timer2"};   // goal kick after a wide shot
    rt::Timer Timer3{this, "Timer3"};   // goal celebration
    rt::Timer Timer4{this, "Timer4"};   // players face the ball
    rt::Timer Timer5{this, "Timer5"};   // match clock
    rt::Timer Timer6{this, "Timer6"};   // end of a timed game
    rt::Timer Timer7{this, "Timer7"};   // opens the question window

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Option1_Click();
    void Option2_Click();
    void Command3_Click() { stepGoals(-1); }
    void Command4_Click() { stepGoals(1); }
    void Command5_Click() { stepMinutes(-1); }
    void Command6_Click() { stepMinutes(1); }
    void Command8_Click() { stepLevel(-1); }
    void Command9_Click() { stepLevel(1); }
    void Command2_Click();
    void Command1_Click();
    void Command7_Click();
    void HelpPic_Click();
    void Image1_Click(int index) { passTo(football::Team::Blue, index); }
    void Image4_Click(int index) { passTo(football::Team::Blue, index); }
    void Image2_Click(int index) { passTo(football::Team::Red, index); }
    void Image5_Click(int index) { passTo(football::Team::Red, index); }
    void Label1_Click() { shootAt(football::Team::Red); }
    void Label2_Click() { shootAt(football::Team::Blue); }
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();
    void Timer7_Timer();

    // The board's state as the game and its tests read it.
    int goalTarget() const { return goalTarget_; }
    int clockLeft() const { return clockLeft_; }
    int blueGoals() const { return blueGoals_; }
    int redGoals() const { return redGoals_; }
    bool kickOffPending() const { return kickOffPending_; }
    bool timeIsUp() const { return timeIsUp_; }
    int finalTicks() const { return finalTicks_; }

    // The four question windows by name.
    static const char* const kQuestionWindows[4];

private:
    void designPitch();
    void designPlayers();
    void designSettings();
    void layoutRows();
    void showStart();
    void highlightRow(bool firstTo);
    void stepGoals(int delta);
    void stepMinutes(int delta);
    void stepLevel(int delta);
    void enablePlay(bool on);
    void putBall(football::Spot at);
    football::Spot ballPlace() { return {Image3.Left(), Image3.Top()}; }
    bool busy() const;
    void passTo(football::Team team, int number);
    void shootAt(football::Team goalOf);
    void fly(const football::Kick& kick);
    void questionFollows();
    void jump(football::Team team, int tick, bool whicheverShows);
    static void closeQuestions();
    void restart();

    int goalTarget_ = 5;
    int clockLeft_ = 5;
    int blueGoals_ = 0, redGoals_ = 0;
    bool kickOffPending_ = true;
    bool timeIsUp_ = false;
    int goalTicks_ = 0;
    int finalTicks_ = 0;
    football::BallFlight flight_;
};
