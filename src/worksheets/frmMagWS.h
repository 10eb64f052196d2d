#pragma once
// The Mix & Gap worksheets: the three tile sheets, Gap-Fill and 1 in 3.
#include "worksheets/WorksheetForm.h"

#include <QStringList>

class frmMagWS : public KindChoiceForm {
    RT_FORM(frmMagWS)
public:
    frmMagWS();

protected:
    bool prepare(int kind) override;
    void printKind(int kind) override;

private:
    void printTiles(int kind);
    void printGapFill();
    void printOneInThree();

    QStringList tiles_;                     // the tile segments in sheet order
    QStringList sheetWords_;                // Gap-Fill: words 1..W+1 at 0..W
    std::vector<bool> moved_;               // a mark moved in from the gap before
    std::vector<bool> gap_;
    QStringList bank_;                      // the gap answers in random order
    QStringList parts_;                     // 1 in 3: the parts
    std::vector<QStringList> choices_;      // 1 in 3: slots a, b, c of each part
};
