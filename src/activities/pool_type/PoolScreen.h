#pragma once
// What the four pool screens share: the table with its balls, pockets and strength bar, the
// questions and their six answers, the countdown, the next question, the score, Help, Restart
// and Return; the balls' physics runs in the PoolTable the screen owns.
#include "activities/TimedActivity.h"
#include "activities/pool_type/PoolQuiz.h"
#include "activities/pool_type/PoolTable.h"

#include <memory>
#include <optional>

// What one pool screen is: how it asks and answers, its help, where Return goes and where its
// buttons stand.
struct PoolVariant {
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
    const char* frontPage;
    const char* refusalCloses;   // the match screen a refusal closes, or null
    double buttonTop;            // Return and Restart
    double restartLeft;
    double helpTop;
};

class PoolScreen : public TimedActivity {
public:
    // The table, back to front.
    rt::Shape Shape1{this, "Shape1"};                         // wooden frame
    rt::ControlArray<rt::Shape> Shape2{this, "Shape2"};       // cushions, cloth
    rt::ControlArray<rt::Shape> Shape3{this, "Shape3"};       // pockets and their rings, by slot
    rt::Shape Shape6{this, "Shape6"};                         // the red ball dropping
    rt::Shape Shape7{this, "Shape7"};                         // the white ball dropping
    rt::Shape Shape4{this, "Shape4"};                         // red ball
    rt::Image Image2{this, "Image2"};                         // white ball
    rt::Image Image1{this, "Image1"};                         // aim ball
    rt::ControlArray<rt::Label> Label7{this, "Label7"};       // pocket numbers
    // The countdown, the score and the strength bar with its buttons.
    rt::Label Label4{this, "Label4"};
    rt::Label Label5{this, "Label5"};
    rt::Label Label6{this, "Label6"};
    rt::Label Label1{this, "Label1"};
    rt::ControlArray<rt::Shape> Shape5{this, "Shape5"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command4{this, "Command4"};
    rt::Image HelpPic{this, "HelpPic"};
    // White ball, red ball, red drop, white drop, countdown, next question.
    rt::Timer Timer1{this, "Timer1"};
    rt::Timer Timer2{this, "Timer2"};
    rt::Timer Timer3{this, "Timer3"};
    rt::Timer Timer4{this, "Timer4"};
    rt::Timer Timer5{this, "Timer5"};
    rt::Timer Timer6{this, "Timer6"};

    void Form_Load() override;
    void answerClick(int slot);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void HelpPic_Click();
    void Image2_Click();
    void Timer5_Timer();
    void Timer6_Timer();

    const PoolTable& table() const { return *table_; }
    PoolTable& table() { return *table_; }
    int score() const { return score_; }
    int secondsLeft() const { return secondsLeft_; }
    int orderPosition() const { return position_; }
    // The item on show.
    int item() const { return quiz_->itemAt(position_); }
    const PoolQuiz& quiz() const { return *quiz_; }
    // Moves the balls, the aim ball and the drop balls to where the table has them and runs
    // the ball timers it has running.
    void showTable();

protected:
    // The controls one variant has and another not.
    struct Parts {
        rt::ControlArray<rt::Label>* answers = nullptr;          // Label2, not Pic-Sound
        rt::ControlArray<rt::Image>* answerPictures = nullptr;   // Image3, Pic-Sound
        rt::Label* questionText = nullptr;                       // Label3, Text
        rt::Image* questionPicture = nullptr;                    // Image3, Picture
        rt::CommandButton* play = nullptr;                       // Command5, Sound and Pic-Sound
        rt::MediaPlayer* player = nullptr;
    };
    PoolScreen(const char* name, const PoolVariant& variant);
    // Lays out the screen; the screen's constructor calls it once its own controls exist.
    void design(const Parts& parts);

private:
    bool picSound() const { return variant_.media == PoolVariant::Media::PicSound; }
    rt::Control& answerControl(int slot) const;
    rt::Control& questionControl() const;
    QStringList answersOfItems() const;
    void refuse();
    void showQuestion();
    void resetAnswers();
    void showScore();
    void endQuestion();
    void ballStopped(PoolTable::Ball ball);
    void redPotted(int slot);
    void whiteDropEnded();
    void designTable();
    void designPanel();

    const PoolVariant& variant_;
    Parts parts_;
    std::unique_ptr<PoolTable> table_;
    std::optional<PoolQuiz> quiz_;
    QStringList questions_;
    int position_ = 0;
    int score_ = 0;
    int secondsLeft_ = 30;
};
