#pragma once
// What the Mix & Gap, Dialogue and Multi-Choice exercise files share: the field reader
// over CR LF lines or the pieces of an LF-only file, the damaged-file error, the media
// names a read drops, and the one-line form of a written text.
#include "formats/ExerciseFile.h"
#include "runtime/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace textfmt {

// No exercise file comes near this size; a larger file is refused before it is read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The longest media name and number or language line (ExerciseFile).
constexpr int kMaxNameChars = ExerciseFile::kMaxNameChars;
constexpr int kMaxNumberChars = ExerciseFile::kMaxNumberChars;

// A medium whose path a read could not rebuild: every name of an LF-only file, and a name
// that is not a bare file name (that one is also emptied in the fields).
struct DroppedMedium {
    enum Kind { Sound, Picture };
    Kind kind = Sound;
    QString name;   // as the file gave it
    bool operator==(const DroppedMedium&) const = default;
};

// What a read gives: the fields, whether the file had LF-only line ends, and the media
// names it had to drop, in file order.
template <class Fields>
struct ReadResult {
    Fields fields;
    bool lfOnly = false;
    std::vector<DroppedMedium> dropped;
};

// A file that breaks its format: it ends before a field its counts promise, a count is
// not a number or beyond its bounds, a number is too large, or an LF-only file has text
// after its last line break. The description says which, in words a user can follow.
class DamagedFile : public rt::RuntimeError {
public:
    DamagedFile(int number, const QString& reason);
};

// The same error carrying the fields read before the one that failed (the counts read
// are not kept; the lists hold what was read of them).
template <class Fields>
class DamagedExercise : public DamagedFile {
public:
    DamagedExercise(const DamagedFile& error, Fields partial) : DamagedFile(error), partial_(std::move(partial)) {}
    const Fields& partial() const { return partial_; }

private:
    Fields partial_;
};

// Names a field for a message ("word 3 of 57"); the text is made only when it is shown.
struct What {
    What(const char* format, int a = 0, int b = 0) : format(format), a(a), b(b) {}
    QString text() const;
    const char* format;   // with %1 standing for a and %2 for b
    int a, b;
};

// Reads a whole exercise file: a regular file (a folder, a pipe or a device gives 75) of
// at most kMaxFileBytes (a larger one is a DamagedFile). Throws rt::RuntimeError 53, 76,
// 75 ... as the other file helpers do.
QByteArray readExerciseBytes(const QString& path);

// Reads the file at `path` (readExerciseBytes) and parses it with `Format::parse`; a file that
// cannot be read as an exercise is a damaged one with no fields read.
template <class Format>
typename Format::Read readExercise(const QString& path, const QString& mediaFolder)
{
    QByteArray bytes;
    try {
        bytes = readExerciseBytes(path);
    } catch (const DamagedFile& e) {
        throw typename Format::Damaged(e, {});
    }
    return Format::parse(bytes, mediaFolder);
}

// The fields of an exercise file, read one after the other. A file whose text forms one
// line (its lines end with LF alone) is cut at every CR and LF instead; such a text must
// end with its line break. Every failure is a DamagedFile.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes);

    bool lfOnly() const { return lfOnly_; }
    bool atEnd() const { return next_ >= fields_.size(); }
    qsizetype left() const { return fields_.size() - next_; }

    // The next field; `what` names it for the message when the file has ended or the field
    // is longer than `maxChars` characters (no screen shows more: a longer one marks a
    // damaged file, so that no text is laid out for ever).
    QString next(const What& what, int maxChars);
    // The next field as a count: a number (blanks around it allowed, at most
    // kMaxNumberChars characters), rounded to a whole one, within low..high.
    int count(const What& what, int low, int high);

private:
    QStringList fields_;
    qsizetype next_ = 0;
    bool lfOnly_ = false;
};

// A field's number (blanks skipped, no digits = 0) as a 16-bit whole number; a larger
// one is a DamagedFile.
int smallNumber(const QString& field, const What& what);

// The text on one line: each line break (CR LF, a lone CR or a lone LF) becomes one blank.
QString oneLine(const QString& text);

// Rebuilds the path of a medium named in a file. An empty name gives no path. A name that
// is not a bare file name is dropped and emptied; a name of an LF-only file is dropped
// and kept. Otherwise the path is the media folder followed by the name (none when the
// folder is empty).
void attachMedium(QString& name, QString& path, const QString& mediaFolder, bool lfOnly,
                  DroppedMedium::Kind kind, std::vector<DroppedMedium>& dropped);

} // namespace textfmt
