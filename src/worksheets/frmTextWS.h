#pragma once
// The Text Match worksheets: Matching, Multi-Match, Pelmanism, Jumbled Words and Type.
#include "worksheets/WorksheetForm.h"

#include <QStringList>

class frmTextWS : public KindChoiceForm {
    RT_FORM(frmTextWS)
public:
    frmTextWS();

protected:
    bool beforeConfirm(int kind) override;
    bool prepare(int kind) override;
    void printKind(int kind) override;

private:
    void printMatching();
    void printMultiMatch();
    void printPelmanism();
    void printJumbledWords();
    void printType();

    std::vector<QStringList> alternatives_;    // Multi-Match: the three texts of each item
    std::vector<QStringList> jumbledRows_;     // Jumbled Words: each row's words in slot order
};
