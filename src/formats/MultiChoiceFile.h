#pragma once
// The Multi-Choice exercise file (.QXM, single game ._XM): lines ended by CR LF,
// in either text form (textfmt::exerciseFileBytes).
//
//   1, 2       quiz title, instructions
//   3          question count N, printed number (" 12 "), 0..100
//   per question: its text, its answer count k (printed, 0..10), then per answer three
//              lines: answer text, response text, "True" or "False"
//   next       quiz sound name
//   next N     sound names of questions 1..N
//   next N     picture names of questions 1..N
//   last       language, printed number or the text read earlier; optional
// Two older layouts are read, never written: the file ends after the questions
// (questions-only), or one line follows them, the language (language-line); neither
// has media. Lines of blanks after the questions alone are the questions-only layout; one
// line followed by lines of blanks is the language-line layout only when there are fewer
// lines than the full layout's media lines (so a file without its language line keeps its
// quiz sound). A media line of nothing but blanks names no medium.
//
// Media: each clip and picture lies in the media folder beside the file, "<name>_files", under
// the bare file name the line holds; a name with a folder in it is not looked for. The
// teacher's links are followed, the folder's and each medium's alike: what counts is what they
// lead to, and a medium that leads to no regular file (a pipe, a device, a socket, a folder)
// counts as missing. A save writes into the folder a link names and never replaces a link; it
// copies a medium only when it opens as the picture or clip it stands for.
//
// The longest fields read, far above any real exercise (a longer one marks a damaged file):
// the title, the instructions, a question, an answer and a response 32,767 characters, a
// mark 40, a media name 255, a number line 40; the whole file 16 MiB (so not every field of
// a full quiz can be that long). Only the lines the counts call for are read: lines after
// the language line are never looked at.
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"

#include <QString>

#include <vector>

struct MultiChoiceQuiz {
    struct Answer {
        QString text;
        QString feedback;           // the response shown when it is clicked; may be empty
        QString correct;            // "True" or "False"; only the exact "True" counts (a read
                                    // drops the blanks and line breaks after a mark)
        bool operator==(const Answer&) const = default;
    };
    struct Question {
        QString text;
        std::vector<Answer> answers;    // at most 10
        QString soundName, soundPath;   // the paths are not stored
        QString pictureName, picturePath;
        bool operator==(const Question&) const = default;
    };
    enum class Layout { Full, QuestionsOnly, LanguageLine };

    QString title;
    QString instructions;
    std::vector<Question> questions;    // at most 100
    QString soundName, soundPath;       // the sound of the whole quiz
    rt::Variant languageOffset = 0;     // the language line as read (ExerciseFile::languageLine)
    Layout layout = Layout::Full;       // how the file ended; writing always gives Full
};

class MultiChoiceFile {
public:
    using Read = textfmt::ReadResult<MultiChoiceQuiz>;
    using Damaged = textfmt::DamagedExercise<MultiChoiceQuiz>;
    static constexpr int kMaxQuestions = 100, kMaxAnswers = 10;
    static constexpr int kMaxTitleChars = textfmt::kMaxTextChars, kMaxTextChars = textfmt::kMaxTextChars;
    static constexpr int kMaxAnswerChars = textfmt::kMaxTextChars, kMaxMarkChars = 40;

    // The lines the writer puts in the file (full layout); a line break inside a text
    // becomes a blank.
    static QStringList lines(const MultiChoiceQuiz& quiz);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const MultiChoiceQuiz& quiz);

    // Reads any of the three layouts; each path is the media folder + its name (see
    // textfmt::attachMedium); the dropped names come as quiz sound, question sounds,
    // question pictures. Pure: no file is looked at. Throws Damaged.
    static Read parse(const QByteArray& bytes, const QString& mediaFolder);
    // Reads the file at `path`. Throws Damaged or the file errors.
    static Read read(const QString& path, const QString& mediaFolder);

    // The exercise media folder: the folder, the file name without its extension, "_files", a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);

    // The media as MatchMedia copies them, in file order: the quiz sound (attached when its
    // path is set), the question sounds, the question pictures (attached when their name
    // is set).
    static std::vector<MatchMedia::Medium> media(const MultiChoiceQuiz& quiz);
    // Copies the media into `mediaFolder`, takes the copies' names and paths into `quiz`,
    // then writes the file. Returns the copy results in the order of media(). Throws
    // rt::RuntimeError.
    static std::vector<MatchMedia::Result> save(const QString& path, const QString& mediaFolder,
                                                MultiChoiceQuiz& quiz);
};
