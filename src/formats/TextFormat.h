#pragma once
// What the exercise files share when they are read: the field reader over CR LF lines or
// the pieces of an LF-only file, the damaged-file error and its message, the media names a
// read drops, and the one-line form of a written text.
#include "formats/ExerciseFile.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace textfmt {

// No exercise file comes near this size; a larger file is refused before it is read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The longest text field, media name and number or language line (ExerciseFile).
constexpr int kMaxTextChars = ExerciseFile::kMaxTextChars;
constexpr int kMaxNameChars = ExerciseFile::kMaxNameChars;
constexpr int kMaxNumberChars = ExerciseFile::kMaxNumberChars;

// The most a message quotes of a file's own text.
constexpr int kMaxQuotedChars = 40;

// A medium whose path a read could not rebuild: every name of an LF-only file, and a name
// that is not a bare file name (that one is also emptied in the fields).
struct DroppedMedium {
    enum Kind { Sound, Picture };
    Kind kind = Sound;
    QString name;   // as the file gave it
    // The name holds a line break or another control character
    // (ExerciseFile::holdsControlCharacter): told as a name that cannot be kept, not as missing.
    bool unkept = false;
    bool operator==(const DroppedMedium&) const = default;
};

// What a read gives: the fields, whether the file had LF-only line ends, the media names it
// had to drop, in file order, and the lines read as Windows-1252 in a file whose other lines
// were UTF-8 (FieldReader::windowsLines).
template <class Fields>
struct ReadResult {
    Fields fields;
    bool lfOnly = false;
    std::vector<DroppedMedium> dropped;
    std::vector<int> windowsLines;
};

// A file that breaks its format: it ends before a field its counts promise, a count is
// not a number or beyond its bounds, a number is too large, or an LF-only file has text
// after its last line break. The description says which, in words a user can follow:
// "This exercise file is damaged: " and the reason.
class DamagedFile : public rt::RuntimeError {
public:
    DamagedFile(int number, const QString& reason);
};

// Throws the DamagedFile of error `number` whose description is "This exercise file is
// damaged: " followed by `reason` ("it ends before the clip length.").
[[noreturn]] void damaged(int number, const QString& reason);

// A file's own text as a message quotes it: at most kMaxQuotedChars characters, in double
// quotes, "..." after the quote when it was cut, line breaks and other control characters
// shown as blanks.
QString quoted(const QString& text);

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

// Throws the DamagedFile (13) of a format that refuses a media name `name` that is not a bare
// file name, at the field `what`: "<what> is not a bare file name (...)", or for a name holding
// a line break or another control character, that it cannot be kept.
[[noreturn]] void refuseMediaName(const What& what, const QString& name);

// Reads a whole exercise file, the one way every format opens its file: a regular file of at
// most `maxBytes` (the format's limit), the teacher's link followed; a pipe or a device is
// never waited on. A larger file is a DamagedFile "This file is too large to be an exercise
// file." of error `refusal`, or 6 when `refusal` is 0; anything but a regular file (a folder,
// a pipe, a device) is an rt::RuntimeError `refusal`, or rt::RefusedFile (75) when it is 0.
// Otherwise throws rt::RuntimeError 53, 76 ... as the other file helpers do.
QByteArray readExerciseBytes(const QString& path, qint64 maxBytes = kMaxFileBytes, int refusal = 0);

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

// The bytes of an exercise file of `lines`, each followed by CR LF, in the form a FieldReader
// reads back as the same lines. That is Windows-1252 (rt::textFileBytes: a file of French or
// Italian stays byte for byte as it always was) when every character fits and the reader takes
// none of those lines for UTF-8; otherwise the whole file in UTF-8 behind the mark. The reader
// takes a line for UTF-8 when its bytes beyond ASCII are valid UTF-8 ("Ã©" as the bytes
// C3 A9, "ï»¿" as EF BB BF), and the whole file when its first line begins with the mark's
// bytes. The lines are looked at as a reader may cut them, at every CR and every LF.
QByteArray exerciseFileBytes(const QStringList& lines);
// Writes exerciseFileBytes(lines), replacing the file atomically (rt::writeFileAtomically).
void writeExerciseFile(const QString& path, const QStringList& lines);

// The fields of an exercise file, read one after the other from its bytes, each only when
// it is asked for: a field is cut out and converted from the file's form only then, and one far
// longer than its limit is refused before it is converted, so that what lies after the last
// field a format needs (a padded file) costs nothing. Limits count characters, not bytes.
//
// A file behind a UTF-8 byte-order mark is UTF-8 throughout. Without one, each line is read in
// its own form: UTF-8 where it is valid UTF-8, Windows-1252 where it is not. So a Windows-1252
// file, none of whose letters beyond ASCII make valid UTF-8, reads as Windows-1252, a UTF-8
// file as UTF-8, and one stray Windows-1252 byte in a UTF-8 file garbles no letter of the other
// lines; windowsLines() tells which lines of such a file were read as Windows-1252. A line
// after the last one read (a note a teacher added) is not looked at.
//
// A file's lines end with CR LF (a lone CR also ends one; an LF after a CR belongs to it).
// When the first line reaches the end of the file, its lines ended with LF alone (as after
// some downloads) and `oneLine` says how that line is read; its last line may lack its line
// break. Every failure is a DamagedFile; an empty file is one (error 62).
//
// What a text editor leaves is read as the file it was: lines of nothing but blanks after the
// last field are no fields (atEnd and oneLeft pass over them, though next still reads them
// when a count calls for one), blanks after a field's text that take it past its limit
// are dropped, and a media name or language line of nothing but blanks is none (name,
// language), so that what is read writes back as it reads.
class FieldReader {
public:
    enum class OneLine {
        // Cut at every CR and LF when it holds an LF; the text after the last break is one
        // more field. A line without an LF stays one field. (Mix & Gap, Dialogue, Multi-Choice.)
        Fields,
        // Always cut at every CR and LF; the text after the last break is one more field
        // when it is not empty. (Text Match.)
        Lines,
        // Left as it is: the caller refuses such a file. (Picture Match, Sound Match,
        // Pic-Sound.)
        Kept,
    };
    // `form`, when given, is the form of every line whatever they hold (a byte-order mark
    // still makes it UTF-8).
    explicit FieldReader(const QByteArray& bytes, OneLine oneLine = OneLine::Fields,
                         std::optional<rt::TextForm> form = std::nullopt);

    // The lines (counted from 1) read as Windows-1252 in a file without a byte-order mark of
    // which other lines read were UTF-8 beyond ASCII; empty for a file of one form.
    std::vector<int> windowsLines() const { return utf8Read_ ? windowsLines_ : std::vector<int>(); }

    // The first line reached the end of the file.
    bool oneLine() const { return oneLine_; }
    // The fields are cut at every CR and LF.
    bool lfOnly() const { return lfOnly_; }
    // No field is left but lines of blanks.
    bool atEnd() const { return next_ >= contentEnd_; }
    // Exactly one field is left before lines of blanks.
    bool oneLeft() const;
    // At least `count` fields are left, lines of blanks counted.
    bool hasFields(int count) const;

    // The next field; `what` names it for the message when the file has ended or the field
    // is longer than `maxChars` characters (a longer one marks a damaged file).
    QString next(const What& what, int maxChars);
    // The next field as a count: a number (blanks around it allowed, at most
    // kMaxNumberChars characters), rounded to a whole one, within low..high.
    int count(const What& what, int low, int high);
    // The next field as a media name (at most kMaxNameChars characters): a line of nothing
    // but blanks names no medium and reads as "".
    QString name(const What& what);
    // The language line where a file may end with one (ExerciseFile::languageLine): 0 when
    // no field is left but lines of blanks, or when the line holds nothing but blanks.
    rt::Variant language();

private:
    // Where the field starting at `from` ends, and where the one after it starts.
    qsizetype breakAfter(qsizetype from) const;
    qsizetype startAfter(qsizetype lineBreak) const;
    static bool isBlank(char c);
    void findContentEnd();
    // The characters of the bytes from..to, counted only as far as telling whether they are
    // more than `maxChars`.
    qsizetype charsIn(qsizetype from, qsizetype to, int maxChars) const;

    // The form of the line of bytes from..to (formDecided_: the file's).
    rt::TextForm formOf(qsizetype from, qsizetype to);

    QByteArray bytes_;        // without the byte-order mark
    rt::TextForm form_ = rt::TextForm::Cp1252;   // the form of the field being read
    bool formDecided_ = true;     // every line has the form form_
    int lineNumber_ = 0;          // of the field read last
    bool utf8Read_ = false;       // a line beyond ASCII was read as UTF-8
    std::vector<int> windowsLines_;   // lines beyond ASCII read as Windows-1252
    qsizetype next_ = 0;    // where the next field starts
    qsizetype end_ = 0;     // where the fields end
    qsizetype contentEnd_ = 0;   // where the lines of nothing but blanks at the end begin
    bool oneLine_ = false;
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
