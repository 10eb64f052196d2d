#pragma once
// The spaced-out text: a text with its blanks and common marks taken out, and the presses that
// put each run of them back where it was.
#include <QStringList>

#include <vector>

class SpacedText {
public:
    // One run of removed characters that goes back in at one place.
    struct Removal {
        int position = 0;      // characters before it in the text as shown now
        QString text;
        bool pending = true;
    };

    // True for the blank and the eleven marks that are taken out.
    static bool removed(QChar c);

    // Strips words 1..n (at words[0..n-1]); every removal starts pending.
    void build(const QStringList& words);

    const QString& text() const { return text_; }
    const std::vector<Removal>& spaceGaps() const { return spaceGaps_; }
    const std::vector<Removal>& markGroups() const { return markGroups_; }
    int removalCount() const { return int(spaceGaps_.size() + markGroups_.size()); }
    int clicks() const { return clicks_; }
    int rightClicks() const { return rightClicks_; }
    bool finished() const { return rightClicks_ == removalCount(); }
    // The caret after the last press.
    int caret() const { return caret_; }

    // A press that put the caret at p: what belongs there goes back, the text is rewritten
    // with single blanks and the caret moves after what went in. Nothing happens once
    // every removal is back.
    void press(int p);

private:
    // Inserts a pending removal at `at` when one is due there: marks it restored and moves
    // every later removal on by its length. Returns the inserted length, or -1.
    int restoreAt(std::vector<Removal>& list, int at, int p, QString& shown);

    QString text_;
    std::vector<Removal> spaceGaps_, markGroups_;
    int clicks_ = 0, rightClicks_ = 0, caret_ = 0;
};
