#pragma once
// Where the tests of an exercise keep their result files: the folder "Test Results" beside the
// exercise, and in it a folder named after the exercise file; and which pupil names can name
// a file there.
#include "runtime/Errors.h"
#include "runtime/FolderHandle.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace results {

// "<ExerciseFolder>Test Results/<last path part of ExerciseFileName>/"; empty when the
// exercise has no folder or its file name gives no usable folder name.
QString folderOf(const QString& exerciseFolder, const QString& exerciseFileName);
// The results folder of the open exercise (RORozoModule).
QString folder();
// Makes "Test Results" and the exercise's folder in it when they are missing, as a test does.
// Either may be a link (to a folder that several exercises or classes share): it is kept and
// written into, unless another account could have laid it to lead results elsewhere (a link in a
// sticky folder that others may write, laid by neither the folder's owner nor root). A folder
// made is listed by no other account and keeps each account's results from the others (sticky);
// the accounts that may write in the folder it is made in may record their tests in it, and
// where that folder passes on its group (a class folder set up for the teachers' group), every
// account may, and the group lists and reads the results. A folder made has that mode and an
// access list of that mode alone, whatever default access list the folder it is made in
// carries. Throws rt::RuntimeError (75 where it cannot be done, 52 when there is no folder).
void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName);
// A teacher's save or opening of a quiz in a class folder: where "Test Results" stands beside
// it and this account belongs to its group, the exercise's folder in it is made when missing,
// this account's own, of that group, 3773, so that no pupil's test has to make it. Nothing
// when it cannot be (no such folder, another group, a share that fails): the tests make it then.
void makeForTeachers(const QString& exerciseFolder, const QString& exerciseFileName);

// What lets another account change a results folder, or a result file in it.
enum class Flaw {
    None,
    Group,   // its group is not that of "Test Results" (of the folder, for a file)
    Mode,    // its mode lets others do more: a folder others write that is not sticky, or, where
             // "Test Results" passes on its group, more than 3773 or without the set-group and
             // sticky bits; a file written by others
    Acl,     // an entry of its access list gives another account or group more than that
};
// The flaw of a results folder `folder` in "Test Results" `testResults`.
Flaw folderFlaw(const rt::Permissions& testResults, const rt::Permissions& folder);
// The flaw of a result file `file` in a results folder of group `group`.
Flaw fileFlaw(gid_t group, const rt::Permissions& file);

// Why the results of a test could not be kept: the place, as the teacher knows it, and why.
// Its texts are those of the exercise's language (the string table's): ask for them on the
// screen's thread.
struct Unkeepable {
    enum class Why {
        NoFileName,      // the exercise has no file name to name its results by
        DanglingLink,    // what stands in a folder's place: a link that leads nowhere,
        LinkToFile,      //   a link to a file,
        LinkToDevice,    //   a link to a pipe or a device,
        File,            //   a file,
        Device,          //   a pipe or a device
        LinkOfAnother,   // a link another account could have laid (makeFolder); `detail` names its owner
        Unguarded,       // a results folder another account could have changed (`flaw`); `detail`
                         //   names its owner
        ReadOnly,        // the folder may not be written
        DiskFull,
        Unreachable,     // the disk or device does not answer
        Missing,         // the exercise's folder is not there
        OtherError,      // `detail` says what
        NoAnswer,        // the share gave no answer within the wait's safety net
        WaitEnded,       // the pupil ended the wait
    };
    QString place;
    Why why = Why::OtherError;
    QString detail;
    Flaw flaw = Flaw::None;

    // Why, in a sentence.
    QString reason() const;
    // The message a test shows before it begins, and its title.
    QString message() const;
    static QString title();
    // The message at the end of a test whose result could not be written, offering Retry and
    // Cancel, and its title.
    QString notSavedMessage() const;
    static QString notSavedTitle();
    // What a test says when its result is given up.
    static QString notKept();
};
// Makes the folders as makeFolder does, with the exercise's results folder checked (folderFlaw),
// and writes and removes a result's worth of bytes there, before a test begins. The folders
// stay: another pupil's test may be using them. Nothing when the result can be kept; otherwise
// where and why not: what stands in a folder's place, or the nearest folder that is there.
std::optional<Unkeepable> checkKeepable(const QString& exerciseFolder, const QString& exerciseFileName);

// Runs `job`, work on the exercise's results, on the job layer while the windows draw (a wait for
// the exercise's folder, rt::waitOnFiles), or at once off the screen's thread: what it gives, or
// where the wait ended first, the exercise's folder with NoAnswer or WaitEnded. `job` owns what it
// touches: a wait that ended leaves it running on its own.
std::optional<Unkeepable> onFiles(const QString& exerciseFolder, std::function<std::optional<Unkeepable>()> job);

// Whether a result file of this account by the name `name` stands in the exercise's results
// folder (the folders made and checked as checkKeepable does): the replace question is asked then.
std::optional<Unkeepable> lookUpResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                       const QString& name, bool* held);
// Where the result of pupil `name` goes: the exercise's results folder, made as makeFolder makes
// it, checked (folderFlaw) and held by its handle, and the name in it: name.TRS when nothing
// stands there, or when a result file of this account does and `replace`; otherwise the first of
// name1.TRS, name2.TRS ... where nothing stands. `earlier`, the name an earlier try chose, is
// kept when it is still free or holds a result file of this account.
struct ResultPlace {
    QString name;     // the pupil's
    QString file;     // the name chosen
    QString folder;   // the results folder, as reached, with a trailing separator
    std::shared_ptr<rt::FolderHandle> testResults, results;
};
std::optional<Unkeepable> placeResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                      const QString& name, bool replace, const QString& earlier, ResultPlace* place);
// Writes the result `data` at `place`, through the folder's handle, so that nothing put in the
// folder's place meanwhile takes it, the folder checked again (folderFlaw) just before the file
// takes its name; a name taken meanwhile gives the next free one (`written`). The file is
// readable by its owner and, in a folder that passes on its group, by that group (0640); by no
// one else; with an access list of that mode alone; written whole or not at all, and only with
// the group of its folder. A write that `givenUp` says was given up (its wait ended) never
// takes its name.
std::optional<Unkeepable> writeResult(const ResultPlace& place, const QByteArray& data, QString* written,
                                      const std::function<bool()>& givenUp = {});

// A name (already trimmed) can name a results file: not empty, at most 60 characters, no
// leading ".", no control character and none of \ / : * ? " < > |.
bool usablePupilName(const QString& name);
// The result file `name` + `suffix` + ".TRS" in `folder`; empty when the name is not usable
// or the joined path would not lie directly inside the folder.
QString resultFile(const QString& folder, const QString& name, const QString& suffix = QString());

// The result files of an exercise's results folder, as View Test Scores lists them.
struct Listing {
    QString folder;          // the results folder as shown; empty when there is none
    std::optional<Unkeepable> refused;   // a folder not read: why, and where (`place`)
    struct Row {
        QString file;
        QString owner;       // the account that wrote it
        QDateTime date;
        std::optional<int> score;   // none when it cannot be read
    };
    std::vector<Row> rows;
    // Files another account could have changed (fileFlaw, or no regular file): not listed.
    struct Doubtful {
        QString file;
        QString owner;
        Flaw flaw;
    };
    std::vector<Doubtful> doubtful;
};
// Lists and reads the results of the exercise: nothing is made. A results folder another
// account could have changed (folderFlaw), or that this account may not list, is refused
// (Unguarded naming its owner; ReadOnly); a missing one lists nothing.
Listing listResults(const QString& exerciseFolder, const QString& exerciseFileName);

// The result files among `names`, every name that ends in ".TRS" in any case, sorted as a file
// manager sorts them in the user's language: by the pupil's name, letter case aside and numbers
// in their order (Race 2 before Race 10).
QStringList sortedResultFiles(const QStringList& names);

} // namespace results
