#include "formats/TextFormat.h"
#include "formats/ExerciseFile.h"

#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace textfmt {

namespace {

const QString kDamaged = QStringLiteral("This exercise file is damaged: ");

QString shown(double v)
{
    return QString::number(v, 'g', 12);
}

// "<what> is longer than 32,767 characters.": the name reads as a sentence, "the
// instructions" (the only names of many things) with "are".
QString tooLong(const What& what, int maxChars)
{
    const bool plural = QString::fromUtf8(what.format).endsWith(QLatin1String("instructions"));
    return QStringLiteral("%1 %2 longer than %3 characters.")
        .arg(what.text(), plural ? QStringLiteral("are") : QStringLiteral("is"),
             QLocale(QLocale::English).toString(maxChars));
}

// A field of nothing but blanks, tabs and line breaks, or an empty one.
bool blankField(const QString& field)
{
    for (const QChar c : field)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

} // namespace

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

void damaged(int number, const QString& reason)
{
    throw DamagedFile(number, kDamaged + reason);
}

void refuseMediaName(const What& what, const QString& name)
{
    if (ExerciseFile::holdsControlCharacter(name))
        damaged(rt::err::TypeMismatch, QStringLiteral("%1 has a name holding a line break or another control "
                                                      "character, which an exercise file cannot keep (%2).")
                                           .arg(what.text(), quoted(name)));
    damaged(rt::err::TypeMismatch, QStringLiteral("%1 is not a bare file name (%2).").arg(what.text(), quoted(name)));
}

QString quoted(const QString& text)
{
    QString shownText = text.left(kMaxQuotedChars);
    for (QChar& c : shownText)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return u'"' + shownText + u'"' + (text.size() > kMaxQuotedChars ? QStringLiteral("...") : QString());
}

QByteArray readExerciseBytes(const QString& path, qint64 maxBytes, int refusal)
{
    try {
        return rt::readFileBytes(path, maxBytes);
    } catch (const rt::RefusedFile& e) {
        if (e.why() == rt::RefusedFile::TooLarge)
            throw DamagedFile(refusal ? refusal : int(rt::err::Overflow),
                              QStringLiteral("This file is too large to be an exercise file."));
        if (refusal)   // a pipe or a device is refused, not waited on
            throw rt::RuntimeError(refusal);
        throw;
    }
}

namespace {

// Whether a FieldReader, reading `bytes` line by line, takes any line for UTF-8: one holding a
// byte beyond ASCII whose bytes are valid UTF-8, between two line breaks of either kind (an LF
// cuts the fields of an LF-only file). A file that begins with the mark is UTF-8 throughout.
bool readsAsUtf8Anywhere(QByteArrayView bytes)
{
    if (bytes.startsWith(rt::kUtf8Bom))
        return true;
    qsizetype start = 0;
    bool high = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const char c = i < n ? bytes[i] : '\n';
        if (c == '\r' || c == '\n') {
            if (high && bytes.sliced(start, i - start).isValidUtf8())
                return true;
            start = i + 1;
            high = false;
        } else if (uchar(c) >= 0x80) {
            high = true;
        }
    }
    return false;
}

} // namespace

QByteArray exerciseFileBytes(const QStringList& lines)
{
    QByteArray bytes = rt::textFileBytes(lines);
    if (bytes.startsWith(rt::kUtf8Bom) || !readsAsUtf8Anywhere(bytes))
        return bytes;
    qsizetype most = rt::kUtf8Bom.size();
    for (const QString& line : lines)
        most += 3 * line.size() + 2;
    bytes = QByteArray(rt::kUtf8Bom.data(), rt::kUtf8Bom.size());
    bytes.reserve(most);
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void writeExerciseFile(const QString& path, const QStringList& lines)
{
    rt::writeFileAtomically(path, exerciseFileBytes(lines));
}

FieldReader::FieldReader(const QByteArray& bytes, OneLine oneLine, std::optional<rt::TextForm> form)
    : bytes_(bytes), end_(bytes.size())
{
    // A UTF-8 file's byte-order mark, when it has one, is no part of its first field.
    if (const qsizetype start = rt::textStart(bytes_)) {
        form_ = rt::TextForm::Utf8;
        bytes_ = bytes_.sliced(start);
        end_ = bytes_.size();
    } else if (form) {
        form_ = *form;
    } else {
        formDecided_ = false;   // each line tells its own (formOf)
    }
    if (bytes_.isEmpty())
        damaged(rt::err::InputPastEndOfFile, QStringLiteral("it is empty."));
    // The first line ends at the first CR; it reaches the end of the file when nothing but
    // its line break follows.
    const char* data = bytes_.constData();
    const auto* cr = static_cast<const char*>(std::memchr(data, '\r', size_t(end_)));
    const qsizetype firstEnd = cr ? cr - data : end_;
    oneLine_ = (cr ? startAfter(firstEnd) : end_) >= end_;
    if (!oneLine_ || oneLine == OneLine::Kept || (oneLine == OneLine::Fields && !std::memchr(data, '\n', size_t(firstEnd)))) {
        findContentEnd();
        return;
    }
    // Its lines end with LF alone: the fields are the pieces of the first line.
    lfOnly_ = true;
    end_ = firstEnd;
    findContentEnd();
}

bool FieldReader::isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void FieldReader::findContentEnd()
{
    // The fields end with the line of the last character that is not a blank or a line break.
    const char* data = bytes_.constData();
    qsizetype last = end_;
    while (last > 0 && isBlank(data[last - 1]))
        --last;
    contentEnd_ = last == 0 ? 0 : startAfter(breakAfter(last - 1));
}

qsizetype FieldReader::breakAfter(qsizetype from) const
{
    const char* data = bytes_.constData();
    const char* start = data + from;
    const size_t size = size_t(end_ - from);
    // An LF-only text holds no CR (it ends at the first one).
    const auto* at = static_cast<const char*>(std::memchr(start, lfOnly_ ? '\n' : '\r', size));
    return at ? at - data : end_;
}

qsizetype FieldReader::startAfter(qsizetype lineBreak) const
{
    if (lineBreak >= end_)
        return end_;
    qsizetype start = lineBreak + 1;
    if (!lfOnly_ && bytes_[lineBreak] == '\r' && start < end_ && bytes_[start] == '\n')
        ++start;
    return start;
}

bool FieldReader::oneLeft() const
{
    return !atEnd() && startAfter(breakAfter(next_)) >= contentEnd_;
}

QString FieldReader::next(const What& what, int maxChars)
{
    if (next_ >= end_)
        damaged(rt::err::InputPastEndOfFile, QStringLiteral("it ends before %1.").arg(what.text()));
    const qsizetype stop = breakAfter(next_);
    ++lineNumber_;
    form_ = formOf(next_, stop);
    // Blanks a text editor left after a field's text count only while they fit its limit.
    qsizetype textEnd = stop;
    if (charsIn(next_, textEnd, maxChars) > maxChars) {
        const char* data = bytes_.constData();
        while (textEnd > next_ && (data[textEnd - 1] == ' ' || data[textEnd - 1] == '\t'))
            --textEnd;
        if (charsIn(next_, textEnd, maxChars) > maxChars)
            damaged(rt::err::Overflow, tooLong(what, maxChars));
    }
    const QString field = rt::decodeText(QByteArrayView(bytes_).sliced(next_, textEnd - next_), form_);
    next_ = startAfter(stop);
    return field;
}

rt::TextForm FieldReader::formOf(qsizetype from, qsizetype to)
{
    if (formDecided_)
        return form_;
    const QByteArrayView line = QByteArrayView(bytes_).sliced(from, to - from);
    // Plain ASCII reads the same in both forms.
    if (std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; }))
        return rt::TextForm::Cp1252;
    if (line.isValidUtf8()) {
        utf8Read_ = true;
        return rt::TextForm::Utf8;
    }
    windowsLines_.push_back(lineNumber_);
    return rt::TextForm::Cp1252;
}

qsizetype FieldReader::charsIn(qsizetype from, qsizetype to, int maxChars) const
{
    // In Windows-1252 one byte is one character. A UTF-8 character takes one to four bytes
    // and is never more characters than bytes: only a field of more bytes than its limit is
    // counted, and one of more than four bytes a character allowed is too long uncounted.
    const qsizetype bytes = to - from;
    if (form_ == rt::TextForm::Cp1252 || bytes <= maxChars || bytes > 4 * qsizetype(maxChars))
        return bytes;
    return rt::decodeText(QByteArrayView(bytes_).sliced(from, bytes), form_).size();
}

int FieldReader::count(const What& what, int low, int high)
{
    const QString field = next(what, kMaxNumberChars);
    if (!rt::isNumeric(field))
        damaged(rt::err::TypeMismatch, QStringLiteral("%1 is not a number (%2).").arg(what.text(), quoted(field)));
    const double v = rt::val(field);
    const double whole = std::abs(v) < 1e9 ? double(rt::roundHalfEven(v)) : v;
    if (!(whole >= low && whole <= high))
        damaged(rt::err::SubscriptOutOfRange, QStringLiteral("%1 is %2, but it must be %3 to %4.")
                                                  .arg(what.text(), shown(v), QString::number(low), QString::number(high)));
    return int(whole);
}

bool FieldReader::hasFields(int count) const
{
    qsizetype at = next_;
    for (int i = 0; i < count; ++i) {
        if (at >= end_)
            return false;
        at = startAfter(breakAfter(at));
    }
    return true;
}

QString FieldReader::name(const What& what)
{
    const QString field = next(what, kMaxNameChars);
    return blankField(field) ? QString() : field;
}

rt::Variant FieldReader::language()
{
    if (atEnd())
        return 0;
    const QString line = next("the language", kMaxNumberChars);
    // What a writer puts back for a line of blanks is 0, which reads as 0 again.
    return blankField(line) ? rt::Variant(0) : ExerciseFile::languageLine(line);
}

int smallNumber(const QString& field, const What& what)
{
    const double v = rt::val(field);
    if (!(v >= -32768.5 && v < 32767.5))
        damaged(rt::err::Overflow, QStringLiteral("%1 is too large (%2).").arg(what.text(), shown(v)));
    return rt::roundHalfEven(v);
}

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
    path.clear();
    if (name.isEmpty())
        return;
    if (ExerciseFile::mediaName(name).isEmpty()) {
        dropped.push_back({kind, name, ExerciseFile::holdsControlCharacter(name)});
        name.clear();
        return;
    }
    if (lfOnly) {
        dropped.push_back({kind, name});
        return;
    }
    if (!mediaFolder.isEmpty())
        path = rt::joinPath(mediaFolder, name);
}

} // namespace textfmt
