#pragma once
// The authoring program's start-up object and start page: start-up defaults, display
// check, last folder, teacher access, and the file-type registration once that shows;
// when the teacher is admitted, the seven exercise types.
#include "runtime/Form.h"

#include <QStringList>

class frmCVCreateStart : public rt::Form {
    RT_FORM(frmCVCreateStart)
public:
    frmCVCreateStart();
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Shape> Shape2{this, "Shape2"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Label Label11{this, "Label11"};
    // The type pictures above the type labels, in the order of the cards.
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label7{this, "Label7"};
    rt::Label Label12{this, "Label12"};
    rt::Label Label6{this, "Label6"};
    rt::Label Label9{this, "Label9"};
    rt::Label Label5{this, "Label5"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommonDialog CommonDialog1{this, "CommonDialog1"};
    // Registers the file types and paints the cards just after the first window shows,
    // off its way.
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_Activate() override;
    void Label3_Click();
    void Label4_Click();
    void Label7_Click();
    void Label12_Click();
    void Label6_Click();
    void Label9_Click();
    void Label5_Click();
    void Command1_Click();
    void Timer1_Timer();

    // The windows need a screen of at least 800 x 600 pixels.
    static bool ScreenIsLargeEnough();
    // The player's path and the extensions registered for it at every start.
    static QString PlayerPath();
    static QStringList RegisteredExtensions();

private:
    void openEditor(const QString& name);
    // The type pictures and their bands' colours (decoding and scaling seven pictures).
    void PaintCards();
    bool cardsPainted_ = false;
};
