#pragma once
// How the fields of each exercise file sit in the exercise state (RORozoModule) that the
// screens of both programs read: a read exercise put into the state, and the state taken back
// as the fields a writer needs.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/SoundMatchFile.h"

#include <QString>

struct RORozoModule_t;

class ExerciseState {
public:
    // Dialogue: the fields into the state; the slots beyond the counts are emptied.
    static void store(const DialogueExercise& exercise, RORozoModule_t& m);
    static DialogueExercise dialogueOf(const RORozoModule_t& m);

    // Mix & Gap: the words at 1..W with their lengths, the gaps at 1..G with the rest of the 60
    // emptied, and the language as read.
    static void store(const MixGapExercise& exercise, RORozoModule_t& m);
    static MixGapExercise mixGapOf(const RORozoModule_t& m);

    // Multi-Choice: question n's text and answers at index n-1, its sound and picture at index
    // n; every question from N on (texts, answers, counts, media) emptied; the question and
    // answer flags set to 0.
    static void store(const MultiChoiceQuiz& quiz, RORozoModule_t& m);
    static MultiChoiceQuiz multiChoiceOf(const RORozoModule_t& m);

    // Sound Match: the count, instructions, texts, clip names with their paths in
    // `mediaFolder`, image, flag, length and language, every other clip row emptied.
    static void toState(const SoundMatchExercise& exercise, const QString& mediaFolder);
    // Pic-Sound: PSInstructions, the names of all sixteen questions with their paths in
    // `mediaFolder` (empty with an empty name), SoundSeconds and LanguageOffset.
    static void toState(const PicSoundExercise& exercise, const QString& mediaFolder);
};
