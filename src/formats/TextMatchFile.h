#pragma once
// The Text Match exercise file (.QXL): lines ended by CR LF,
// in either text form (textfmt::exerciseFileBytes).
//
//   1          item count N, printed number (" 3 ")
//   2          instructions
//   3..N+2     first column (FixedItems)
//   N+3..2N+2  second column (JumbledItems)
//   2N+3       exercise image, carried unchanged
//   2N+4       jumbled-words flag, bare number ("1")
//   2N+5       clip file name, no folder; empty = no clip
//   2N+6       output language, printed number or the text read earlier; optional
//
// Media: the clip lies in the media folder beside the file, "<name>_sounds", under the bare
// file name the line holds; a name with a folder in it is not looked for. The teacher's links
// are followed, the folder's and each medium's alike: what counts is what they lead to, and a
// medium that leads to no regular file (a pipe, a device, a socket, a folder) counts as
// missing. A save writes into the folder a link names and never replaces a link; it copies a
// medium only when it opens as the picture or clip it stands for.
//
// The longest lines read, far above any real exercise (a longer one marks a damaged file,
// error 6): the instructions, an item and the exercise image 32,767 characters, the clip name
// 255, a number or language line 40. Only the lines the count calls for are read: lines
// after the language line are never looked at.
#include "formats/ExerciseFile.h"
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TextMatchExercise {
    rt::Variant itemCount;          // the text of line 1 after a read
    QString instructions;
    QStringList fixedItems;         // N entries
    QStringList jumbledItems;       // N entries
    rt::Variant exerciseImage;
    int jumbledWordsAvailable = 0;
    QString soundName;              // empty when the line holds no bare file name
    bool soundNameRejected = false; // the line named something other than a bare file name
    bool soundNameUnkept = false;   // ... one holding a control character (ExerciseFile::holdsControlCharacter)
    rt::Variant languageOffset;     // 0 when the file has no language line
    // The file arrived as one line: its line ends were turned into LF alone (as some
    // downloads do), or it was cut after its first line. It was read with LF
    // line ends.
    bool arrivedAsOneLine = false;
    // The lines read as Windows-1252 in a file whose other lines were UTF-8
    // (textfmt::FieldReader::windowsLines).
    std::vector<int> windowsLines;
};

class TextMatchFile {
public:
    static constexpr int kMaxInstructionChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxItemChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxImageChars = ExerciseFile::kMaxTextChars;
    // The lines the writer puts in the file.
    static QStringList lines(const TextMatchExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const TextMatchExercise& exercise);

    // Reads the file. A file that arrives as one line (LF-only line ends) is cut at every CR
    // and LF instead, and comes back with arrivedAsOneLine set. Throws rt::RuntimeError: the file errors;
    // textfmt::DamagedFile naming the line for a damaged file: 62 for a file that ends
    // before line 2N+5, 13 for a count or flag that is not a number, 9 for a count outside
    // 0..16, 6 for a line longer than its limit or a flag beyond 16 bits. A clip line that
    // is not a bare file name gives no clip and sets soundNameRejected
    // (ExerciseFile::mediaName).
    static TextMatchExercise read(const QString& path);
    static TextMatchExercise parse(const QByteArray& bytes);

    // The media folder of an exercise file: its folder, its name without its extension,
    // then "_sounds", with a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);
};
