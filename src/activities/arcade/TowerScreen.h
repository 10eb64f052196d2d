#pragma once
// What the five tower-block windows share: the question area with its alternatives and
// play-safe faces, the refusal by launcher, the tower scene with its crane, and the eight
// timers that place, drop, collapse and celebrate.
#include "activities/ActivityScreen.h"
#include "activities/arcade/TowerQuiz.h"

#include <QString>

// What one tower-block window is: its media, help text and where it goes back to.
struct TowerLayout {
    enum class Media { Text, Picture, Sound, PicSound, Pieces };
    Media media;
    int helpId;
    const char* frontPage;
    const char* editor;         // written back by a refusal from an editor; nullptr: none
    const char* matchScreen;    // closed by Return and by a refusal to the front page
};

class TowerScreen : public ActivityScreen {
public:
    // ---- The scene, back to front -----------------------------------------------------------
    rt::ControlArray<rt::Shape> Shape5{this, "Shape5"};      // the clouds
    rt::Shape Shape13{this, "Shape13"};                      // the sun
    rt::Image Image5{this, "Image5"};                        // the sun's face
    rt::ControlArray<rt::Shape> Shape7{this, "Shape7"};      // buildings and trees
    rt::Shape Shape6{this, "Shape6"};                        // the ground
    rt::ControlArray<rt::Line> Line1{this, "Line1"};         // the crane
    rt::Shape Shape10{this, "Shape10"};                      // the tower's frame
    rt::ControlArray<rt::Label> Label3{this, "Label3"};      // storeys 0..14, 15 on the hook
    rt::Line Line5{this, "Line5"};                           // the cable

    // ---- The question area ------------------------------------------------------------------
    rt::ControlArray<rt::Shape> Shape2{this, "Shape2"};      // selection frames
    rt::ControlArray<rt::Shape> Shape1{this, "Shape1"};      // the boxes
    rt::ControlArray<rt::Label> Label4{this, "Label4"};      // the letters
    rt::ControlArray<rt::Image> Image1{this, "Image1"};      // the faces
    rt::ControlArray<rt::Image> Image2{this, "Image2"};      // the crosses over them
    rt::Label Label5{this, "Label5"};                        // "Question n"
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command1{this, "Command1"};            // Restart
    rt::CommandButton Command4{this, "Command4"};            // Return

    rt::Timer Timer1{this, "Timer1"};   // celebration
    rt::Timer Timer2{this, "Timer2"};   // collapse to the ground
    rt::Timer Timer3{this, "Timer3"};   // collapse to five storeys
    rt::Timer Timer4{this, "Timer4"};   // collapse to ten storeys
    rt::Timer Timer5{this, "Timer5"};   // aftermath
    rt::Timer Timer6{this, "Timer6"};   // lowering a storey
    rt::Timer Timer7{this, "Timer7"};   // dropping a storey
    rt::Timer Timer8{this, "Timer8"};   // raising the cable

    void Form_Load() override;
    void Alternative_Click(int index);
    // The confirm step, run by the answer click, and the next-question step, run by the crane
    // after a placed storey: steps of the game, no buttons.
    void Command3_Click();
    void Command2_Click();
    void Image1_Click(int index);
    void Command5_Click();
    void Command1_Click();
    void Command4_Click();
    void HelpPic_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void Timer5_Timer();
    void Timer6_Timer();
    void Timer7_Timer();
    void Timer8_Timer();

    const TowerQuiz& quiz() const { return quiz_; }
    // The hanging storey and the alternative in a slot, as the window shows them.
    rt::Label& hook() { return Label3(15); }
    rt::Control& alternative(int slot);
    // The face direction of the celebration: "up", "down" or empty.
    const QString& faceDirection() const { return direction_; }

protected:
    // The controls only some windows have.
    struct Parts {
        rt::ControlArray<rt::Label>* texts = nullptr;      // text alternatives
        rt::ControlArray<rt::Image>* pictures = nullptr;   // picture alternatives
        rt::Label* prompt = nullptr;
        rt::Image* promptPicture = nullptr;
        rt::CommandButton* play = nullptr;
        rt::MediaPlayer* player = nullptr;
        rt::Image* rubble = nullptr;
        rt::TextBox* text = nullptr;                       // the text rebuilt so far
    };
    TowerScreen(const char* name, const TowerLayout& layout);
    void design(const Parts& parts);

private:
    using Media = TowerLayout::Media;
    bool pieces() const { return layout_.media == Media::Pieces; }
    QStringList loadAnswers();
    void refuse();
    void writeBackToEditor();
    void showQuestion();
    void showPrompt();
    void fitAlternative(rt::Label& label, const QString& text);
    void fitFrame(int storey);
    void appendPiece(int piece);
    void setFacesEnabled(bool enabled);
    QString windowCaption() const;

    const TowerLayout& layout_;
    Parts parts_;
    TowerQuiz quiz_;
    QStringList pieces_;
    TowerQuiz::Outcome outcome_ = TowerQuiz::Outcome::Ignored;
    rt::OleColor savedFill_ = 0;
    int savedSlot_ = -1;
    int level_ = 0;            // the highest storey standing while the tower collapses
    QString direction_;
    bool borderToggle_ = false;
};
