#pragma once
// What launchers share: the shuffle drawn before an activity or worksheet, and the
// caption every activity window carries.
#include <QString>

// ShuffledItems(0..ItemCount-1) = JumbledItems in a random order, drawn by rejection
// from a generator started from the timer.
void DrawShuffledItems();
// The exercise's name for captions: ExerciseFileName, or "Untitled" in the output language.
QString ExerciseTitle();
// "<activity name> - <CaptionBanner> - <exercise name>"; nameId is a language-dependent id.
QString ActivityCaption(int nameId);
