#pragma once
// The line jumble's rules: the dialogue's lines dealt over its rows, a line moved just before
// another, and the rows that hold their own line.
#include <QStringList>

#include <vector>

class LineJumble {
public:
    // Deals `lines` (dialogue order: A1, B1, A2 ..) over the rows: speaker A's lines, then
    // speaker B's, each draw a free slot of a pool; the A rows show the pool's first slots in
    // order and the B rows the rest.
    void deal(const QStringList& lines);

    int count() const { return int(shown_.size()); }
    // The line shown at position p (0-based, dialogue order of the rows).
    const QString& shown(int p) const { return shown_.at(p); }

    // The line at position s dropped on the line at position t: it ends up just before it
    // (before the last row only by moving the rows below upwards). False when nothing moved.
    bool drop(int s, int t);
    // The positions that hold their own line, compared exactly.
    std::vector<int> rightRows() const;

private:
    QStringList answers_;
    QStringList shown_;
};
