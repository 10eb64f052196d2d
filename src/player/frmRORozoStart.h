#pragma once
// The player's start-up object and start page: start-up defaults, display check, last
// folder, file-type registration and the exercise named on the command line; otherwise the
// seven exercise types, each through its Open dialog.
#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"

class frmRORozoStart : public rt::Form {
    RT_FORM(frmRORozoStart)
public:
    frmRORozoStart();
    rt::Image Image1{this, "Image1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label5{this, "Label5"};
    rt::Shape Shape1{this, "Shape1"};
    rt::Label Label11{this, "Label11"};
    rt::Label Label7{this, "Label7"};
    rt::Label Label9{this, "Label9"};
    rt::Label Label10{this, "Label10"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommonDialog CommonDialog1{this, "CommonDialog1"};
    // Registers the file types just after the first window shows, off its way.
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_Activate() override;
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void Label7_Click();
    void Label9_Click();
    void Label10_Click();
    void Label11_Click();
    void Command1_Click();
    void Timer1_Timer();

    // -1 while "View All Exercise Types" hands its chosen file to a type's label.
    int FileAlreadyChosen = 0;

private:
    bool openCommandLine();
    void openFromLabel(ExerciseType type);
    void reportCommandLineError(const rt::RuntimeError& e);
    // Hides the page and loads the type's front page (the quiz for Multi-Choice).
    void openWindow(ExerciseType type);
    void paintStartBackground();
    bool backgroundPainted_ = false;
};
