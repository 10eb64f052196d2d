#pragma once
// The invaders window of both variants: a prompt falls towards three life lines, the pupil
// shoots it with the mouse on its answer; the variant's media and places come from a table.
#include "activities/arcade/ArcadeScreen.h"
#include "activities/arcade/InvadersGame.h"

#include <QStringList>

#include <memory>
#include <optional>

// What differs between the text and the picture invaders.
struct InvadersVariant {
    bool picture;                 // the prompt is a picture (Image1) instead of a text (Label2)
    int nameId;                   // caption name
    int fallFactor;               // K of the fall
    double lineReach;             // the prompt's bottom meets the line this far below it
    double startTop;              // top of a new prompt
    double firstLeft;             // left of the first prompt
    double nextLeftBase;          // left of a later prompt: this + Int(5000 x Rnd)
    double lostLifeTop;           // top after a lost life (left 2000 + Int(5000 x Rnd))
    double promptWidth, promptHeight;
    int helpId;
    const char* frontPage;
    const char* matchScreen;
};

class InvadersScreen : public ArcadeScreen {
public:
    rt::ControlArray<rt::Line> Line2{this, "Line2"};        // dividers of the answer area
    rt::ControlArray<rt::Line> Line1{this, "Line1"};        // the life lines
    rt::ControlArray<rt::Label> Label4{this, "Label4"};     // numbers of the answers
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the answers
    rt::Label Label2{this, "Label2"};                       // Text: the prompt; Picture: score caption
    std::optional<rt::Label> Label9;                        // Text: the score caption
    std::optional<rt::Image> Image1;                        // Picture: the prompt
    rt::Label Label3{this, "Label3"};                       // the score
    rt::Label Label5{this, "Label5"};                       // "Total Possible :"
    rt::Label Label6{this, "Label6"};                       // the total possible
    rt::Label Label8{this, "Label8"};                       // "Difficulty"
    rt::Label Label7{this, "Label7"};                       // the difficulty
    rt::CommandButton Command1{this, "Command1"};           // "<"
    rt::CommandButton Command3{this, "Command3"};           // ">"
    rt::CommandButton Command2{this, "Command2"};           // Start
    rt::CommandButton Command5{this, "Command5"};           // Restart
    rt::CommandButton Command6{this, "Command6"};           // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void HelpPic_Click();
    void Timer1_Timer();
    void Label1_MouseDown(int index, int button);
    void Label1_MouseUp(int index, int button);

    // The score caption label of the variant (Label9 or Label2) and the falling prompt.
    rt::Label& scoreCaption() { return v_.picture ? Label2 : *Label9; }
    rt::Control& prompt() { return v_.picture ? static_cast<rt::Control&>(*Image1) : Label2; }
    const InvadersGame& game() const { return *game_; }
    // The answer shown in slot i.
    const QString& answerIn(int slot) const { return answers_.at(slot); }

protected:
    InvadersScreen(const char* name, const InvadersVariant& variant);

private:
    void showPrompt(double left, double top);
    void showDifficulty();
    void showScore();

    const InvadersVariant& v_;
    std::unique_ptr<InvadersGame> game_;
    QStringList answers_;
    std::unique_ptr<Sprite> fall_;
    DrawnLine shot_{*this, rt::vbYellow, 2, DrawnLine::Copy};
};

class frmTextInvaders : public InvadersScreen {
    RT_FORM(frmTextInvaders)
public:
    frmTextInvaders();
};

class frmPicInvaders : public InvadersScreen {
    RT_FORM(frmPicInvaders)
public:
    frmPicInvaders();
};
