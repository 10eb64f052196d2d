#pragma once
// The exercise media folder beside a match exercise file and the copying of an exercise's
// pictures and clips into it.
#include <QString>

#include <map>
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

    // Copies every attached medium into `folder`, making the folder when it is missing (a
    // link in its place is replaced by a real folder). A medium already lying there under its
    // name is left in place, and so is a file there that holds the same bytes: it is the same
    // medium (a regular file of the folder, compared only up to its size). A medium whose name
    // another medium of this copy, or a different file already in the folder, holds is copied
    // under a free name ("name_2.ext", ...; one holding the same bytes is used): nothing in
    // the folder is replaced and no copy is written through a link. A name that is not a
    // bare file name is replaced by the last part of the source path, so nothing is written
    // outside the folder. A source that is no regular file, or a link out of its folder,
    // counts as missing. Throws rt::RuntimeError when the folder cannot be made or a copy
    // fails; a folder made by this copy is then removed again when it is empty.
    static std::vector<Result> copyInto(const QString& folder, const std::vector<Medium>& media);

private:
    static void copyMissing(const QString& folder, const std::vector<Medium>& media, const std::vector<bool>& inPlace,
                            std::vector<Result>& results, std::map<QString, QString>& taken);
};
