#pragma once
// How the fields of each exercise file sit in the exercise state (RORozoModule) that the
// screens of both programs read: a read exercise put into the state, and the state taken back
// as the fields a writer needs (`...Of`; an editor's save then names the media copies it made).
// The player's readers and the editors' Open both put a read exercise into the state through
// here, so that a file gives the same state in both programs
// (the exercise's name and folder are set beside it, by each program). The language line goes
// into LanguageOffset as read (ExerciseFile::languageLine).
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"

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

    // Text Match: the count N as a number, instructions, both columns at 0..N-1 (FixedItems,
    // JumbledItems and ShuffledItems made anew for 0..N), image, flag, the clip's name and its
    // path in `mediaFolder` (empty without a name) and language. Taken back: the first
    // itemCount() rows, the clip's name as it stands.
    static void store(const TextMatchExercise& exercise, const QString& mediaFolder, RORozoModule_t& m);
    static TextMatchExercise textMatchOf(const RORozoModule_t& m);

    // Picture Match: the count, instructions, the picture names at 0..N-1 with their paths in
    // `mediaFolder` (PictureMatchFile::picturePath; the paths of rows N to 15 emptied), the texts
    // as JumbledItems, image and language.
    static void store(const PictureMatchExercise& exercise, const QString& mediaFolder, RORozoModule_t& m);
    static PictureMatchExercise pictureMatchOf(const RORozoModule_t& m);

    // Sound Match: the count, instructions, texts, clip names with their paths in
    // `mediaFolder`, image, flag, length and language, every other clip row emptied.
    static void store(const SoundMatchExercise& exercise, const QString& mediaFolder, RORozoModule_t& m);
    static SoundMatchExercise soundMatchOf(const RORozoModule_t& m);

    // Pic-Sound: PSInstructions, the names of all sixteen questions with their paths in
    // `mediaFolder` (empty with an empty name), SoundSeconds and LanguageOffset.
    static void store(const PicSoundExercise& exercise, const QString& mediaFolder, RORozoModule_t& m);
    static PicSoundExercise picSoundOf(const RORozoModule_t& m);
};
