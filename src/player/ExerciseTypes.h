#pragma once
// The seven exercise types as the player opens them: the code its command line ends in, the
// label, Open filter and reader of each, the window it opens, and what a single game of
// that type reads and is named after.
#include <QString>

#include <vector>

enum class ExerciseType { TextMatch, PictureMatch, MultiChoice, SoundMatch, PicSound, MixGap, Dialogue };

struct ExerciseTypeInfo {
    ExerciseType type;
    const char* code;            // the last two characters of a command-line path
    const char* extension;       // ".QXL": what "View All Exercise Types" hands to the label
    const char* label;           // the start page's label of the type
    const char* filter;          // its Open dialog's filter
    const char* window;          // the front page, or the quiz for Multi-Choice
    // A single game reads its companion rather than the file itself (its content is never
    // read).
    bool singleGameReadsCompanion;
    // A single game's media folder is named after the companion rather than the file itself.
    bool singleGameMediaOfCompanion;
};

// In the order the command line tests them.
const std::vector<ExerciseTypeInfo>& exerciseTypes();
const ExerciseTypeInfo& exerciseType(ExerciseType type);
// The type whose code ends `text`, in any case (the desktop sends "unit1.qxl" as well as
// "Unit1.QXL"); null when none does.
const ExerciseTypeInfo* typeEndingIn(const QString& text);
// The type whose extension ends a file title, in any case as typeEndingIn takes a code, in
// the order "View All Exercise Types" tests them; null when none does.
const ExerciseTypeInfo* typeOfTitle(const QString& fileTitle);
