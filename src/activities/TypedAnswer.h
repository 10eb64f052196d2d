#pragma once
// How every activity that compares what a pupil typed with its answer (Gap Fill, Gap
// Dialogue) takes the typed text: one rule, so that a blank typed after a right answer never
// makes it wrong in one activity and right in another.
#include <QString>

namespace activitykit {

// An answer a pupil typed, as it is compared and shown: without the blanks (spaces,
// non-breaking spaces, tabs) at its ends, so that "ma " is "ma". Blanks inside it count.
inline QString typedAnswer(const QString& typed) { return typed.trimmed(); }

// Whether what a pupil typed is `answer`, both taken by typedAnswer; case and accents count.
inline bool isAnswer(const QString& typed, const QString& answer) { return typedAnswer(typed) == typedAnswer(answer); }

} // namespace activitykit
