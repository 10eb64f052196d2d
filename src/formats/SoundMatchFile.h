#pragma once
// The Sound Match exercise file (.QXS): lines ended by CR LF,
// in either text form (textfmt::exerciseFileBytes).
//
//   1          item count N, printed number (" 3 ")
//   2          instructions
//   3..N+2     clip file names, no folder (SoundNames)
//   N+3..2N+2  texts (JumbledItems)
//   2N+3       exercise image, carried unchanged
//   2N+4       jumbled-words flag, bare number ("1")
//   2N+5       total length of the clips in whole seconds, bare number ("37")
//   2N+6       output language, printed number or the text read earlier; optional
//
// Media: each clip lies in the media folder beside the file, "<name>_sounds", under the bare
// file name the line holds; a name with a folder in it is not looked for. The teacher's links
// are followed, the folder's and each medium's alike: what counts is what they lead to, and a
// medium that leads to no regular file (a pipe, a device, a socket, a folder) counts as
// missing. A save writes into the folder a link names and never replaces a link; it copies a
// medium only when it opens as the picture or clip it stands for.
//
// The longest lines read, far above any real exercise (a longer one marks a damaged file,
// error 6): the instructions, a text and the exercise image 32,767 characters, a clip name
// 255, a number or language line 40. Only the lines the count calls for are read: lines
// after the language line are never looked at.
#include "formats/ExerciseFile.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

struct SoundMatchExercise {
    QString instructions;
    QStringList soundNames;         // N entries
    QStringList texts;              // N entries
    rt::Variant exerciseImage;
    int jumbledWordsAvailable = 0;
    int soundSeconds = 0;
    rt::Variant languageOffset;     // 0 when the file has no language line
    // The file arrived as one line: its line ends were turned into LF alone (as some
    // downloads do), or it was cut after its first line. Nothing else was read and
    // the file is refused.
    bool arrivedAsOneLine = false;
    // The lines read as Windows-1252 in a file whose other lines were UTF-8
    // (textfmt::FieldReader::windowsLines).
    std::vector<int> windowsLines;

    int itemCount() const { return int(soundNames.size()); }
};

class SoundMatchFile {
public:
    static constexpr int kMaxInstructionChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxTextChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxImageChars = ExerciseFile::kMaxTextChars;
    // The lines the writer puts in the file.
    static QStringList lines(const SoundMatchExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const SoundMatchExercise& exercise);

    // Reads the file. A line 1 that is not a number gives N = 0. A file of one line comes
    // back with arrivedAsOneLine set. Throws rt::RuntimeError for the file errors, textfmt::DamagedFile naming what is
    // wrong for a damaged file: 62 for an empty file or one that ends before line 2N+5, 9
    // for a count outside 0..16, 13 for a flag or a length that is not a whole number in
    // range or a clip name that is empty or no bare file name, 6 for a line longer than its
    // limit.
    static SoundMatchExercise read(const QString& path);
    static SoundMatchExercise parse(const QByteArray& bytes);

    // The media folder of an exercise file: its folder, its name without its
    // extension, then "_sounds", with a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);
};
