#pragma once
// Next Letter: the Mix & Gap text with letters hidden, rebuilt from the start one letter at a
// time by key or by the on-screen alphabet; the two windows differ by the table of their variant.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/NextLetter.h"

// What one Next Letter window hides and shows.
struct LetterVariant {
    int nameId;              // the window's name in the caption
    const char* hidden;      // the upper-case letters hidden, in either case
    bool mIsLetter;          // after M turns on the player's rewind, M goes on as a letter
    rt::OleColor panel;      // back colour of the panel behind the text
    int helpId;
};

class NextLetterScreen : public ActivityScreen {
public:
    enum class Kind { AllLetters, Vowels };
    static const LetterVariant& variant(Kind kind);

    NextLetterScreen(const char* name, Kind kind);

    rt::Shape Shape4{this, "Shape4"};                       // panel behind the text
    rt::Label Label1{this, "Label1"};                       // the text as shown
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the alphabet, 0 = "A" .. 25 = "Z"
    rt::Label Label4{this, "Label4"};                       // score
    rt::Label Label5{this, "Label5"};                       // Restart
    rt::Label Label3{this, "Label3"};                       // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Label2_Click(int index);
    void Label5_Click();
    void Label3_Click();
    void HelpPic_Click();

    // The point size of the text by the length of the text shown.
    static double textSize(int length);

private:
    // A key of the window's own: a letter it hides, Space, or M where M works the player.
    bool acts(int keyCode) const;
    void tryLetter(QChar letter);
    void showScore();

    const LetterVariant& variant_;
    NextLetter game_;
};
