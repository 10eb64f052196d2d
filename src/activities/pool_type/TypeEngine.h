#pragma once
// The rules of the typing game: each answer with the places still to type, the judging of a key
// or an on-screen button against the next place, and the counts, score and finish.
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

class TypeEngine {
public:
    // The mark of a place not typed yet: one character, never a character a pupil types.
    static constexpr QChar kPlaceholder = QChar(u'\u25A1');

    // The three button groups of the on-screen keyboard: letters A to Z (index = code - 65),
    // digits 0 to 9 (index = digit) and the small accented letters: those of codes 223 to 255
    // (index = code - 223), then the Welsh ŵ and ŷ (indexes 33 and 34).
    enum class Board { None, Letters, Digits, Accents };
    struct Button {
        Board board = Board::None;
        int index = -1;
        bool operator==(const Button&) const = default;
    };

    enum class Verdict { Ignored, Right, Wrong };
    struct Result {
        Verdict verdict = Verdict::Ignored;
        Button lit;                  // a wrong input: the button to light
        bool itemComplete = false;   // this input typed the item's last place
        bool finished = false;       // this input typed the exercise's last place
    };

    explicit TypeEngine(const QStringList& answers);

    int items() const { return int(items_.size()); }
    const QString& answer(int item) const { return items_.at(item).answer; }
    // The answer as shown: every typeable character not typed yet is the placeholder.
    QString display(int item) const;
    int typeable(int item) const { return int(items_.at(item).places.size()); }
    int typed(int item) const { return items_.at(item).typed; }
    // An item with nothing to type is complete from the start.
    bool complete(int item) const { return typed(item) == typeable(item); }

    int typeableTotal() const { return total_; }
    int right() const { return right_; }
    int attempts() const { return attempts_; }
    // The whole percentage of right inputs among those judged.
    int score() const;
    bool finished() const { return total_ > 0 && right_ == total_; }

    // A key press by its key code (letters 65-90 with or without Shift, digits 48-57, keypad
    // digits 96-105, keypad multiply 106, always wrong) judged against the item's next place.
    // Other keys, a complete item or an item that does not exist are ignored and not counted.
    Result key(int item, int code);
    // A click on a keyboard button, judged the same way.
    Result button(int item, Button b);
    // A character typed on the keyboard (the character the key made, dead keys and compose
    // included), judged as a click on its button: a letter or digit as its own, an accented
    // capital (Ŵ and Ŷ too) as its small letter's. A character that is never typed is ignored,
    // not counted.
    Result typed(int item, QChar c);
    // The button of a typeable character; none for the others.
    static Button buttonFor(QChar c);
    // The number of accent buttons, and the small letter each one types.
    static constexpr int kAccentButtons = 35;
    static QChar accentLetter(int index);

private:
    struct Item {
        QString answer;
        std::vector<int> places;   // the positions of the typeable characters, left to right
        int typed = 0;             // places typed so far: always the first ones
    };
    bool open(int item) const;
    QChar expected(int item) const;
    Result judge(int item, bool right, Button lit);

    std::vector<Item> items_;
    int total_ = 0;
    int right_ = 0;
    int attempts_ = 0;
};
