#pragma once
// The Multi-Choice worksheet: the whole quiz, its answers in a fresh order, over as many pages
// as it needs.
#include "worksheets/WorksheetForm.h"

class frmMChWS : public WorksheetForm {
    RT_FORM(frmMChWS)
public:
    frmMChWS();

    rt::ControlArray<rt::Label> Label1{this, "Label1"};   // the description
    rt::Image Image1{this, "Image1"};                      // the sample
    rt::Label Label5{this, "Label5"};                      // its orange frame
    rt::Label Label4{this, "Label4"};                      // "Number of Copies"
    rt::Image Image2{this, "Image2"};                      // holds each question's picture
    rt::ControlArray<rt::Label> Label2{this, "Label2"};    // the answers placed in the draw

    void Form_Load() override;

protected:
    int chosenKind() const override { return 0; }
    QString kindName(int) const override { return QStringLiteral("Multi-Choice"); }
    bool prepare(int kind) override;
    void printKind(int kind) override;
    void afterPrint() override;

private:
    std::vector<std::vector<int>> order_;   // per question: the answer shown at each place
};
