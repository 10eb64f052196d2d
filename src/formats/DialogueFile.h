#pragma once
// The Dialogue exercise file (.QXD, single game ._XD): lines ended by CR LF,
// in either text form (textfmt::exerciseFileBytes).
//
//   1          speaker A's line count a, printed number (" 2 "), 0..7
//   2          speaker B's line count b, printed number, 0..7
//   3..6       instructions: Line Jumble, Half Lines, Word Jumble, Gap Dialogue
//   7..6+a     speaker A's lines (SpeakerALines 0..a-1)
//   next b     speaker B's lines (SpeakerBLines 0..b-1)
//   next       language, printed number or the text read earlier; optional
//   next       clip name (empty = no clip); optional
// The dialogue runs A1, B1, A2, B2 ...; the file keeps all A lines first. Where one speaker has
// more lines than the other, the other's lines run out and the rest follow in their order
// (three A lines and one B line run A1, B1, A2, A3): DialogueFile::speakingOrder is that rule.
//
// Media: the clip lies in the media folder beside the file, "<name>_dialsound", under the bare
// file name the line holds; a name with a folder in it is not looked for. The teacher's links
// are followed, the folder's and each medium's alike: what counts is what they lead to, and a
// medium that leads to no regular file (a pipe, a device, a socket, a folder) counts as
// missing. A save writes into the folder a link names and never replaces a link; it copies a
// medium only when it opens as the picture or clip it stands for.
//
// The longest fields read, far above any real exercise (a longer one marks a damaged file):
// a speaker's line and an instruction line 32,767 characters, the clip name 255, a number
// line 40; the whole file 16 MiB. Lines after the clip name are never looked at.
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"

#include <QString>
#include <QStringList>

#include <vector>

struct DialogueExercise {
    QStringList speakerA;           // at most 7
    QStringList speakerB;           // at most 7
    QString lineJumbleInstructions;
    QString halfLinesInstructions;
    QString wordJumbleInstructions;
    QString gapDialogueInstructions;
    rt::Variant languageOffset = 0; // the language line as read (ExerciseFile::languageLine)
    QString soundName;              // bare file name; empty = no clip
    QString soundPath;              // not stored: the media folder + the name
};

// One line of a dialogue in speaking order: whose it is and its place among that speaker's.
struct DialogueTurn {
    bool speakerB = false;
    int index = 0;   // 0-based within the speaker's lines
    // As the front page numbers it: "2 B".
    QString name() const { return QStringLiteral("%1 %2").arg(index + 1).arg(QLatin1Char(speakerB ? 'B' : 'A')); }
    bool operator==(const DialogueTurn&) const = default;
};

class DialogueFile {
public:
    using Read = textfmt::ReadResult<DialogueExercise>;
    // Its partial() holds the instructions and the lines read before the file failed.
    using Damaged = textfmt::DamagedExercise<DialogueExercise>;
    static constexpr int kMaxLines = 7;   // per speaker
    static constexpr int kMaxLineChars = textfmt::kMaxTextChars, kMaxInstructionChars = textfmt::kMaxTextChars;

    // The lines of two speakers with `a` lines and `b` lines in the order they are spoken: A1, B1,
    // A2, B2 ..., then the longer speaker's remaining lines. Each count is taken within 0..kMaxLines.
    static std::vector<DialogueTurn> speakingOrder(int a, int b);

    // The lines the writer puts in the file; a line break inside a text becomes a blank.
    static QStringList lines(const DialogueExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const DialogueExercise& exercise);

    // Reads the fields; the clip path is the media folder + its name (see
    // textfmt::attachMedium). Pure: no file is looked at. Throws Damaged.
    static Read parse(const QByteArray& bytes, const QString& mediaFolder);
    // Reads the file at `path`. Throws Damaged or the file errors.
    static Read read(const QString& path, const QString& mediaFolder);

    // The exercise media folder: the folder, the file name without its extension, "_dialsound", a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);

    // The clip as MatchMedia copies it (attached when its path is set).
    static std::vector<MatchMedia::Medium> media(const DialogueExercise& exercise);
    // Copies the clip into `mediaFolder`, takes the copy's name and path into `exercise`,
    // then writes the file. Returns the copy results. Throws rt::RuntimeError.
    static std::vector<MatchMedia::Result> save(const QString& path, const QString& mediaFolder,
                                                DialogueExercise& exercise);
};
