/*
 * Reads an exercise file's bytes after refusing anything that is not a regular file or that is
 * larger than kMaxFileBytes. It then cuts the CP1252 text into fields that FieldReader hands out
 * in order, one cursor step per field. A field that is missing, not a number, out of range or too
 * large throws DamagedFile, whose message names the field through What::text. attachMedium decides
 * for each named medium whether it gets a path in the media folder, keeps only its name, or is
 * dropped.
 */
#include "editors/text/TextFormat.h"
#include "editors/ExerciseFile.h"

#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfmt {

namespace {

const QString kDamaged = QStringLiteral("This exercise file is damaged: ");

// Twelve significant digits without trailing zeros, so a read 3.5 shows as "3.5" in a message.
QString shown(double v)
{
    return QString::number(v, 'g', 12);
}

// A file descriptor closed when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

} // namespace

// The placeholders present choose how many numbers fill the format: "%2" takes both a and b, "%1"
// alone takes only a, and a format with neither comes back unchanged.
QString What::text() const
{
    const QString s = QString::fromUtf8(format);
    if (s.contains(QLatin1String("%2")))
        return s.arg(QString::number(a), QString::number(b));
    if (s.contains(QLatin1String("%1")))
        return s.arg(QString::number(a));
    return s;
}

DamagedFile::DamagedFile(int number, const QString& reason) : rt::RuntimeError(number, reason) {}

QByteArray readExerciseBytes(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Not blocking: a pipe or a device is refused below instead of waited on.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // A missing file whose folder is missing too is reported as a path not found. For
        // "/nofolder/a.txt" the folder "/nofolder" is not a directory, so this error is thrown
        // instead of the one mapped from errno.
        if (e == ENOENT && !path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
            throw rt::RuntimeError(rt::err::PathNotFound);
        throw rt::RuntimeError(rt::fileErrorFromErrno(e));
    }
    // Closes the descriptor on every throw below as well as on the return.
    const Fd file{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    // Directories, pipes and devices are refused here, before any read.
    if (!S_ISREG(st.st_mode))
        throw rt::RuntimeError(rt::err::PathFileAccessError);
    if (st.st_size > kMaxFileBytes)
        throw DamagedFile(rt::err::Overflow, QStringLiteral("This file is too large to be an exercise file."));

    QByteArray data;
    // Reserves the size that fstat reported; a file that grew while being read is still caught by
    // the check in the loop.
    data.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read cut short by a signal is retried rather than reported.
            if (errno == EINTR)
                continue;
            throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
        }
        if (n == 0)
            break;
        if (data.size() + n > kMaxFileBytes)   // it grew while being read
            throw DamagedFile(rt::err::Overflow, QStringLiteral("This file is too large to be an exercise file."));
        data.append(buffer, n);
    }
    return data;
}

FieldReader::FieldReader(const QByteArray& bytes)
{
    const QString text = rt::fromCp1252(bytes);
    fields_ = rt::splitTextLines(text);
    // A file with no line at all is refused as damaged.
    if (fields_.isEmpty())
        throw DamagedFile(rt::err::InputPastEndOfFile, kDamaged + QStringLiteral("it is empty."));
    if (fields_.size() == 1 && fields_.first().contains(u'\n')) {
        // The first line reached the end of the file: the lines end with LF alone.
        lfOnly_ = true;
        const QString whole = fields_.first();
        // With LF-only lines the file must end in a line break; "a\nb" without a final LF is
        // refused.
        if (!whole.endsWith(u'\n'))
            throw DamagedFile(rt::err::InputPastEndOfFile,
                              kDamaged + QStringLiteral("its last line has no line break."));
        fields_ = rt::splitAtLineBreaks(whole);
    }
}

QString FieldReader::next(const What& what)
{
    // Running out of fields throws, and the message names the field that was expected.
    if (atEnd())
        throw DamagedFile(rt::err::InputPastEndOfFile, kDamaged + QStringLiteral("it ends before %1.").arg(what.text()));
    return fields_[next_++];
}

int FieldReader::count(const What& what, int low, int high)
{
    const QString field = next(what);
    if (!rt::isNumeric(field))
        throw DamagedFile(rt::err::TypeMismatch,
                          kDamaged + QStringLiteral("%1 is not a number (\"%2\").").arg(what.text(), field.left(40)));
    const double v = rt::val(field);
    // Values below 1e9 are rounded half to even, so "2.5" becomes 2 and "3.5" becomes 4. Larger
    // values are kept as they are, so the range check refuses them. The negated test also refuses
    // NaN.
    const double whole = std::abs(v) < 1e9 ? double(rt::roundHalfEven(v)) : v;
    if (!(whole >= low && whole <= high))
        throw DamagedFile(rt::err::SubscriptOutOfRange,
                          kDamaged + QStringLiteral("%1 is %2, but it must be %3 to %4.")
                                         .arg(what.text(), shown(v), QString::number(low), QString::number(high)));
    return int(whole);
}

int smallNumber(const QString& field, const What& what)
{
    const double v = rt::val(field);
    // The bounds take half-way values into the 16-bit range. -32768.5 rounds half to even to
    // -32768 and is accepted, 32767.4 rounds to 32767, while 32767.5 is refused.
    if (!(v >= -32768.5 && v < 32767.5))
        throw DamagedFile(rt::err::Overflow, kDamaged + QStringLiteral("%1 is too large (%2).").arg(what.text(), shown(v)));
    return rt::roundHalfEven(v);
}

// A CR LF pair becomes one blank, and a lone CR or a lone LF becomes one blank each: "a\r\nb"
// gives "a b" and "a\n\nb" gives "a  b".
QString oneLine(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u' ';
        } else if (c == u'\n') {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

void attachMedium(QString& name, QString& path, const QString& mediaFolder, bool lfOnly,
                  DroppedMedium::Kind kind, std::vector<DroppedMedium>& dropped)
{
    // The path is cleared first, so every return leaves either the new path or an empty one.
    path.clear();
    if (name.isEmpty())
        return;
    // A name that mediaName does not accept is recorded as dropped and cleared, so it is neither
    // shown nor saved.
    if (ExerciseFile::mediaName(name).isEmpty()) {
        dropped.push_back({kind, name});
        name.clear();
        return;
    }
    // In an LF-only file the name is kept but no path is taken, and the medium is recorded as
    // dropped.
    if (lfOnly) {
        dropped.push_back({kind, name});
        return;
    }
    // Without a media folder the name is kept and the path stays empty.
    if (!mediaFolder.isEmpty())
        path = rt::joinPath(mediaFolder, name);
}

} // namespace textfmt
