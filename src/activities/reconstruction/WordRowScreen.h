#pragma once
// A window of word rows: up to 16 rows of 21 auto-sized word labels run by WordRows, laid out
// with a font shrunk per row to end by 10500 twips, dragged within their row and checked.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/WordRows.h"

#include <vector>

class WordRowScreen : public ActivityScreen {
public:
    using ActivityScreen::ActivityScreen;

    void Form_DragDrop(rt::Control& Source, double X, double Y) override;

protected:
    static constexpr double kRowEnd = 10500;
    // The room a row that wraps leaves under its last line: two pixels.
    static constexpr double kWrapGap = 30;

    // Design: the rows' label arrays (row r is rows[r], tagged with its array's name), all
    // starting at `leftMargin`.
    void designRows(std::vector<rt::ControlArray<rt::Label>*> rows, double leftMargin);
    // The top of row r (0-based), read from the label beside it.
    virtual double rowTop(int r) = 0;

    // Cuts and draws the texts; on Ok every row is laid out and the unused rows hidden.
    WordRows::Cut loadRows(const QStringList& texts, bool needTwo);
    // The Check: locks complete rows and returns how many there are.
    int checkRows();
    int rowCount() const { return engine_.rowCount(); }

private:
    void wordMouseDown(rt::Label& word);
    void dropOnWord(int r, rt::Control& source, int t);
    // The row of a dragged word label by its tag, or -1.
    int sourceRow(rt::Control& source, int& place) const;
    void layoutRow(int r, bool fit);

    std::vector<rt::ControlArray<rt::Label>*> rows_;
    double leftMargin_ = 0;
    WordRows engine_;
};
