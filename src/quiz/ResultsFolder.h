#pragma once
// Where the tests of an exercise keep their result files: the folder "Test Results" beside the
// exercise, and in it a folder named after the exercise file; and which pupil names can name
// a file there.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace results {

// "<ExerciseFolder>Test Results/<last path part of ExerciseFileName>/"; empty when the
// exercise has no folder or its file name gives no usable folder name.
QString folderOf(const QString& exerciseFolder, const QString& exerciseFileName);
// The results folder of the open exercise (RORozoModule).
QString folder();
// The results folder of the open exercise when "Test Results" and the exercise's folder in it
// are both folders, either of them maybe a link to one; empty when either is missing or
// leads to no folder.
QString existingFolder();
// Makes "Test Results" and the exercise's folder in it when they are missing. Either may be a
// link (to a folder that several exercises or classes share): it is kept and written into.
// A folder made is listed by no other account and keeps each account's results from the
// others (sticky); the accounts that may write in the folder it is made in may record their
// tests in it, and where that folder passes on its group (a class folder set up for the
// teachers' group), every account may, and the group lists and reads the results.
// Throws rt::RuntimeError (75 for a place that cannot be written, or where a file, a pipe, a
// device or a link that leads to no folder stands; 52 when there is no folder).
void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName);

// Why the results of a test could not be kept: the place, as the teacher knows it, and why.
struct Unkeepable {
    QString place;
    QString why;
    // The message a test shows before it begins.
    QString message() const;
    // The message at the end of a test whose result could not be written, offering Retry and
    // Cancel.
    QString notSavedMessage() const;
    // What a test says when its result is given up.
    static const QString kNotKept;
};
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

// A name (already trimmed) can name a results file: not empty, at most 60 characters, no
// leading ".", no control character and none of \ / : * ? " < > |.
bool usablePupilName(const QString& name);
// The result file `name` + `suffix` + ".TRS" in `folder`; empty when the name is not usable
// or the joined path would not lie directly inside the folder.
QString resultFile(const QString& folder, const QString& name, const QString& suffix = QString());

// A result file of this account stands at `path`: a regular file that is no link, as
// listResultFiles lists, that this account wrote (another account's is not its to replace).
bool holdsResultFile(const QString& path);
// Writes the result file at `path` whole or not at all (a link there is replaced, never
// followed), readable by its owner and, in a folder that passes on its group, by that group;
// by no one else.
void writeResultFile(const QString& path, const QByteArray& data);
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
