#pragma once
// The word-row engine: texts cut into rows of words, each row drawn into a random order,
// words moved within their row, and the Check that locks complete rows.
#include <QStringList>

#include <vector>

class WordRows {
public:
    static constexpr int kMaxWords = 20;

    enum class Cut { Ok, TooMany, TooFew };

    struct Row {
        QStringList answers;   // the words in text order, each after two spaces
        QStringList order;     // the words as they stand now, places 1.. at 0..
        bool locked = false;
        int wordCount() const { return int(answers.size()); }
    };

    // Cuts every text into words (the generator seeded from the timer as each row is taken):
    // TooMany at the first text of more than 20 words; then, when `needTwo`, TooFew at the
    // first row of fewer than 2 words. Rows hold nothing unless the cut is Ok.
    Cut cut(const QStringList& texts, bool needTwo);
    // Draws the order of every row; a row of different words never stands in its own order.
    void draw();

    int rowCount() const { return int(rows_.size()); }
    const Row& row(int r) const { return rows_.at(r); }

    // The word in place s dropped on the word in place t of the same row (places from 1):
    // it ends up just before that word. False when nothing moved.
    bool dropOnWord(int r, int s, int t);
    // The same move in any list of words: the word in place s goes just before the word in
    // place t (both from 1 and in range). False when nothing moved.
    static bool moveBefore(QStringList& order, int s, int t);
    // The word in place s sent to the end of its row. False when nothing moved.
    bool dropAtEnd(int r, int s);

    // Locks every row with all its words in place (its last word and last answer gaining two
    // blanks once) and returns the number of complete rows.
    int check();

private:
    bool valid(int r, int place) const;
    std::vector<Row> rows_;
};
