/*
 * Joins several PDF files into one by working on their text. Each part is read through its
 * cross-reference table into object views, its info, catalog and page-tree numbers and the page
 * tree's kids. The join numbers every part's other objects from 4 up, writes the first part's info
 * as 1, a new catalog as 2, the kept objects with references rewritten, one page tree 3 listing
 * all kids in part order, then a fresh table and trailer. A part that does not fit this layout
 * makes the result empty.
 */
#include "runtime/PdfJoin.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace rt {
namespace {

// The part of `text` from `at`, `n` long at most (all the rest for -1).
QByteArrayView slice(QByteArrayView text, qsizetype at, qsizetype n = -1)
{
    // at is clamped and n cut to what remains, so offsets out of range give a shorter or empty
    // view.
    at = std::clamp<qsizetype>(at, 0, text.size());
    const qsizetype left = text.size() - at;
    return text.sliced(at, n < 0 ? left : std::min(n, left));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) { return isSpace(c) || QByteArrayView("()<>[]{}/%").contains(c); }

// The whole number at `at` (after blanks), moving `at` past it.
std::optional<qint64> numberAt(QByteArrayView text, qsizetype& at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    const qsizetype start = at;
    // At most 12 digits are read, so the value stays far inside qint64.
    while (at < text.size() && isDigit(text[at]) && at - start < 12)
        ++at;
    if (at == start)
        return std::nullopt;
    return slice(text, start, at - start).toLongLong();
}

// The object number of the reference after `key` ("/Root 2 0 R"), 0 when there is none.
qint64 referenceAfter(QByteArrayView text, QByteArrayView key)
{
    qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    at += key.size();
    const auto n = numberAt(text, at);
    // Only a generation-0 reference counts: "/Root 2 0 R" gives 2, "/Root 2 1 R" gives 0.
    return n && slice(text, at).startsWith(" 0 R") ? *n : 0;
}

struct Part {
    QByteArrayView header;                 // before the first object
    std::vector<QByteArrayView> objects;   // by number, "n 0 obj" to "endobj"; empty for none
    qint64 info = 0, root = 0, pages = 0;
    std::vector<qint64> kids;
};

std::optional<Part> readPart(QByteArrayView pdf)
{
    Part part;
    qsizetype at = pdf.lastIndexOf(QByteArrayView("startxref"));
    if (at < 0)
        return std::nullopt;
    at += 9;
    const auto xref = numberAt(pdf, at);
    if (!xref || *xref <= 0 || *xref >= pdf.size() || !slice(pdf, *xref).startsWith("xref"))
        return std::nullopt;
    at = *xref + 4;
    const auto first = numberAt(pdf, at);
    const auto count = numberAt(pdf, at);
    // Only one subsection starting at object 0 is taken; each table entry takes 20 bytes, so no
    // real count exceeds a twentieth of the file.
    if (!first || *first != 0 || !count || *count < 1 || *count > pdf.size() / 20)
        return std::nullopt;
    std::vector<qint64> offsets(*count, -1);
    for (qint64 n = 0; n < *count; ++n) {
        const auto offset = numberAt(pdf, at);
        const auto generation = numberAt(pdf, at);
        while (at < pdf.size() && isSpace(pdf[at]))
            ++at;
        if (!offset || !generation || at >= pdf.size())
            return std::nullopt;
        // 'n' marks an object in use, whose offset must lie before the table; free entries keep
        // -1.
        if (pdf[at] == 'n') {
            if (*offset <= 0 || *offset >= *xref)
                return std::nullopt;
            offsets[n] = *offset;
        }
        ++at;
    }
    const QByteArrayView trailer = slice(pdf, at);
    part.info = referenceAfter(trailer, "/Info");
    part.root = referenceAfter(trailer, "/Root");

    std::vector<qint64> starts;
    for (const qint64 o : offsets)
        if (o > 0)
            starts.push_back(o);
    starts.push_back(*xref);
    std::sort(starts.begin(), starts.end());
    part.objects.resize(*count);
    for (qint64 n = 1; n < *count; ++n) {
        if (offsets[n] < 0)
            continue;
        // Each object ends where the next start does, the table included: with objects at 15 and
        // 80 and the table at 300, they run 15-80 and 80-300.
        const qint64 end = *std::upper_bound(starts.begin(), starts.end(), offsets[n]);
        const QByteArrayView object = slice(pdf, offsets[n], end - offsets[n]);
        const QByteArray opening = QByteArray::number(n) + " 0 obj";
        if (!object.startsWith(opening) || object.lastIndexOf(QByteArrayView("endobj")) < 0)
            return std::nullopt;
        // The view is cut just after the last "endobj", dropping what lies between it and the next
        // object.
        part.objects[n] = object.first(object.lastIndexOf(QByteArrayView("endobj")) + 6);
    }
    // The header is everything before the lowest object start; only the first part's is written.
    part.header = pdf.first(starts.front());
    const auto valid = [&](qint64 n) { return n > 0 && n < *count && !part.objects[n].isEmpty(); };
    if (!valid(part.info) || !valid(part.root))
        return std::nullopt;
    part.pages = referenceAfter(part.objects[part.root], "/Pages");
    if (!valid(part.pages))
        return std::nullopt;
    const QByteArrayView tree = part.objects[part.pages];
    at = tree.indexOf(QByteArrayView("/Kids"));
    // Kids are read as "n 0 R" from after the first '[' following /Kids until something not a
    // number, such as ']'.
    if (at < 0 || (at = tree.indexOf('[', at)) < 0)
        return std::nullopt;
    ++at;
    while (true) {
        const auto kid = numberAt(tree, at);
        if (!kid)
            break;
        if (!slice(tree, at).startsWith(" 0 R") || !valid(*kid))
            return std::nullopt;
        at += 4;
        part.kids.push_back(*kid);
    }
    return part;
}

// Six capitals from `n`, a font subset's tag of its own.
QByteArray subsetTag(qint64 n)
{
    // Base-26 letters from the right, padded with A: 27 gives "AAAABB".
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && n > 0; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    return tag;
}

// `object` numbered `number`, its references numbered by `renumber` (0: not one kept);
// a stream's data goes as it is. False when it refers to an object not kept.
bool renumbered(QByteArrayView object, qint64 number, const std::vector<qint64>& renumber, QByteArray& out)
{
    // at points at " 0 obj", so dict begins with those six characters, copied after the new number
    // before scanning starts at index 6.
    qsizetype at = object.indexOf(QByteArrayView(" 0 obj"));
    qsizetype streamAt = object.indexOf(QByteArrayView(">>\nstream\n"));
    const qsizetype dictEnd = streamAt < 0 ? object.size() : streamAt;
    out += QByteArray::number(number);
    QByteArray dict = slice(object, at, dictEnd - at).toByteArray();
    const qsizetype tagAt = dict.indexOf("/FontName /");
    // A subset name "/FontName /ABCDEF+..." gets its six-letter tag replaced by one from the new
    // number, giving each renumbered font its own tag.
    if (tagAt >= 0 && dict.size() > tagAt + 17 && dict[tagAt + 17] == '+')
        dict.replace(tagAt + 11, 6, subsetTag(number));
    // Past " 0 obj": every "n 0 R" is a reference.
    qsizetype i = 6;
    out += dict.first(6);
    while (i < dict.size()) {
        const char c = dict[i];
        // A number starts only after a character that is not a digit, '.' or '-', so parts of
        // decimals and negatives are never read as references.
        if (isDigit(c) && !isDigit(dict[i - 1]) && dict[i - 1] != '.' && dict[i - 1] != '-') {
            qsizetype end = i;
            while (end < dict.size() && isDigit(dict[end]))
                ++end;
            const QByteArrayView rest = slice(QByteArrayView(dict), end);
            // It is a reference only when " 0 R" follows and ends the dictionary or meets a
            // delimiter; "5 0 Rx" stays text.
            if (rest.startsWith(" 0 R") && (rest.size() == 4 || isDelimiter(rest[4]))) {
                const qint64 old = slice(QByteArrayView(dict), i, end - i).toLongLong();
                // A reference to an object left unnumbered, such as the info or catalog, fails the
                // whole join.
                if (old <= 0 || old >= qint64(renumber.size()) || renumber[old] == 0)
                    return false;
                out += QByteArray::number(renumber[old]);
                out += " 0 R";
                i = end + 4;
                continue;
            }
            out += slice(QByteArrayView(dict), i, end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    out += slice(object, dictEnd);
    out += '\n';
    return true;
}

} // namespace

QByteArray joinPdfs(const std::vector<QByteArray>& parts)
{
    // A single part is returned as it is, without being read.
    if (parts.size() == 1)
        return parts.front();
    std::vector<Part> read;
    for (const QByteArray& pdf : parts) {
        auto part = readPart(pdf);
        if (!part)
            return {};
        read.push_back(std::move(*part));
    }
    if (read.empty())
        return {};
    // 1 the information, 2 the catalog, 3 the page tree, then each part's own objects.
    constexpr qint64 kInfo = 1, kCatalog = 2, kPages = 3;
    qint64 next = 4;
    std::vector<std::vector<qint64>> numbers;
    for (const Part& part : read) {
        // Info, catalog and page tree are not copied; the page tree maps to 3 so references to it
        // reach the joined tree. Parts with 6 and 5 table entries give the first part's two other
        // objects 4 and 5, the second's one object 6, and next ends at 7.
        std::vector<qint64> renumber(part.objects.size(), 0);
        for (qint64 n = 1; n < qint64(part.objects.size()); ++n)
            if (!part.objects[n].isEmpty() && n != part.info && n != part.root && n != part.pages)
                renumber[n] = next++;
        renumber[part.pages] = kPages;
        numbers.push_back(std::move(renumber));
    }

    std::vector<qint64> offsets(next, 0);
    QByteArray out = read.front().header.toByteArray();
    out.reserve(std::accumulate(parts.begin(), parts.end(), qsizetype(0),
                                [](qsizetype sum, const QByteArray& p) { return sum + p.size(); }));
    offsets[kInfo] = out.size();
    // Only the first part's info survives, as object 1, its references renumbered by that part's
    // map.
    if (!renumbered(read.front().objects[read.front().info], kInfo, numbers.front(), out))
        return {};
    offsets[kCatalog] = out.size();
    out += "2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
    qint64 pageCount = 0;
    QByteArray kids;
    for (size_t p = 0; p < read.size(); ++p) {
        const Part& part = read[p];
        for (qint64 n = 1; n < qint64(part.objects.size()); ++n) {
            const qint64 number = numbers[p][n];
            if (number == 0 || number == kPages)
                continue;
            offsets[number] = out.size();
            if (!renumbered(part.objects[n], number, numbers[p], out))
                return {};
        }
        for (const qint64 kid : part.kids) {
            kids += QByteArray::number(numbers[p][kid]) + " 0 R\n";
            ++pageCount;
        }
    }
    offsets[kPages] = out.size();
    out += "3 0 obj\n<<\n/Type /Pages\n/Kids \n[\n" + kids + "]\n/Count " + QByteArray::number(pageCount)
         + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    const qsizetype xref = out.size();
    // Entry 0 heads the free list; every number from 1 gets its 10-digit offset, each entry 20
    // bytes with its blank and newline.
    out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    for (qint64 n = 1; n < next; ++n)
        out += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace rt
