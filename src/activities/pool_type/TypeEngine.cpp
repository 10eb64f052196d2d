/*
 * Judges typing against a list of answers. The constructor records where each answer's typeable
 * characters stand. key(), button() and typed() each check one input against the next untyped
 * place of an open item through judge(), which counts every judged input and moves the item on
 * only when the input is right. Key codes, on-screen buttons and typed characters map to the same
 * button indexes, so a wrong input from any of them can name the button to light.
 */
#include "activities/pool_type/TypeEngine.h"

#include "shell/Letters.h"
#include "shell/Scores.h"

#include <iterator>

namespace {

// These are key codes for the capital letters, the top-row digits, and the keypad's digits and
// multiply key.
constexpr int kLetterA = 65, kLetterZ = 90;
constexpr int kDigit0 = 48, kDigit9 = 57;
constexpr int kPad0 = 96, kPad9 = 105, kPadMultiply = 106;
constexpr int kAccentFirst = 223;   // ß
constexpr int kCodePageAccents = 33;   // ß to ÿ; ŵ and ŷ follow
// Keeps kAccentButtons equal to the 33 code-page letters plus the Welsh ones.
static_assert(kCodePageAccents + int(std::size(letters::kWelshSmall)) == TypeEngine::kAccentButtons);

// Index 0 accepts 65 and 97, 'A' and 'a', so case never makes a key wrong.
bool isLetter(QChar e, int index) { return e.unicode() == kLetterA + index || e.unicode() == kLetterA + 32 + index; }
bool isDigit(QChar e, int digit) { return e.unicode() == kDigit0 + digit; }

// An accent button types its own small letter and, from à to þ, its capital 32 codes below;
// ß and ÿ have no capital in the code page. ŵ and ŷ have theirs one code below.
bool isAccent(QChar e, int index)
{
    if (index >= kCodePageAccents) {
        const char16_t small = letters::kWelshSmall[index - kCodePageAccents];
        return e.unicode() == small || e.unicode() == small - 1;
    }
    // Index 1 is à (224), whose capital À is 192; index 0 (ß) and index 32 (ÿ) accept only
    // themselves.
    return e.unicode() == kAccentFirst + index || (index >= 1 && index <= 31 && e.unicode() == kAccentFirst - 32 + index);
}

} // namespace

TypeEngine::TypeEngine(const QStringList& answers)
{
    // An answer with no typeable character has no places, adds nothing to the total and is
    // complete from the start.
    items_.reserve(answers.size());
    for (const QString& a : answers) {
        Item item{a, {}, 0};
        for (int p = 0; p < a.size(); ++p)
            if (letters::isTypeable(a.at(p)))
                item.places.push_back(p);
        total_ += int(item.places.size());
        items_.push_back(std::move(item));
    }
}

QString TypeEngine::display(int item) const
{
    const Item& it = items_.at(item);
    QString shown = it.answer;
    // Only the places from typed onward are hidden, since places are always typed in order.
    for (size_t k = it.typed; k < it.places.size(); ++k)
        shown[it.places[k]] = kPlaceholder;
    return shown;
}

int TypeEngine::score() const { return scores::percentRight(right_, attempts_); }

// Checking bounds and completeness here means expected() is reached only with a place left to
// type.
bool TypeEngine::open(int item) const { return item >= 0 && item < items() && !complete(item); }

QChar TypeEngine::expected(int item) const
{
    const Item& it = items_.at(item);
    return it.answer.at(it.places.at(it.typed));
}

TypeEngine::Result TypeEngine::key(int item, int code)
{
    if (!open(item))
        return {};
    const QChar e = expected(item);
    // The button lit on a wrong letter is the letter pressed, not the one expected.
    if (code >= kLetterA && code <= kLetterZ)
        return judge(item, isLetter(e, code - kLetterA), {Board::Letters, code - kLetterA});
    if (code >= kDigit0 && code <= kDigit9)
        return judge(item, isDigit(e, code - kDigit0), {Board::Digits, code - kDigit0});
    if (code >= kPad0 && code <= kPad9)
        return judge(item, isDigit(e, code - kPad0), {Board::Digits, code - kPad0});
    // Keypad multiply counts as an attempt and is always wrong, with no button to light.
    if (code == kPadMultiply)
        return judge(item, false, {});
    return {};
}

TypeEngine::Result TypeEngine::button(int item, Button b)
{
    if (!open(item))
        return {};
    const QChar e = expected(item);
    // An index outside its board's range is ignored and not counted, as is Board::None.
    switch (b.board) {
    case Board::Letters:
        if (b.index >= 0 && b.index < 26)
            return judge(item, isLetter(e, b.index), b);
        break;
    case Board::Digits:
        if (b.index >= 0 && b.index < 10)
            return judge(item, isDigit(e, b.index), b);
        break;
    case Board::Accents:
        if (b.index >= 0 && b.index < kAccentButtons)
            return judge(item, isAccent(e, b.index), b);
        break;
    case Board::None:
        break;
    }
    return {};
}

TypeEngine::Button TypeEngine::buttonFor(QChar c)
{
    if (!letters::isTypeable(c))
        return {};
    const int u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return {Board::Letters, u - 'a'};
    if (u >= 'A' && u <= 'Z')
        return {Board::Letters, u - 'A'};
    if (u >= '0' && u <= '9')
        return {Board::Digits, u - '0'};
    // Ŵ ŵ Ŷ ŷ: each capital stands one code below its small letter.
    for (int k = 0; k < int(std::size(letters::kWelshSmall)); ++k)
        if (u == letters::kWelshSmall[k] || u == letters::kWelshSmall[k] - 1)
            return {Board::Accents, kCodePageAccents + k};
    // The capitals of codes 192 to 221 stand 32 codes below their small letters.
    return {Board::Accents, (u < kAccentFirst ? u + 32 : u) - kAccentFirst};
}

QChar TypeEngine::accentLetter(int index)
{
    return index >= kCodePageAccents ? QChar(letters::kWelshSmall[index - kCodePageAccents]) : QChar(kAccentFirst + index);
}

TypeEngine::Result TypeEngine::typed(int item, QChar c)
{
    const Button b = buttonFor(c);
    return b.board == Board::None ? Result{} : button(item, b);
}

TypeEngine::Result TypeEngine::judge(int item, bool right, Button lit)
{
    Result r;
    // Every judged input counts as an attempt, but only a right one advances the item, so after a
    // wrong one the same character is still expected.
    ++attempts_;
    if (!right) {
        r.verdict = Verdict::Wrong;
        r.lit = lit;
        return r;
    }
    r.verdict = Verdict::Right;
    ++items_[item].typed;
    ++right_;
    r.itemComplete = complete(item);
    r.finished = finished();
    return r;
}
