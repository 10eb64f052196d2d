#pragma once
// The Picture Match exercise file (.QXP) and the pictures of its media folder.
//
// Lines ended by CR LF in either text form (textfmt::exerciseFileBytes), with N = the item count:
//   1          item count N, printed number (" 2 "), 0..16
//   2          instructions
//   3..N+2     picture file names, no folder (PictureNames)
//   N+3..2N+2  the text of each picture, may be empty (JumbledItems)
//   2N+3       exercise image, carried unchanged
//   2N+4       output language, printed number or the text read earlier; optional
//
// Media: each picture lies in the media folder beside the file, "<name>_pics", under the bare
// file name the line holds; a name with a folder in it is not looked for. The teacher's links
// are followed, the folder's and each medium's alike: what counts is what they lead to, and a
// medium that leads to no regular file (a pipe, a device, a socket, a folder) counts as
// missing. A save writes into the folder a link names and never replaces a link; it copies a
// medium only when it opens as the picture or clip it stands for.
//
// The longest lines read, far above any real exercise (a longer one marks a damaged file,
// error 6): the instructions, a text and the exercise image 32,767 characters, a picture
// name 255, a number or language line 40; the whole file 4 MiB. Only the lines the count
// calls for are read: lines after the language line are never looked at.
#include "formats/ExerciseFile.h"
#include "runtime/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct PictureMatchExercise {
    QString instructions;
    QStringList pictureNames;       // N entries
    QStringList texts;              // N entries, one per picture
    rt::Variant exerciseImage;
    rt::Variant languageOffset;     // the text of its line after a read; 0 when absent
    // The file arrived as one line: its line ends were turned into LF alone (as some
    // downloads do), or it was cut after its first line. Nothing else was read and
    // the file is refused.
    bool arrivedAsOneLine = false;
    // The lines read as Windows-1252 in a file whose other lines were UTF-8
    // (textfmt::FieldReader::windowsLines).
    std::vector<int> windowsLines;
};

class PictureMatchFile {
public:
    static constexpr int kMaxItems = kMaxMatchItems;
    static constexpr int kMaxInstructionChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxTextChars = ExerciseFile::kMaxTextChars;
    static constexpr int kMaxImageChars = ExerciseFile::kMaxTextChars;
    // No exercise file comes near this size; a larger one is not read.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // The lines the writer puts in the file.
    static QStringList lines(const PictureMatchExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const PictureMatchExercise& exercise);

    // Reads the file. A file of one line comes back with arrivedAsOneLine set. Throws rt::RuntimeError: the file errors (53 and the like);
    // 13 for something that is no regular file; textfmt::DamagedFile naming what is wrong
    // for a damaged file: 62 for a file that is empty or ends before line 2N+3, 9 for a
    // count that is not a whole number 0..16, 6 for a line longer than its limit, 13 for a
    // file too large.
    static PictureMatchExercise read(const QString& path);
    static PictureMatchExercise parse(const QByteArray& bytes);

    // The media folder of an exercise file: its folder, its name without its
    // extension, then "_pics", with a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);

    // The path of the picture named `name`: the media folder and the last part of the name
    // (after any "/"), so that no name leads out of the folder.
    static QString picturePath(const QString& mediaFolder, const QString& name);
    // Whether the picture named `name` may be read from the media folder: a bare file name
    // of a regular file there, links followed (ExerciseFile::mediaPath).
    static bool mayRead(const QString& mediaFolder, const QString& name);
};
