#pragma once
// The exercise media folder beside a match exercise file and the copying of an exercise's
// pictures and clips into it.
#include <QString>

#include <vector>

class MatchMedia {
public:
    // A file name without its extension (ExerciseFile::baseName).
    static QString baseName(const QString& fileName);
    // exerciseFolder + baseName(fileName) + suffix ("_sounds", "_pics", "_files"), with a
    // trailing separator.
    static QString folderOf(const QString& exerciseFolder, const QString& fileName, const QString& suffix);

    struct Medium {
        QString name;   // the file name stored in the exercise file
        QString path;   // where it lies now; empty = nothing attached
    };
    struct Result {
        QString name;   // the name to store (a free name when the first one was taken)
        QString path;   // the copy in the media folder; unchanged when missing or not attached
        bool missing = false;   // the source no longer exists: nothing was copied
    };

    // Copies every attached medium into `folder`, making the folder when it is missing.
    // A medium already lying there under its name is left in place. A medium whose name
    // another medium of this copy already holds with a different source is copied under a
    // free name ("name_2.ext", ...). A name that is not a bare file name is replaced by the
    // last part of the source path, so nothing is written outside the folder. Throws
    // rt::RuntimeError when the folder cannot be made or a copy fails.
    static std::vector<Result> copyInto(const QString& folder, const std::vector<Medium>& media);
};
