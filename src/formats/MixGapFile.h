#pragma once
// The Mix & Gap exercise file (.QTX, single game ._TX): lines ended by CR LF,
// in either text form (textfmt::exerciseFileBytes).
//
//   1          word count W, bare digits ("57"), 2..250
//   2..W+1     the words (TextWords 1..W)
//   next 3     tile instructions, mix instructions, clip name (empty = no clip)
//   next       gap count G, bare digits, 0..60
//   next G     "word",position  (GapWords / GapPositions 1..G)
//   next       gap instructions, only when G > 0
//   last       language, printed number (" 300 ") or the text read earlier; optional
//
// Media: the clip lies in the media folder beside the file, "<name>_sounds", under the bare
// file name the line holds; a name with a folder in it is not looked for. The teacher's links
// are followed, the folder's and each medium's alike: what counts is what they lead to, and a
// medium that leads to no regular file (a pipe, a device, a socket, a folder) counts as
// missing. A save writes into the folder a link names and never replaces a link; it copies a
// medium only when it opens as the picture or clip it stands for.
//
// The longest fields read, far above any real exercise (a longer one marks a damaged file;
// the editor allows words of 30 characters and instruction lines of 120, older files and
// other programs may hold more): a word, a gap word and an instruction line 32,767
// characters, the words together (one blank between two, as the screens show the text)
// 65,535, the clip name 255, a number line 40; the whole file 16 MiB. Only the lines the
// counts call for are read: lines after the language line are never looked at.
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"

#include <QString>
#include <QStringList>

#include <vector>

struct MixGapExercise {
    struct Gap {
        QString word;
        int position = 0;   // word number as read; the gap editor drops those outside 1..W
        bool operator==(const Gap&) const = default;
    };
    QStringList words;              // TextWords 1..W
    QString tileInstructions;
    QString mixInstructions;
    QString soundName;              // bare file name; empty = no clip
    QString soundPath;              // not stored: the media folder + the name
    std::vector<Gap> gaps;          // gaps 1..G
    QString gapInstructions;        // stored only with gaps; empty without them
    rt::Variant languageOffset = 0; // the language line as read (ExerciseFile::languageLine)
};

class MixGapFile {
public:
    using Read = textfmt::ReadResult<MixGapExercise>;
    using Damaged = textfmt::DamagedExercise<MixGapExercise>;
    static constexpr int kMinWords = 2, kMaxWords = 250, kMaxGaps = 60;
    static constexpr int kMaxWordChars = textfmt::kMaxTextChars, kMaxInstructionChars = textfmt::kMaxTextChars;
    // The words together, one blank between two: room for two words at their limit.
    static constexpr int kMaxTextChars = 2 * kMaxWordChars + 1;

    // The lines the writer puts in the file; a line break inside a text becomes a blank.
    static QStringList lines(const MixGapExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const MixGapExercise& exercise);

    // Reads the fields; the clip path is the media folder + its name (see
    // textfmt::attachMedium). Pure: no file is looked at. Throws Damaged.
    static Read parse(const QByteArray& bytes, const QString& mediaFolder);
    // Reads the file at `path`. Throws Damaged or the file errors.
    static Read read(const QString& path, const QString& mediaFolder);

    // The exercise media folder: the folder, the file name without its extension, "_sounds", a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);

    // The clip as MatchMedia copies it (attached when its path is set).
    static std::vector<MatchMedia::Medium> media(const MixGapExercise& exercise);
    // Copies the clip into `mediaFolder` (MatchMedia::copyInto), takes the name and path of
    // the copy into `exercise`, then writes the file. Returns the copy results, so that the
    // caller can report a missing clip. Throws rt::RuntimeError.
    static std::vector<MatchMedia::Result> save(const QString& path, const QString& mediaFolder,
                                                MixGapExercise& exercise);
};
