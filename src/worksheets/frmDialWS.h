#pragma once
// The Dialogue worksheets: Line Jumble, Half Lines, Word Jumble and the four Gap Dialogues.
#include "worksheets/DialogueText.h"
#include "worksheets/WorksheetForm.h"

#include <QStringList>

class frmDialWS : public KindChoiceForm {
    RT_FORM(frmDialWS)
public:
    frmDialWS();

protected:
    bool beforeConfirm(int kind) override;
    bool prepare(int kind) override;
    void printKind(int kind) override;
    void afterPrint() override;

private:
    // A line too long for the word tables: the message naming it, and the kind withdrawn.
    bool tooManyWords(int kind, const QString& line, int words);
    void opening(int kind);
    void printLineJumble();
    void printHalfLines();
    void printWordJumble();
    void printGaps();
    void onLine(const QString& item, double width, double right);

    QStringList lines_;                             // in dialogue order
    QStringList jumbledLines_;                      // Line Jumble: the line at each place
    std::vector<QStringList> words_;                // each line's words
    std::vector<int> split_;                        // Half Lines: words in each first part
    std::vector<int> endings_;                      // Half Lines: the line at each place
    std::vector<dialoguetext::GapLine> gapLines_;   // gap kinds
    int gapLevel_ = 0;
    bool printed_ = false;
};
