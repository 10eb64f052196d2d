#pragma once
// The exercise state shared by every screen of both programs.
//
// Integers are int (16-bit values in the files); flags kept in integers are -1 / 0.
// Fixed arrays have their bounds for the whole run; dynamic arrays (QVector) are empty
// until a writer re-dimensions them (resize to N + 1 after clear(), for 0..N).
// Variables used by one program only still exist in both; they are marked.

#include "formats/ExerciseFile.h"
#include "runtime/Variant.h"

#include <QString>
#include <QVector>

#include <array>

struct RORozoModule_t {
    using Variant = rt::Variant;
    template <typename T, int Upper>  // fixed array with bounds 0..Upper
    using Fixed = std::array<T, Upper + 1>;

    // ---- Run, exercise file and launch ------------------------------------------------
    Variant AudienceMode;       // "teacher" or "pupil"
    Variant LanguageOffset;     // 0 English, 300 Welsh, 600 French, 900 Italian
    QString CaptionBanner;
    QString ExerciseFileName;   // file name with extension; empty = untitled
    Variant ExerciseBaseName;   // ExerciseFileName without its last 4 characters
    Variant ExerciseFolder;     // with a trailing separator
    Variant ExercisePath;
    QString DefaultFolder;
    Variant ExerciseImage;      // carried unchanged from Open to Save
    Variant LaunchCode;
    Variant QuestionSide;       // "left" (or empty) / "right"
    int ChosenTile = 0;
    QString SingleGameCode;     // player only: "_xyz_" of a single-game file
    int GapFillPreview = 0;     // authoring only: -1 while Gap Fill runs from the gap editor
    QString PickerCaller;

    // ---- Match data ---------------------------------------------------------------------
    Variant ItemCount;          // pairs N, 0..16, as a reader or an editor sets it
    // The match item count a screen indexes by: ItemCount held within 0..kMaxMatchItems, so
    // that a count from anywhere never reaches past the rows of the arrays below.
    int itemCount() const;
    QVector<Variant> FixedItems;     // 0..N
    QVector<Variant> JumbledItems;   // 0..N
    QVector<Variant> ShuffledItems;  // 0..N
    Variant MatchInstructions;
    int JumbledWordsAvailable = 0;   // 1 offered, 0 not
    Variant MatchScore;
    QString TextMatchSoundName;
    QString TextMatchSoundPath;

    // ---- Picture, Sound and Pic-Sound media ---------------------------------------------
    Fixed<Variant, 15> PictureNames;
    Fixed<Variant, 15> PicturePaths;
    Fixed<QString, 15> SoundNames;
    Fixed<QString, 15> SoundPaths;
    int SoundSeconds = 0;
    Fixed<QString, 16> PSSoundPaths;    // items 0..15
    Fixed<QString, 16> PSSoundNames;    // items 0..15
    Fixed<QString, 16> PSPicturePaths;  // items 0..15
    Fixed<QString, 16> PSPictureNames;  // items 0..15
    QString PSInstructions;

    // ---- Mix & Gap ----------------------------------------------------------------------
    QVector<QString> TextWords;     // 0..WordCount; words at 1..WordCount
    int WordCount = 0;
    QVector<int> WordLengths;       // 0..WordCount
    int TextLength = 0;
    QVector<QString> MixedWords;    // 0..WordCount
    QVector<int> MixedWordIndex;    // 0..WordCount
    QVector<int> MixedWordUsed;     // 0..WordCount, -1 drawn
    Fixed<QString, 8> Tile3x3Parts;     // parts 1..8
    Fixed<QString, 15> Tile4x4Parts;    // parts 1..15
    Fixed<QString, 24> Tile5x5Parts;    // parts 1..24
    Fixed<QString, 8> Tile3x3Shuffled;
    Fixed<QString, 15> Tile4x4Shuffled;
    Fixed<QString, 24> Tile5x5Shuffled;
    Fixed<int, 8> Tile3x3Order{};
    Fixed<int, 15> Tile4x4Order{};
    Fixed<int, 24> Tile5x5Order{};
    Fixed<QString, 60> GapWords;        // gaps 1..GapCount
    Fixed<int, 60> GapPositions{};
    int GapCount = 0;
    QString GapInstructions;
    QString TileInstructions;
    QString MixInstructions;
    QString MixGapSoundName;
    QString MixGapSoundPath;

    // ---- Dialogue -----------------------------------------------------------------------
    Fixed<QString, 6> SpeakerALines;
    Fixed<QString, 6> SpeakerBLines;
    int SpeakerACount = 0;
    int SpeakerBCount = 0;
    QString LineJumbleInstructions;
    QString HalfLinesInstructions;
    QString WordJumbleInstructions;
    QString GapDialogueInstructions;
    int GapDialogueLevel = 0;       // 0..3
    int GapDialogueZeroChosen = 0;
    QString DialogueSoundName;
    QString DialogueSoundPath;

    // ---- Multi-Choice and test ----------------------------------------------------------
    Variant QuizTitle;
    QString QuizInstructions;
    int QuestionCount = 0;
    Fixed<QString, 100> QuestionTexts;                    // questions 1..100
    Fixed<Fixed<QString, 10>, 100> AnswerTexts;           // [question][answer]
    Fixed<Fixed<QString, 10>, 100> AnswerFeedback;        // [question][answer]
    Fixed<Fixed<Variant, 10>, 100> AnswerCorrect;         // "True" / "False"
    Fixed<int, 100> AnswerCounts{};
    Fixed<Fixed<int, 10>, 100> AnswerFlags{};
    Fixed<int, 100> QuestionFlags{};
    Fixed<QString, 100> QuestionSoundNames;
    Fixed<QString, 100> QuestionSoundPaths;
    Fixed<QString, 100> QuestionPictureNames;
    Fixed<QString, 100> QuestionPicturePaths;
    QString QuizSoundName;
    QString QuizSoundPath;
    Variant EditorQuestion;         // used by the authoring program only
    Variant PupilName;
    int TestMode = 0;               // -1 while a recorded test runs
    int ResultFileCount = 0;        // authoring only

    // ---- Football -----------------------------------------------------------------------
    QString FootballMode;           // "timedgame" / "firstto"
    int FootballLevel = 0;
    int TackleOpen = 0;
    QString ClockMinutes;
    QString ClockSeconds;
    QString Possession;             // "blue" / "red"
    int BallHolder = 0;
    int AskedCount = 0;
    Fixed<int, 16> AskedFlags{};

    // ---- Media choosers -----------------------------------------------------------------
    QString MediaDrive;             // authoring only
    QString MediaFolder;            // authoring only
    QString MediaFileName;          // authoring only
    Variant PSSoundDrive;           // authoring only
    Variant PSSoundFolder;          // authoring only
    Variant EditRow;
    int PSSoundRow = 0;             // authoring only
    int PSPictureRow = 0;           // authoring only

    // ---- Teacher access -----------------------------------------------------------------
    int PasswordAccepted = 0;       // authoring only
    int PasswordSlot = 0;           // used by the authoring program only
    Fixed<QString, 10> TeacherPasswords;  // slots 0..9; used by the authoring program only

    // ---- Demo course --------------------------------------------------------------------
    int DemoUnitCount = 0;
    int DemoUnit = 0;
    int DemoExerciseCount = 0;
    int DemoExerciseNumber = 0;
    QString DemoExerciseTitle;
    QString DemoExerciseText;
    QString DemoExercisePath;
    int DemoPageLoaded = 0;
};

extern RORozoModule_t RORozoModule;

// Puts every variable back to its start value (empty).
void ResetRORozoModule();

// Pic-Sound item count: the leading non-empty entries 0..15 of PSPicturePaths and of
// PSSoundPaths, the smaller of the two.
int PicSoundItemCount();
