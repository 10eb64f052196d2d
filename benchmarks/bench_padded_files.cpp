// The worst file of each reader: a valid exercise followed by empty lines up to one byte
// short of the reader's size cap (16 MiB; Picture Match 4 MiB, Pic-Sound 1 MiB). A reader
// reads no line after the last one its counts call for, so such a file must cost about what
// the exercise alone costs: well under 0.3 s of CPU and 64 MB. The kinds: 0 Mix & Gap,
// 1 Multi-Choice, 2 Dialogue, 3 Text Match, 4 Picture Match, 5 Sound Match, 6 Pic-Sound. The
// paddings: 0 CR LF lines, 1 LF lines (the file then comes as one line: the text readers cut
// it at every LF, the other three refuse it), 2 CR LF lines of Welsh letters in UTF-8 without
// the byte-order mark (the whole file is checked as UTF-8 before the first field is read).
//
// peak_MB is the program's largest resident size so far, start_MB the same before the first
// case: run one case per program (--benchmark_filter='PaddedFileIsRead/kind:3/padding:0$') and the
// difference is what the reads took at most.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <sys/resource.h>

namespace {

struct Reader {
    const char* file;
    QByteArray exercise;   // CR LF lines
    qint64 cap;
    void (*read)(const QString& path);
};

QByteArray picSound()
{
    QByteArray out = "Listen and look.\r\n";
    for (int i = 0; i < 16; ++i)
        out += "s" + QByteArray::number(i) + ".wav\r\np" + QByteArray::number(i) + ".png\r\n";
    return out + "12\r\n 300 \r\n";
}

double peakMegabytesPaddedFiles()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void readAny(const QString& path, void (*read)(const QString&))
{
    try {
        read(path);
    } catch (const rt::RuntimeError&) {
        // A refused file costs what it costs too.
    }
}

const Reader kReaders[] = {
    {"padded.QTX", "3\r\nThe\r\ncat\r\nsat\r\nTiles.\r\nMix.\r\n\r\n1\r\n\"cat\",2\r\nFill.\r\n 0 \r\n", textfmt::kMaxFileBytes,
     [](const QString& p) { MixGapFile::read(p, "/m/"); }},
    {"padded.QXM", "Quiz\r\nChoose.\r\n 1 \r\nWhich?\r\n 2 \r\nthis\r\nYes!\r\nTrue\r\nthat\r\n\r\nFalse\r\n\r\n\r\n\r\n 0 \r\n",
     textfmt::kMaxFileBytes, [](const QString& p) { MultiChoiceFile::read(p, "/m/"); }},
    {"padded.QXD", " 1 \r\n 1 \r\nOrder.\r\nHalves.\r\nWords.\r\nGaps.\r\nHello.\r\nHi there.\r\n 0 \r\n\r\n",
     textfmt::kMaxFileBytes, [](const QString& p) { DialogueFile::read(p, "/m/"); }},
    {"padded.QXL", " 2 \r\nMatch them.\r\ncat\r\ndog\r\nchat\r\nchien\r\n\r\n1\r\n\r\n 0 \r\n", textfmt::kMaxFileBytes,
     [](const QString& p) { TextMatchFile::read(p); }},
    {"padded.QXP", " 2 \r\nName them.\r\np1.png\r\np2.png\r\ncat\r\ndog\r\n\r\n 0 \r\n", PictureMatchFile::kMaxBytes,
     [](const QString& p) { PictureMatchFile::read(p); }},
    {"padded.QXS", " 2 \r\nListen.\r\nc1.wav\r\nc2.wav\r\none\r\ntwo\r\n\r\n1\r\n4\r\n 0 \r\n", textfmt::kMaxFileBytes,
     [](const QString& p) { SoundMatchFile::read(p); }},
    {"padded.QSS", picSound(), PicSoundFile::kMaxBytes, [](const QString& p) { PicSoundFile::read(p); }},
};

void PaddedFileIsRead(benchmark::State& state)
{
    // The program's size before any case ran (a case runs more than once).
    static const double before = peakMegabytesPaddedFiles();
    const Reader& reader = kReaders[state.range(0)];
    const int padding = int(state.range(1));
    const bool lf = padding == 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(reader.file));
    QByteArray bytes = reader.exercise;
    if (lf)
        bytes.replace("\r\n", "\n");
    const QByteArray line = lf ? "\n" : padding == 2 ? "t\xC5\xB7 d\xC5\xB5r\r\n" : "\r\n";
    // Written a piece at a time, so that the file is never held whole here.
    const QByteArray piece = line.repeated(32 * 1024);
    qint64 size = bytes.size() + (reader.cap - 1 - bytes.size()) / line.size() * line.size();
    {
        QFile f(path);
        bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        for (qint64 left = size - bytes.size(); written && left > 0; left -= piece.size())
            written = f.write(piece.constData(), std::min<qint64>(left, piece.size())) > 0;
        if (!written || !f.flush() || f.size() != size) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    state.counters["file_MB"] = double(size) / (1024 * 1024);
    state.counters["start_MB"] = before;
    for (auto _ : state)
        readAny(path, reader.read);
    state.counters["peak_MB"] = peakMegabytesPaddedFiles();
}
BENCHMARK(PaddedFileIsRead)
    ->ArgNames({"kind", "padding"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace
