#pragma once
// Where the tests of an exercise keep their result files: the folder "Test Results" beside the
// exercise, and in it a folder named after the exercise file; and which pupil names can name
// a file there.
#include "runtime/Errors.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <optional>

namespace results {

// "<ExerciseFolder>Test Results/<last path part of ExerciseFileName>/"; empty when the
// exercise has no folder or its file name gives no usable folder name.
QString folderOf(const QString& exerciseFolder, const QString& exerciseFileName);
// The results folder of the open exercise (RORozoModule).
QString folder();
// The results folder of the exercise when "Test Results" and the exercise's folder in it are
// both folders, either of them maybe a link to one; empty when either is missing or leads to no
// folder, or is a link that is not followed (linkNotFollowed), which `refused` then names.
QString existingFolder(const QString& exerciseFolder, const QString& exerciseFileName,
                       QString* refused = nullptr);
// A link at `path` that is not followed: one in a sticky folder that other accounts may write
// (a folder for tests), laid there by an account that is neither the folder's owner nor the
// administrator (root), which could lead another account's result into a folder of its own.
// The account that laid it (its name, else its number); empty for anything else.
QString linkNotFollowed(const QString& path);
// Makes "Test Results" and the exercise's folder in it when they are missing. Either may be a
// link (to a folder that several exercises or classes share): it is kept and written into.
// A folder made is listed by no other account and keeps each account's results from the
// others (sticky); the accounts that may write in the folder it is made in may record their
// tests in it, and where that folder passes on its group (a class folder set up for the
// teachers' group), every account may, and the group lists and reads the results. A folder
// made has that mode and an access list of that mode alone, whatever default access list the
// folder it is made in carries. A link that is not followed (linkNotFollowed) is refused.
// Throws rt::RuntimeError (75 for a place that cannot be written, or where a file, a pipe, a
// device or a link that leads to no folder stands; 52 when there is no folder).
void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName);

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
        LinkOfAnother,   // a link that is not followed (linkNotFollowed); `detail` names its owner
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
// Why a write in `folder` that threw `e` did not keep the result, told at `folder`.
Unkeepable notWrittenIn(const QString& folder, const rt::RuntimeError& e);
// Makes the folders as makeFolder does and runs `work` with the exercise's results folder.
// Nothing when both went through; otherwise where and why not: what stands in a folder's
// place, or, when a folder could not be made or `work` threw rt::RuntimeError, the nearest of
// the folders that is there (never one that is not). Unless `keepFolders`, the folders made
// are removed again.
std::optional<Unkeepable> inResultsFolder(const QString& exerciseFolder, const QString& exerciseFileName,
                                          bool keepFolders, const std::function<void(const QString&)>& work);
// Finds out, before a test begins, whether its result could be written: makes the folders as
// makeFolder does and writes and removes a result's worth of bytes in the exercise's folder;
// folders made only for this are removed again. Nothing when the result can be kept.
std::optional<Unkeepable> checkKeepable(const QString& exerciseFolder, const QString& exerciseFileName);

// Runs `job`, work on the exercise's results, on the job layer while the windows draw (a wait for
// the exercise's folder, rt::waitOnFiles), or at once off the screen's thread: what it gives, or
// where the wait ended first, the exercise's folder with NoAnswer or WaitEnded. `job` owns what it
// touches: a wait that ended leaves it running on its own.
std::optional<Unkeepable> onFiles(const QString& exerciseFolder, std::function<std::optional<Unkeepable>()> job);

// Where the result of pupil `name` goes, found in the exercise's results folder, made as
// makeFolder makes it: `path` (resultFileFor), and the mode writeResultFile gives it.
struct ResultPlace {
    QString path;
    mode_t mode = 0600;
};
// Whether a result file of this account by the name `name` stands in the exercise's results
// folder (the folders made as makeFolder makes them): the replace question is asked then.
std::optional<Unkeepable> lookUpResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                       const QString& name, bool* held);
// The place of the result of pupil `name` (resultFileFor with `replace`), the folders made as
// makeFolder makes them. `earlier`, a place an earlier try chose for this result, is kept when it
// is still free or holds a result file of this account (that try's own, written after all).
std::optional<Unkeepable> placeResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                      const QString& name, bool replace, const QString& earlier,
                                      ResultPlace* place);

// A name (already trimmed) can name a results file: not empty, at most 60 characters, no
// leading ".", no control character and none of \ / : * ? " < > |.
bool usablePupilName(const QString& name);
// The result file `name` + `suffix` + ".TRS" in `folder`; empty when the name is not usable
// or the joined path would not lie directly inside the folder.
QString resultFile(const QString& folder, const QString& name, const QString& suffix = QString());

// A result file of this account stands at `path`: a regular file that is no link, as
// listResultFiles lists, that this account wrote (another account's is not its to replace).
bool holdsResultFile(const QString& path);
// The mode of a result file in `folder`: readable by its owner and, in a folder that passes on its
// group, by that group (0640); by no one else (0600).
mode_t resultFileMode(const QString& folder);
// Writes the result file at `path` whole or not at all (a link there is replaced, never
// followed), with `mode` and an access list of that mode alone. From the screen's thread it runs
// on the job layer (rt::writeFileAtomically): a wait that ends first throws rt::NotReached, and
// the file then takes no name.
void writeResultFile(const QString& path, const QByteArray& data, mode_t mode);
// Where the result of pupil `name` is written in `folder`: name.TRS when nothing stands there,
// or when a result file of this account does and `replace`; otherwise the first of name1.TRS,
// name2.TRS ... where nothing at all stands. Empty when the name gives no result file. Names
// are looked up one by one: the folder need not be listed.
QString resultFileFor(const QString& folder, const QString& name, bool replace);

// This account may list the folder's files (a folder made for the tests lists only to its
// owner and the teachers' group). A missing folder may be.
bool mayList(const QString& folder);

// The result files of a folder: every regular file (no link, pipe or device) whose name ends
// in ".TRS" in any case, sorted by name without regard to case. A missing folder has none.
QStringList listResultFiles(const QString& folder);

} // namespace results
