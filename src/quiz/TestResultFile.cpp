#include "quiz/TestResultFile.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// One value of comma- and line-delimited text: leading blanks and line ends are passed over,
// the value ends at a blank, a comma or a line end, and the delimiter after it is taken.
std::optional<QByteArray> nextValue(const QByteArray& bytes, qsizetype& at)
{
    while (at < bytes.size() && (isBlank(bytes[at]) || isLineEnd(bytes[at])))
        ++at;
    if (at >= bytes.size())
        return std::nullopt;
    const qsizetype start = at;
    while (at < bytes.size() && !isBlank(bytes[at]) && bytes[at] != ',' && !isLineEnd(bytes[at]))
        ++at;
    const QByteArray value = bytes.mid(start, at - start);
    while (at < bytes.size() && isBlank(bytes[at]))
        ++at;
    if (at < bytes.size() && bytes[at] == ',')
        ++at;
    return value;
}

// A whole number of 0 to `max` written in digits; nothing otherwise.
std::optional<int> wholeNumber(const std::optional<QByteArray>& value, int max)
{
    if (!value || value->isEmpty() || value->size() > 3)
        return std::nullopt;
    int n = 0;
    for (const char c : *value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > max)
        return std::nullopt;
    return n;
}

QString numberField(int n) { return QStringLiteral(" %1 ").arg(n); }

} // namespace

QStringList TestResultFile::lines(int percent, const std::vector<QString>& chosen)
{
    QStringList out;
    out << numberField(int(chosen.size())) << numberField(percent);
    for (size_t k = 0; k < chosen.size(); ++k)
        out << numberField(int(k) + 1) + QLatin1Char(',') + chosen[k];
    return out;
}

std::optional<int> TestResultFile::score(const QByteArray& bytes)
{
    if (bytes.size() > kMaxBytes)
        return std::nullopt;
    qsizetype at = 0;
    const std::optional<int> count = wholeNumber(nextValue(bytes, at), kMaxQuestions);
    if (!count || *count < 1)
        return std::nullopt;
    return wholeNumber(nextValue(bytes, at), 100);
}
