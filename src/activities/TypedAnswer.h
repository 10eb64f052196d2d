#pragma once
// How every activity that compares what a pupil typed with its answer (Gap Fill, Gap
// Dialogue) takes the typed text, and where the keyboard goes among its gaps: one rule, so that
// a blank typed after a right answer never makes it wrong in one activity and right in another,
// and a pupil finds the keyboard where the next word is wanted in both.
#include <QString>

#include <vector>

namespace rt {
class TextBox;
}

namespace activitykit {

// An answer a pupil typed, as it is compared and shown: without the blanks (spaces,
// non-breaking spaces, tabs) at its ends, so that "ma " is "ma". Blanks inside it count.
inline QString typedAnswer(const QString& typed) { return typed.trimmed(); }

// Whether what a pupil typed is `answer`, both taken by typedAnswer; case and accents count.
inline bool isAnswer(const QString& typed, const QString& answer) { return typedAnswer(typed) == typedAnswer(answer); }

// Whether what a box holds is `answer` when the box was given `hint` (the answer's first
// letter) to type after: the rest typed after the hint ("B" and "ore"), or the whole word typed
// after it ("B" and "Bore", or "B" and "bore": the hint already shows the letter's case, so
// the one typed again may be in either). Otherwise as isAnswer.
bool isAnswerAfterHint(const QString& typed, const QString& answer, const QString& hint);

// What a box given `hint` shows of what was typed in it: the whole word typed after the hint
// ("t" and "toujours") shows once, as the hint and the rest ("toujours"), blanks typed around
// it kept; anything else as typed.
QString shownAfterHint(const QString& typed, const QString& answer, const QString& hint);

// Puts the keyboard into the first gap still open, of `boxes` in reading order (a solved gap's
// box is hidden), after what it holds (a hint letter, or nothing), so that what the pupil types
// next goes into it. Nothing when every gap is solved.
void focusFirstOpenGap(const std::vector<rt::TextBox*>& boxes);

} // namespace activitykit
