#pragma once
// What the four football question windows share: the item asked from the cycle, twelve numbered
// alternatives, the answer clock, the ball handed over on a wrong answer or a time-out, the right
// answer that brings the board back, the wait for the prompt clip, Help and Restart.
#include "activities/arcade/ArcadeScreen.h"

#include <QStringList>

// What one question window is: how it prompts, what its alternatives are and its help.
struct TackleVariant {
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
};

class TackleScreen : public ArcadeScreen {
public:
    // The alternatives (text windows) or the frames around them (Pic-Sound), and their numbers.
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    // The prompt text (text window) or the white frame behind the prompt picture or Play.
    rt::Label Label1{this, "Label1"};
    rt::Image bigblue{this, "bigblue"};
    rt::Image bigred{this, "bigred"};
    rt::Image bigball{this, "bigball"};
    // The answer clock: its face, centre dot and hand.
    rt::Shape Shape1{this, "Shape1"};
    rt::Shape Shape2{this, "Shape2"};
    rt::Line Line1{this, "Line1"};
    rt::Label Label11{this, "Label11"};   // the match clock of a timed game
    rt::Label Label12{this, "Label12"};
    rt::Label Label13{this, "Label13"};
    rt::CommandButton Command1{this, "Command1"};   // Restart
    rt::Image HelpPic{this, "HelpPic"};
    rt::Timer Timer1{this, "Timer1"};   // the answer clock
    rt::Timer Timer2{this, "Timer2"};   // the wait for the prompt clip

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Label2_Click(int index) { answer(index); }
    void Label3_Click(int index) { answer(index); }
    void Command1_Click();
    void Command2_Click();
    void HelpPic_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // The question as the tests read it.
    int tackleItem() const { return item_; }
    int rightSlot() const { return rightSlot_; }
    int slotCount() const { return int(choices_.size()); }
    const QStringList& choices() const { return choices_; }
    int tackleStep() const { return step_; }

protected:
    // The controls one window has and the others not.
    struct Parts {
        rt::Image* prompt = nullptr;                       // picture window: the prompt picture
        rt::ControlArray<rt::Image>* pictures = nullptr;  // Pic-Sound: the alternative pictures
        rt::CommandButton* play = nullptr;                 // sound windows: Play
        rt::MediaPlayer* player = nullptr;
    };
    TackleScreen(const char* name, const TackleVariant& variant);
    // Lays out the window; the window's constructor calls it once its own controls exist.
    void design(const Parts& parts);
    void answer(int slot);

private:
    bool sound() const { return parts_.player != nullptr; }
    bool picSound() const { return variant_.media == TackleVariant::Media::PicSound; }
    QString answerOf(int item) const;
    QString promptClip() const;
    void designSlot(int i);
    void showChoices();
    void fitTexts();
    void enableAnswers(bool on);
    void handOver();
    void resetHand();
    void playPrompt();
    void stopClip();
    void restartGame();

    const TackleVariant& variant_;
    Parts parts_;
    int items_ = 0;
    int item_ = -1;
    int rightSlot_ = -1;
    QStringList choices_;
    int step_ = 0;
    int clipWait_ = 2000;
};
