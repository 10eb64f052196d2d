#include "formats/TextFormat.h"
#include "formats/ExerciseFile.h"

#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace textfmt {

namespace {

const QString kDamaged = QStringLiteral("This exercise file is damaged: ");

QString shown(double v)
{
    return QString::number(v, 'g', 12);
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

QByteArray readExerciseBytes(const QString& path)
{
    try {
        return ExerciseFile::readBytes(path, kMaxFileBytes);
    } catch (const rt::RefusedFile& e) {
        if (e.why() == rt::RefusedFile::NotRegular)   // a pipe or a device is refused, not waited on
            throw;
        throw DamagedFile(rt::err::Overflow, QStringLiteral("This file is too large to be an exercise file."));
    }
}

FieldReader::FieldReader(const QByteArray& bytes)
{
    const QString text = rt::fromCp1252(bytes);
    fields_ = rt::splitTextLines(text);
    if (fields_.isEmpty())
        throw DamagedFile(rt::err::InputPastEndOfFile, kDamaged + QStringLiteral("it is empty."));
    if (fields_.size() == 1 && fields_.first().contains(u'\n')) {
        // The first line reached the end of the file: the lines end with LF alone.
        lfOnly_ = true;
        const QString whole = fields_.first();
        if (!whole.endsWith(u'\n'))
            throw DamagedFile(rt::err::InputPastEndOfFile,
                              kDamaged + QStringLiteral("its last line has no line break."));
        fields_ = rt::splitAtLineBreaks(whole);
    }
}

QString FieldReader::next(const What& what, int maxChars)
{
    if (atEnd())
        throw DamagedFile(rt::err::InputPastEndOfFile, kDamaged + QStringLiteral("it ends before %1.").arg(what.text()));
    if (fields_[next_].size() > maxChars)
        throw DamagedFile(rt::err::Overflow, kDamaged + QStringLiteral("%1 is longer than %2 characters.")
                                                            .arg(what.text(), QString::number(maxChars)));
    return fields_[next_++];
}

int FieldReader::count(const What& what, int low, int high)
{
    const QString field = next(what, kMaxNumberChars);
    if (!rt::isNumeric(field))
        throw DamagedFile(rt::err::TypeMismatch,
                          kDamaged + QStringLiteral("%1 is not a number (\"%2\").").arg(what.text(), field.left(40)));
    const double v = rt::val(field);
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
    if (!(v >= -32768.5 && v < 32767.5))
        throw DamagedFile(rt::err::Overflow, kDamaged + QStringLiteral("%1 is too large (%2).").arg(what.text(), shown(v)));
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
        dropped.push_back({kind, name});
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
