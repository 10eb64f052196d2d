#pragma once
// What the player takes from a Pic-Sound exercise file (.QSS): the fields its reader puts
// into the exercise state, and the one place where the file is read.
//
//   1          instructions
//   2..33      16 pairs: clip file name, picture file name (empty line for none)
//   34         total length of the clips in whole seconds, bare number
//   35         output language, printed number; optional
#include "runtime/Variant.h"

#include <QByteArray>
#include <QString>

#include <array>

struct PicSoundFields {
    QString instructions;
    std::array<QString, 16> soundNames;
    std::array<QString, 16> pictureNames;
    int soundSeconds = 0;
    rt::Variant languageOffset = 0;
    // The file came as one line (its lines end in LF alone): nothing else was read.
    bool lfOnly = false;
};

// Reads a Pic-Sound file. Throws rt::RuntimeError: the file errors, and a damaged file
// (one that ends early, a length or language that is no number, a media name that is not a
// bare file name).
PicSoundFields readPicSoundFile(const QString& path);
PicSoundFields parsePicSound(const QByteArray& bytes);
