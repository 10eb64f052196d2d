#include "activities/reconstruction/WordRowScreen.h"

#include "shell/TextFit.h"

#include <cmath>

using namespace rt;

void WordRowScreen::designRows(std::vector<ControlArray<Label>*> rows, double leftMargin)
{
    rows_ = std::move(rows);
    leftMargin_ = leftMargin;
    for (int r = 0; r < int(rows_.size()); ++r) {
        ControlArray<Label>& row = *rows_[r];
        row.add(0, WordRows::kMaxWords);
        for (Label& l : row) {
            l.setTag(row.Name());
            l.setAutoSize(true);
            l.setBackStyle(0);
            l.setFont(font("Arial", 14, true));
            l.Move(leftMargin_, 0);
            l.MouseDown = [this, &l](int, int, int, double, double) { wordMouseDown(l); };
            l.DragDrop = [this, r](int index, Control& s, double, double) { dropOnWord(r, s, index); };
        }
    }
}

WordRows::Cut WordRowScreen::loadRows(const QStringList& texts, bool needTwo)
{
    const WordRows::Cut cut = engine_.cut(texts, needTwo);
    if (cut != WordRows::Cut::Ok)
        return cut;
    engine_.draw();
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (r < rowCount()) {
            layoutRow(r, true);
        } else {
            for (Label& l : *rows_[r])
                l.setVisible(false);
        }
    }
    return cut;
}

void WordRowScreen::layoutRow(int r, bool fit)
{
    ControlArray<Label>& labels = *rows_[r];
    const WordRows::Row& row = engine_.row(r);
    const int n = row.wordCount();
    const double top = rowTop(r);
    // A row has the height from its top to the next row's.
    const double room = rowTop(1) - rowTop(0);
    // The words side by side from the left margin, going on under the first at the margin
    // where the line ends (when `wrap`); whether every word ends by the row's end and the lines
    // stand within the row's height.
    bool wrap = true;
    auto place = [&](double size) {
        labels(0).setVisible(false);
        double left = leftMargin_, lineTop = top, below = top;
        bool within = true;
        for (int p = 1; p <= n; ++p) {
            Label& l = labels(p);
            l.setCaption(row.order[p - 1]);
            l.setFont(font("Arial", size, true));
            const double width = std::nearbyint(l.Width());
            if (wrap && left > leftMargin_ && left + width > kRowEnd) {
                left = leftMargin_;
                lineTop += l.Height();
            }
            l.setLeft(left);
            l.setTop(lineTop);
            left += width;
            within = within && left <= kRowEnd;
            below = lineTop + l.Height();
        }
        // Lines of a row that wraps keep clear of the next row's, so that each line's row shows.
        return within && (lineTop == top || below - top + kWrapGap <= room);
    };
    // A row once laid out keeps its size while its words move, unless their new order takes
    // more lines than the row holds.
    const double size = labels(1).FontSize();
    if (fit || !place(size)) {
        const double reached = textfit::largestFitting(fit ? 14 : size, place);
        // Too long even at the smallest size: one line, running on past the row's end rather
        // than down over the rows below.
        wrap = place(reached);
        if (!wrap)
            place(reached);
    }
    labels(0).setFont(labels(1).Font());
    for (int p = 1; p <= WordRows::kMaxWords; ++p)
        labels(p).setVisible(p <= n);
}

void WordRowScreen::wordMouseDown(Label& word)
{
    if (word.Visible() && word.Enabled())
        word.Drag(vbBeginDrag);
}

int WordRowScreen::sourceRow(Control& source, int& place) const
{
    auto* l = dynamic_cast<Label*>(&source);
    if (!l)
        return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (l->Tag() == rows_[r]->Name()) {
            place = l->Index();
            return r;
        }
    return -1;
}

void WordRowScreen::dropOnWord(int r, Control& source, int t)
{
    int s = 0;
    if (sourceRow(source, s) != r)
        return;
    if (engine_.dropOnWord(r, s, t))
        layoutRow(r, false);
}

void WordRowScreen::Form_DragDrop(Control& Source, double X, double Y)
{
    // A locked row's labels are disabled, yet a drop on them is theirs, not the window's.
    for (int r = 0; r < rowCount(); ++r)
        for (Label& l : *rows_[r])
            if (l.Visible() && X >= l.Left() && X < l.Left() + l.Width() && Y >= l.Top() &&
                Y < l.Top() + l.Height()) {
                dropOnWord(r, Source, l.Index());
                return;
            }
    int s = 0;
    const int r = sourceRow(Source, s);
    if (r >= 0 && engine_.dropAtEnd(r, s))
        layoutRow(r, false);
}

int WordRowScreen::checkRows()
{
    const int complete = engine_.check();
    for (int r = 0; r < rowCount(); ++r) {
        const WordRows::Row& row = engine_.row(r);
        if (!row.locked)
            continue;
        ControlArray<Label>& labels = *rows_[r];
        for (int p = 1; p <= row.wordCount(); ++p) {
            Label& l = labels(p);
            l.setEnabled(false);
            l.setBackStyle(1);
            l.setBackColor(vbWhite);
            l.setCaption(row.order[p - 1]);
        }
    }
    return complete;
}
