#pragma once
// The Pic-Sound exercise file (.QSS): sixteen questions of a sound clip and a picture.
//
// Lines ended by CR LF in either text form (textfmt::exerciseFileBytes), always 35 of them:
//   1          instructions
//   2..33      for each question 1..16: its clip's file name, then its picture's file name
//              (no folder; an empty line when the question lacks that medium)
//   34         total length of the clips in whole seconds, bare number ("37")
//   35         output language, printed number (" 300 ") or the text read earlier;
//              optional: a file without it is English
//
// Media: each clip and picture lies in the media folder beside the file, "<name>_files", under
// the bare file name the line holds; a name with a folder in it is not looked for. The
// teacher's links are followed, the folder's and each medium's alike: what counts is what they
// lead to, and a medium that leads to no regular file (a pipe, a device, a socket, a folder)
// counts as missing. A save writes into the folder a link names and never replaces a link; it
// copies a medium only when it opens as the picture or clip it stands for.
//
// The longest lines read, far above any real exercise (a longer one marks a damaged file,
// error 6): the instructions 32,767 characters, a media name 255, the seconds and language
// lines 40; the whole file 1 MiB. Lines after the language line are never looked at.
#include "formats/ExerciseFile.h"
#include "runtime/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include <array>

struct PicSoundExercise {
    static constexpr int kRows = kMaxMatchItems;
    QString instructions;
    std::array<QString, kRows> soundNames;
    std::array<QString, kRows> pictureNames;
    int soundSeconds = 0;
    rt::Variant languageOffset;     // the text of its line after a read; 0 when absent
    // The file arrived as one line: its line ends were turned into LF alone (as some
    // downloads do), or it was cut after its first line. Nothing else was read and
    // the file is refused.
    bool arrivedAsOneLine = false;
    // The lines read as Windows-1252 in a file whose other lines were UTF-8
    // (textfmt::FieldReader::windowsLines).
    std::vector<int> windowsLines;
};

class PicSoundFile {
public:
    // No exercise file comes near this size; a larger one is not read.
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kMaxInstructionChars = ExerciseFile::kMaxTextChars;

    // The lines the writer puts in the file.
    static QStringList lines(const PicSoundExercise& exercise);
    // Replaces `path` only once the whole file is written. Throws rt::RuntimeError.
    static void write(const QString& path, const PicSoundExercise& exercise);

    // Reads the file. A file of one line comes back with arrivedAsOneLine set. Throws rt::RuntimeError: the file errors (53 and the like), 13
    // for something that is no regular file; textfmt::DamagedFile naming what is wrong for a
    // damaged file: 62 for a file that is empty or ends before the seconds line, 13 for a
    // media name that is no bare file name, a seconds line that is no number or a file far
    // too large, 6 for a line longer than its limit. Seconds are held within 0..32767; the
    // language line is kept as read (ExerciseFile::languageLine).
    static PicSoundExercise read(const QString& path);
    static PicSoundExercise parse(const QByteArray& bytes);

    // The media folder of an exercise file, shared by its pictures and clips: its folder,
    // its name without the last four characters, then "_files", with a trailing separator.
    static QString mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName);
};
