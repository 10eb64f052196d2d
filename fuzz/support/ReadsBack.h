#pragma once
// Read, write, read again: what a reader accepted is written with the program's own writer,
// and the reader must take the written bytes and find in them what it found the first time.
// A refusal or a difference aborts the run (the input is the finding), after a line on
// stderr saying which.
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace fuzzsupport {

[[noreturn]] inline void readBackFailed(const char* what, const QByteArray& written)
{
    std::fprintf(stderr, "read, write, read again: %s (%lld bytes written)\n", what,
                 static_cast<long long>(written.size()));
    std::abort();
}

// `first` is what the reader accepted. `write(first)` gives the bytes the program writes of
// it; `read(bytes)` reads them again, throwing (anything) to refuse them; `same(first,
// second)` says whether the two reads agree. Returns the second read.
template <class T, class Write, class Read, class Same>
T readsBack(const T& first, Write write, Read read, Same same)
{
    const QByteArray written = write(first);
    std::optional<T> second;
    try {
        second.emplace(read(written));
    } catch (...) {
        readBackFailed("the reader refuses what the writer wrote", written);
    }
    if (!same(first, *second))
        readBackFailed("the second read differs from the first", written);
    return std::move(*second);
}

// The same for an exercise file format: `Format::lines` is its writer, written as
// Format::write writes a file (textfmt::exerciseFileBytes), and two reads agree when the
// writer makes the same lines of both (every field the file stores, as the writer puts it;
// the media paths, rebuilt on each read, are no part of a file). `parse(bytes)` is the format's reader.
// When they differ, the first line that differs is shown on stderr, as each read writes it.
// A file written in UTF-8 must read the same without its byte-order mark (as a Linux text
// editor saves it), unless its text itself begins with U+FEFF, which would then stand where
// the mark stood.
template <class Format, class T, class Parse>
T exerciseReadsBack(const T& first, Parse parse)
{
    const auto write = [](const T& fields) { return textfmt::exerciseFileBytes(Format::lines(fields)); };
    const auto same = [](const T& a, const T& b) {
        const QStringList one = Format::lines(a), two = Format::lines(b);
        if (one == two)
            return true;
        qsizetype at = 0;
        while (at < one.size() && at < two.size() && one[at] == two[at])
            ++at;
        const auto shown = [](const QStringList& lines, qsizetype i) {
            return i < lines.size() ? QByteArray("\"" + lines[i].left(80).toUtf8().toPercentEncoding(" ") + "\"")
                                    : QByteArray("(none)");
        };
        std::fprintf(stderr, "line %lld: first read %s, second read %s\n", static_cast<long long>(at + 1),
                     shown(one, at).constData(), shown(two, at).constData());
        return false;
    };
    T second = readsBack(first, write, parse, same);

    const QByteArray written = write(first);
    const QByteArray unmarked = written.sliced(rt::textStart(written));
    if (unmarked.size() != written.size() && !unmarked.startsWith(rt::kUtf8Bom)) {
        try {
            if (!same(first, parse(unmarked)))
                readBackFailed("the UTF-8 file without its byte-order mark reads as something else", unmarked);
        } catch (...) {
            readBackFailed("the reader refuses the UTF-8 file without its byte-order mark", unmarked);
        }
    }
    return second;
}

} // namespace fuzzsupport
