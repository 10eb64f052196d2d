#pragma once
// The Picture Match worksheets: Matching, Multi-Match, Pelmanism and Type.
#include "worksheets/WorksheetForm.h"

#include <QStringList>

class frmPicWS : public KindChoiceForm {
    RT_FORM(frmPicWS)
public:
    frmPicWS();

    rt::Image Image2{this, "Image2"};   // holds each picture while it is painted

protected:
    bool prepare(int kind) override;
    void printKind(int kind) override;

private:
    void paintItem(int i, double x, double y, double size);
    void printMatching();
    void printTwoColumns(bool multiMatch);
    void printPelmanism();

    std::vector<QStringList> alternatives_;
};
