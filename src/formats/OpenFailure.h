#pragma once
// Why an exercise file could not be opened, in words for the teacher or pupil who chose it.
// Every way in (an editor's Open, the player's labels, its command line and the demo course)
// says "<name> could not be opened." with one of these reasons, titled "Cannot open exercise.".
#include "runtime/Errors.h"

#include <QString>

namespace openfailure {

// The title of the refusal's message box.
QString title();

// An error that is the file's own refusal: anything but a missing file or folder (53, 76) and
// a device that is not available (68), which have messages of their own.
bool isRefusal(const rt::RuntimeError& e);

// The reason an error met while reading the file at `path` gives: a folder, a pipe or a
// device in place of a file; a damaged file (with what the reader found); a file too large; one
// that may not be read; else the error's own description.
QString reason(const rt::RuntimeError& e, const QString& path);

// Why nothing can be opened at `path`: it is a link to a file that is not there, its folder
// is not there, or no file has that name.
QString missingReason(const QString& path);

// "<fileName> could not be opened." and, after a blank line, the reason when there is one.
QString prompt(const QString& fileName, const QString& reason);

} // namespace openfailure
