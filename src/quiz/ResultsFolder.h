#pragma once
// Where the tests of an exercise keep their result files: the folder "Test Results" beside the
// exercise, and in it a folder named after the exercise file; and which pupil names can name
// a file there.
#include <QString>
#include <QStringList>

namespace results {

// "<ExerciseFolder>Test Results/<last path part of ExerciseFileName>/"; empty when the
// exercise has no folder or its file name gives no usable folder name.
QString folderOf(const QString& exerciseFolder, const QString& exerciseFileName);
// The results folder of the open exercise (RORozoModule).
QString folder();
// The results folder of the open exercise when "Test Results" and the exercise's folder in it
// are both real folders, as makeFolder leaves them; empty when either is missing or a link.
QString existingFolder();
// Makes "Test Results" and the exercise's folder in it when they are missing, and checks that
// both are real folders, no link leading elsewhere. Throws rt::RuntimeError (75 for a place
// that cannot be written or a link, 52 when there is no folder).
void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName);

// A name (already trimmed) can name a results file: not empty, at most 60 characters, no
// leading ".", no control character and none of \ / : * ? " < > |.
bool usablePupilName(const QString& name);
// The result file `name` + `suffix` + ".TRS" in `folder`; empty when the name is not usable
// or the joined path would not lie directly inside the folder.
QString resultFile(const QString& folder, const QString& name, const QString& suffix = QString());

// The result files of a folder: every regular file (no link, pipe or device) whose name ends
// in ".TRS" in any case, sorted by name without regard to case. A missing folder has none.
QStringList listResultFiles(const QString& folder);

} // namespace results
