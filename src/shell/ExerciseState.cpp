/*
 * Copies each kind of exercise between its own struct and the RORozoModule_t fields. One store
 * overload per kind writes the fields, and one matching function per kind reads them back into a
 * fresh struct. Each store caps counts at the limits taken from the file formats. It writes every
 * slot of the fixed-size arrays, blanking those past the count, so nothing of an exercise held
 * earlier remains. Each reader bounds the stored counts again before indexing. Mix-gap words and
 * gaps and quiz media are counted from 1, and media paths are derived from a media folder on store
 * but not read back.
 */
#include "shell/ExerciseState.h"

#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

namespace {

constexpr int kMaxLines = DialogueFile::kMaxLines;
constexpr int kMaxGaps = MixGapFile::kMaxGaps;
constexpr int kMaxQuestions = MultiChoiceFile::kMaxQuestions, kMaxAnswers = MultiChoiceFile::kMaxAnswers;
constexpr int kExerciseStateRows = PicSoundExercise::kRows;
// Picture Match rows are capped at this count, and every one of these rows has its path written on
// store.
constexpr int kMatchRows = 16;   // the rows of a Text, Picture or Sound Match exercise

} // namespace

// Counts are capped at kMaxLines, but all kMaxLines slots of both arrays are written. value(k)
// gives an empty string past a list's end, so with 3 lines for speaker A, slots 3 onward are
// blanked rather than keeping earlier lines.
void ExerciseState::store(const DialogueExercise& ex, RORozoModule_t& m)
{
    m.SpeakerACount = int(qMin<qsizetype>(ex.speakerA.size(), kMaxLines));
    m.SpeakerBCount = int(qMin<qsizetype>(ex.speakerB.size(), kMaxLines));
    for (int k = 0; k < kMaxLines; ++k) {
        m.SpeakerALines[k] = ex.speakerA.value(k);
        m.SpeakerBLines[k] = ex.speakerB.value(k);
    }
    m.LineJumbleInstructions = ex.lineJumbleInstructions;
    m.HalfLinesInstructions = ex.halfLinesInstructions;
    m.WordJumbleInstructions = ex.wordJumbleInstructions;
    m.GapDialogueInstructions = ex.gapDialogueInstructions;
    m.LanguageOffset = ex.languageOffset;
    m.DialogueSoundName = ex.soundName;
    m.DialogueSoundPath = ex.soundPath;
}

// qBound keeps a bad stored count from indexing outside the arrays: a count of -1 reads no lines,
// and one above kMaxLines reads kMaxLines.
DialogueExercise ExerciseState::dialogueOf(const RORozoModule_t& m)
{
    DialogueExercise ex;
    for (int k = 0; k < qBound(0, m.SpeakerACount, kMaxLines); ++k)
        ex.speakerA << m.SpeakerALines[k];
    for (int k = 0; k < qBound(0, m.SpeakerBCount, kMaxLines); ++k)
        ex.speakerB << m.SpeakerBLines[k];
    ex.lineJumbleInstructions = m.LineJumbleInstructions;
    ex.halfLinesInstructions = m.HalfLinesInstructions;
    ex.wordJumbleInstructions = m.WordJumbleInstructions;
    ex.gapDialogueInstructions = m.GapDialogueInstructions;
    ex.languageOffset = m.LanguageOffset;
    ex.soundName = m.DialogueSoundName;
    ex.soundPath = m.DialogueSoundPath;
    return ex;
}

void ExerciseState::store(const MixGapExercise& ex, RORozoModule_t& m)
{
    // Words are kept from index 1, with slot 0 unused. Words "a" and "bc" give TextWords[2] = "bc"
    // and WordLengths[2] = 2, in fresh arrays of 3 slots.
    const int w = int(ex.words.size());
    m.WordCount = w;
    m.TextWords = QVector<QString>(w + 1);
    m.WordLengths = QVector<int>(w + 1);
    for (int i = 1; i <= w; ++i) {
        m.TextWords[i] = ex.words[i - 1];
        m.WordLengths[i] = int(ex.words[i - 1].size());
    }
    m.TileInstructions = ex.tileInstructions;
    m.MixInstructions = ex.mixInstructions;
    m.MixGapSoundName = ex.soundName;
    m.MixGapSoundPath = ex.soundPath;
    const int g = qMin(int(ex.gaps.size()), kMaxGaps);
    m.GapCount = g;
    // Gaps are also counted from 1. The arrays are blanked first so gaps past the new count do not
    // survive, and indexing up to g needs at least kMaxGaps + 1 slots.
    m.GapWords.fill(QString());
    m.GapPositions.fill(0);
    for (int i = 1; i <= g; ++i) {
        m.GapWords[i] = ex.gaps[i - 1].word;
        m.GapPositions[i] = ex.gaps[i - 1].position;
    }
    m.GapInstructions = ex.gapInstructions;
    m.LanguageOffset = ex.languageOffset;
}

MixGapExercise ExerciseState::mixGapOf(const RORozoModule_t& m)
{
    MixGapExercise ex;
    // Stops at whichever ends first, the stored count or the array, so an oversized count reads
    // only the words that are there.
    for (int i = 1; i <= m.WordCount && i < m.TextWords.size(); ++i)
        ex.words << m.TextWords[i];
    ex.tileInstructions = m.TileInstructions;
    ex.mixInstructions = m.MixInstructions;
    ex.soundName = m.MixGapSoundName;
    ex.soundPath = m.MixGapSoundPath;
    for (int i = 1; i <= qMin(m.GapCount, kMaxGaps); ++i)
        ex.gaps.push_back({m.GapWords[i], m.GapPositions[i]});
    // Gap instructions are dropped when no gap is stored, so a text without gaps reads back with
    // empty gap instructions.
    ex.gapInstructions = ex.gaps.empty() ? QString() : m.GapInstructions;
    ex.languageOffset = m.LanguageOffset;
    return ex;
}

void ExerciseState::store(const MultiChoiceQuiz& quiz, RORozoModule_t& m)
{
    const int n = qMin(int(quiz.questions.size()), kMaxQuestions);
    m.QuizTitle = quiz.title;
    m.QuizInstructions = quiz.instructions;
    m.QuestionCount = n;
    m.QuizSoundName = quiz.soundName;
    m.QuizSoundPath = quiz.soundPath;
    // Slot 0 of the media arrays belongs to no question, so it is blanked here, while the loop
    // fills slots 1 to kMaxQuestions.
    m.QuestionSoundNames[0].clear();
    m.QuestionSoundPaths[0].clear();
    m.QuestionPictureNames[0].clear();
    m.QuestionPicturePaths[0].clear();
    // Runs to kMaxQuestions inclusive, and answers to kMaxAnswers inclusive. With 2 questions,
    // text rows 0 and 1 are filled, and every later row up to kMaxQuestions is blanked with an
    // answer count of 0. All flags are reset to 0.
    for (int q = 0; q <= kMaxQuestions; ++q) {
        const MultiChoiceQuiz::Question* question = q < n ? &quiz.questions[q] : nullptr;
        const int k = question ? qMin(int(question->answers.size()), kMaxAnswers) : 0;
        m.QuestionTexts[q] = question ? question->text : QString();
        m.AnswerCounts[q] = k;
        for (int a = 0; a <= kMaxAnswers; ++a) {
            const MultiChoiceQuiz::Answer* answer = a < k ? &question->answers[a] : nullptr;
            m.AnswerTexts[q][a] = answer ? answer->text : QString();
            m.AnswerFeedback[q][a] = answer ? answer->feedback : QString();
            m.AnswerCorrect[q][a] = answer ? answer->correct : QString();
            m.AnswerFlags[q][a] = 0;
        }
        m.QuestionFlags[q] = 0;
        // Media are counted from 1: question q + 1 keeps its sound and picture at q + 1.
        if (q < kMaxQuestions) {
            m.QuestionSoundNames[q + 1] = question ? question->soundName : QString();
            m.QuestionSoundPaths[q + 1] = question ? question->soundPath : QString();
            m.QuestionPictureNames[q + 1] = question ? question->pictureName : QString();
            m.QuestionPicturePaths[q + 1] = question ? question->picturePath : QString();
        }
    }
    m.LanguageOffset = quiz.languageOffset;
}

MultiChoiceQuiz ExerciseState::multiChoiceOf(const RORozoModule_t& m)
{
    MultiChoiceQuiz quiz;
    quiz.title = m.QuizTitle.toString();
    quiz.instructions = m.QuizInstructions;
    quiz.soundName = m.QuizSoundName;
    quiz.soundPath = m.QuizSoundPath;
    const int n = qBound(0, m.QuestionCount, kMaxQuestions);
    for (int q = 0; q < n; ++q) {
        MultiChoiceQuiz::Question question;
        question.text = m.QuestionTexts[q];
        for (int a = 0; a < qBound(0, m.AnswerCounts[q], kMaxAnswers); ++a)
            question.answers.push_back(
                {m.AnswerTexts[q][a], m.AnswerFeedback[q][a], m.AnswerCorrect[q][a].toString()});
        // Each question's media are read at q + 1, the slot store put them in.
        question.soundName = m.QuestionSoundNames[q + 1];
        question.soundPath = m.QuestionSoundPaths[q + 1];
        question.pictureName = m.QuestionPictureNames[q + 1];
        question.picturePath = m.QuestionPicturePaths[q + 1];
        quiz.questions.push_back(question);
    }
    quiz.languageOffset = m.LanguageOffset;
    return quiz;
}

// The match rows' count and instructions, and the three item arrays made afresh for n rows.
static void startMatchItems(RORozoModule_t& m, int n, const QString& instructions)
{
    m.ItemCount = n;
    m.MatchInstructions = instructions;
    m.FixedItems = QVector<rt::Variant>(n + 1);
    m.JumbledItems = QVector<rt::Variant>(n + 1);
    m.ShuffledItems = QVector<rt::Variant>(n + 1);
}

void ExerciseState::store(const TextMatchExercise& ex, const QString& mediaFolder, RORozoModule_t& m)
{
    // The row count is not capped here. value(i) gives an empty string when fewer jumbled items
    // than fixed items are given.
    const int n = int(ex.fixedItems.size());
    startMatchItems(m, n, ex.instructions);
    for (int i = 0; i < n; ++i) {
        m.FixedItems[i] = ex.fixedItems[i];
        m.JumbledItems[i] = ex.jumbledItems.value(i);
    }
    m.ExerciseImage = ex.exerciseImage;
    m.JumbledWordsAvailable = ex.jumbledWordsAvailable;
    m.TextMatchSoundName = ex.soundName;
    // Only a named sound gets a path, joined to the media folder. textMatchOf reads back only the
    // name, so the path always comes from the name and folder at store time.
    m.TextMatchSoundPath = ex.soundName.isEmpty() ? QString() : rt::joinPath(mediaFolder, ex.soundName);
    m.LanguageOffset = ex.languageOffset;
}

TextMatchExercise ExerciseState::textMatchOf(const RORozoModule_t& m)
{
    TextMatchExercise ex;
    ex.instructions = m.MatchInstructions.toString();
    for (int i = 0; i < m.itemCount(); ++i) {
        ex.fixedItems << m.FixedItems.value(i).toString();
        ex.jumbledItems << m.JumbledItems.value(i).toString();
    }
    ex.exerciseImage = m.ExerciseImage;
    ex.jumbledWordsAvailable = m.JumbledWordsAvailable;
    ex.soundName = m.TextMatchSoundName;
    ex.languageOffset = m.LanguageOffset;
    return ex;
}

void ExerciseState::store(const PictureMatchExercise& ex, const QString& mediaFolder, RORozoModule_t& m)
{
    // Capped at kMatchRows. Every row past n has its path blanked, and rows below n take their
    // path from PictureMatchFile::picturePath for the given folder.
    const int n = int(qMin<qsizetype>(ex.pictureNames.size(), kMatchRows));
    startMatchItems(m, n, ex.instructions);
    for (int i = 0; i < kMatchRows; ++i) {
        if (i < n) {
            m.PictureNames[i] = ex.pictureNames[i];
            m.PicturePaths[i] = PictureMatchFile::picturePath(mediaFolder, ex.pictureNames[i]);
            m.JumbledItems[i] = ex.texts.value(i);
        } else {
            m.PicturePaths[i] = QString();
        }
    }
    m.ExerciseImage = ex.exerciseImage;
    m.LanguageOffset = ex.languageOffset;
}

PictureMatchExercise ExerciseState::pictureMatchOf(const RORozoModule_t& m)
{
    PictureMatchExercise ex;
    ex.instructions = m.MatchInstructions.toString();
    for (int i = 0; i < m.itemCount(); ++i) {
        ex.pictureNames << m.PictureNames[i].toString();
        ex.texts << m.JumbledItems.value(i).toString();
    }
    ex.exerciseImage = m.ExerciseImage;
    ex.languageOffset = m.LanguageOffset;
    return ex;
}

void ExerciseState::store(const SoundMatchExercise& ex, const QString& mediaFolder, RORozoModule_t& m)
{
    const int n = ex.itemCount();
    startMatchItems(m, n, ex.instructions);
    // Covers all kMaxMatchItems slots, blanking sound names and paths past the row count. texts[i]
    // and soundNames[i] are read directly, so both lists must hold at least n entries.
    for (int i = 0; i < kMaxMatchItems; ++i) {
        if (i < n) {
            m.JumbledItems[i] = ex.texts[i];
            m.SoundNames[i] = ex.soundNames[i];
            m.SoundPaths[i] = rt::joinPath(mediaFolder, ex.soundNames[i]);
        } else {
            m.SoundNames[i].clear();
            m.SoundPaths[i].clear();
        }
    }
    m.ExerciseImage = ex.exerciseImage;
    m.JumbledWordsAvailable = ex.jumbledWordsAvailable;
    m.SoundSeconds = ex.soundSeconds;
    m.LanguageOffset = ex.languageOffset;
}

SoundMatchExercise ExerciseState::soundMatchOf(const RORozoModule_t& m)
{
    SoundMatchExercise ex;
    ex.instructions = m.MatchInstructions.toString();
    // Sound paths are not read back, only the names, with the texts taken from the jumbled items.
    for (int i = 0; i < m.itemCount(); ++i) {
        ex.soundNames << m.SoundNames[i];
        ex.texts << m.JumbledItems.value(i).toString();
    }
    ex.exerciseImage = m.ExerciseImage;
    ex.jumbledWordsAvailable = m.JumbledWordsAvailable;
    ex.soundSeconds = m.SoundSeconds;
    ex.languageOffset = m.LanguageOffset;
    return ex;
}

void ExerciseState::store(const PicSoundExercise& ex, const QString& mediaFolder, RORozoModule_t& m)
{
    m.PSInstructions = ex.instructions;
    // An empty name gives an empty path rather than the bare media folder.
    auto pathOf = [&](const QString& name) { return name.isEmpty() ? QString() : rt::joinPath(mediaFolder, name); };
    // Runs one slot past the rows, so slot kExerciseStateRows is written as an empty name and
    // path.
    for (int i = 0; i <= kExerciseStateRows; ++i) {
        m.PSSoundNames[i] = i < kExerciseStateRows ? ex.soundNames[i] : QString();
        m.PSSoundPaths[i] = pathOf(m.PSSoundNames[i]);
        m.PSPictureNames[i] = i < kExerciseStateRows ? ex.pictureNames[i] : QString();
        m.PSPicturePaths[i] = pathOf(m.PSPictureNames[i]);
    }
    m.SoundSeconds = ex.soundSeconds;
    m.LanguageOffset = ex.languageOffset;
}

PicSoundExercise ExerciseState::picSoundOf(const RORozoModule_t& m)
{
    PicSoundExercise ex;
    ex.instructions = m.PSInstructions;
    for (int i = 0; i < kExerciseStateRows; ++i) {
        ex.soundNames[i] = m.PSSoundNames[i];
        ex.pictureNames[i] = m.PSPictureNames[i];
    }
    ex.soundSeconds = m.SoundSeconds;
    ex.languageOffset = m.LanguageOffset;
    return ex;
}
