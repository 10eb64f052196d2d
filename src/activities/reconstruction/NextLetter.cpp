/*
 * Applies Next Letter's rules to a text. start masks each hidden ASCII letter with the
 * placeholder. target finds the first masked place, and attempt either reveals that place or
 * records the letter as tried wrong there. Each counted attempt feeds the score.
 */
#include "activities/reconstruction/NextLetter.h"

#include "shell/Scores.h"

// A black square: one plain mark per hidden letter in the display font.
const QChar NextLetter::kPlaceholder(0x25A0);

int NextLetter::indexOf(QChar letter)
{
    // Either case maps to 0..25, so 'c' gives 2; any other character gives -1.
    const char16_t c = letter.toUpper().unicode();
    return c >= u'A' && c <= u'Z' ? c - u'A' : -1;
}

bool NextLetter::hides(QChar letter) const
{
    const char16_t c = letter.unicode();
    // Only ASCII letters are tested, so an accented letter whose upper case is hidden still shows.
    const bool ascii = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return ascii && hidden_.contains(letter.toUpper());
}

void NextLetter::start(const QStringList& words)
{
    full_ = words.join(QStringLiteral("  "));
    shown_ = full_;
    for (QChar& c : shown_)
        if (hides(c))
            c = kPlaceholder;
    wrong_.reset();
    tries_ = right_ = 0;
}

int NextLetter::target() const
{
    for (qsizetype p = 0; p < shown_.size(); ++p)
        if (shown_[p] != full_[p])
            return int(p);
    return -1;
}

bool NextLetter::triedWrong(QChar letter) const
{
    const int i = indexOf(letter);
    return i >= 0 && wrong_[i];
}

NextLetter::Attempt NextLetter::attempt(QChar letter)
{
    const int i = indexOf(letter);
    const int at = target();
    // An ignored attempt returns before tries_ is counted, so a repeat of a wrong letter does not
    // lower the score.
    if (i < 0 || at < 0 || wrong_[i])
        return Attempt::Ignored;
    ++tries_;
    if (full_[at].toUpper() != letter.toUpper()) {
        wrong_[i] = true;
        return Attempt::Wrong;
    }
    shown_[at] = full_[at];
    ++right_;
    // The wrong letters are cleared after a right one, so a letter refused at one place can be
    // tried again at the next.
    wrong_.reset();
    return Attempt::Right;
}

int NextLetter::score() const { return scores::percentRight(right_, tries_); }
