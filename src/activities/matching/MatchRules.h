#pragma once
// The rules of the four match screens that do not depend on a window: what counts as a
// right pair, the score and its message, the picture letters and the Pic-Sound picture order.
#include <QString>

#include <array>

class MatchRules {
public:
    // A text answer is right only when it is exactly the expected text (case and blanks count).
    static bool SameText(const QString& given, const QString& expected) { return given == expected; }
    // A slot is right only when a tile lies in it and its text is the expected one: an empty
    // slot is never right, not even against an empty answer.
    static bool RightSlot(bool holdsTile, const QString& given, const QString& expected)
    {
        return holdsTile && SameText(given, expected);
    }

    // Score of a Check: Int(100 x right / n); -1 when there is nothing to score (n <= 0).
    static int ScorePercent(int right, int n);
    // String id of the score message's title: 140 all right, 150 none right, 141 some.
    static int ScoreTitleId(int right, int n);
    // "Score = 66%" in the output language; empty when n <= 0.
    static QString ScoreMessage(int right, int n);

    // Letters of the Picture Match grid: pictures are lettered "A", "B", ... in reading order
    // (places 12, 8, 4, 0, 13, 9, 5, 1, ...), skipping every index not below n. Entry i is
    // the letter of picture i, empty for i >= n.
    static std::array<QString, 16> PictureLetters(int n);

    // The letter of a Pic-Sound picture by its place, as Three in a Row and the Clock show it:
    // places 0-8 "A"-"I", 15-12 "J"-"M", 9-11 "N"-"P".
    static QString PicSoundLetter(int place);

    // The Pic-Sound picture order: entry j is the item shown at grid place j, a random
    // permutation of 0..n-1 over places 0..n-1 drawn by rejection; -1 elsewhere.
    static std::array<int, 17> DrawPictureOrder(int n);
};
