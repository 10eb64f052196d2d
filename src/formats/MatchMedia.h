#pragma once
// The exercise media folder beside a match exercise file and the copying of an exercise's
// pictures and clips into it.
#include <QString>
#include <QStringList>

#include <vector>

class MatchMedia {
public:
    // A file name without its extension (ExerciseFile::baseName).
    static QString baseName(const QString& fileName);
    // exerciseFolder + baseName(fileName) + suffix ("_sounds", "_pics", "_files"), with a
    // trailing separator.
    static QString folderOf(const QString& exerciseFolder, const QString& fileName, const QString& suffix);

    // What a medium must open as before it is copied into a media folder.
    enum class Kind { Picture, Clip };
    struct Medium {
        QString name;   // the file name stored in the exercise file
        QString path;   // where it lies now; empty = nothing attached
        Kind kind;
    };
    struct Result {
        QString name;   // the name to store (a free name when the first one was taken)
        QString path;   // the copy in the media folder; unchanged when nothing was copied
        bool missing = false;    // the source no longer exists, or is no regular file: not copied
        bool unopened = false;   // the source opens as no picture or clip of its kind: not copied
        bool unchecked = false;  // the check gave no answer within its safety net: copied unchecked
        bool unreached = false;  // a look at the source or its copy outlasted the safety net or was
                                 // cancelled: not copied
        // Where the medium may be measured or shown: nothing for one left out as no picture or
        // clip, or out of reach (it would only be waited on again).
        QString usablePath() const { return unopened || unreached ? QString() : path; }
    };

    // The name a medium is stored under, in its file and its media folder alike: `name`,
    // composed (an accent typed as a mark of its own joins its letter: e + ́ as é), with each
    // character an exercise file cannot keep in a name (ExerciseFile::unkeptCharacters, and a
    // line break or another control character, ExerciseFile::holdsControlCharacter) written as
    // its nearest plain letters, the letters it is made of without their accents (ŵ as w, ŷ as
    // y, ǆ as dz, ﬁ as fi, ł as l); one with no such letter (a Chinese character, a symbol)
    // becomes "_". A bare file name stays one, of at most ExerciseFile::kMaxNameChars
    // characters and 255 bytes, its extension kept; a name the file keeps is returned as it is.
    static QString plainName(const QString& name);
    // The name an attached medium is first given in the media folder and the file: its own
    // when it is a bare file name, else the last part of its path; in either case with the
    // characters an exercise file cannot keep written as plain letters (plainName), so that the file names the copy it stands for. A medium
    // with nothing attached keeps its name.
    static QString storedName(const Medium& medium);
    // The name the teacher chose for an attached medium: its own when it is a bare file name,
    // else the last part of its path.
    static QString chosenName(const Medium& medium);

    // The names copyInto would store `media` under in `folder` as it stands now, nothing
    // written: every attached medium has a name of its own ("_.ogg", "_2.ogg"), one lying in
    // the folder already keeps its name, one whose name needs no change keeps it before one
    // written as plain letters takes it (ty.png before tŷ.png, which becomes ty_2.png), and one
    // whose source is gone never takes a name another medium holds. The question before a
    // save names these.
    static QStringList namesIn(const QString& folder, const std::vector<Medium>& media);

    // Copies every attached medium into `folder`, making the folder when it is missing. A
    // folder that is a link (to a folder shared by several exercises) is kept and written
    // into; a link or a file in its place that leads to no folder ends the copy with 75
    // before anything is written. A medium already lying there under its name is left in
    // place, and so is a file there that holds the same bytes: it is the same medium (a
    // regular file, links followed, compared only up to its size). A medium whose name
    // another medium of this copy, or a different file already in the folder, holds is copied
    // under a free name ("name_2.ext", ...; one holding the same bytes is used): nothing in
    // the folder is removed or replaced, a link there included. Each medium is stored under
    // the name namesIn gives it, its storedName or a numbered one, so nothing is written
    // outside the folder, and one lying in the folder under a name the file cannot keep is
    // copied there under its plain name; a medium that is not copied keeps that name too,
    // which no other medium holds. A source is read through links; one that is no regular
    // file counts as missing and is not copied. Only what opens as the picture or clip it
    // stands for is copied: a file the picture reader or the media library says is none is
    // marked `unopened` and left where it is; one whose check gave no answer within its safety
    // net is copied and marked `unchecked`. Every look at a source and every copy runs on the
    // job layer, the windows drawing, under the safety net of rt::runOnFiles, where the
    // source's links lead (rt::pathAfterLinks): a source whose share outlasts it, or whose wait
    // the user cancelled, is marked `unreached`, is looked at no more in this copy, and nothing
    // of it lies in the folder; the others are copied all the same. No one may read a copy who
    // could not read its source. A wait for `folder` itself that ends so ends the copy with
    // rt::NotReached naming it. Throws
    // rt::RuntimeError when the folder cannot be made or a copy fails; a folder made by this
    // copy is then removed again when it is empty.
    static std::vector<Result> copyInto(const QString& folder, const std::vector<Medium>& media);
    // The names of the media a copy left out as no picture or clip.
    static QStringList unopenedNames(const std::vector<Result>& results);
    // The names of the media a copy took that could not be checked.
    static QStringList uncheckedNames(const std::vector<Result>& results);
    // The names of the media a copy left out because their share gave no answer in time.
    static QStringList unreachedNames(const std::vector<Result>& results);

private:
    class Looks;
    // The name of every medium (namesIn) and which of them lie in the folder already.
    static std::vector<QString> placeNames(const QString& folder, const std::vector<Medium>& media,
                                           std::vector<bool>& inPlace, Looks& looks);
    static void copyMissing(const QString& folder, const std::vector<Medium>& media, const std::vector<bool>& inPlace,
                            Looks& looks, std::vector<Result>& results);
};
