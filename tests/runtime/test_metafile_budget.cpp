// What a metafile may cost: a file whose reading and drawing count more work than the limit
// is refused as it is read, as a picture this program cannot show; real clip art, every
// metafile of the kit and of the fuzz corpus, still reads.
#include "testkit/CostlyMetafiles.h"
#include "testkit/Exercises.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/Metafile.h"
#include "runtime/Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <atomic>
#include <random>
#include <thread>

using namespace rt;

namespace {

QByteArray xy(int x, int y)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint16>(qint16(x), out.data());
    qToLittleEndian<qint16>(qint16(y), out.data() + 2);
    return out;
}

// `n` points thrown at random over the 1024 x 768 window.
QByteArray randomPoints(std::mt19937& random, int n)
{
    std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += xy(x(random), y(random));
    return out;
}

QByteArray times(const QByteArray& records, int n) { return records.repeated(n); }

const QByteArray kFont = tk::metafileRecord(0x02FB, {-40, 0, 0, 0, 400},
                                            QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0')) +
                         tk::metafileRecord(0x012D, {0});

// Time stands still for reading unless a test moves it (as in every test program): the clock
// is only a safety net; the work counted decides.
class MetafileBudgetTest : public tk::ScreenTest {
protected:
    void TearDown() override
    {
        Metafile::setClock([] { return qint64(0); });
        tk::ScreenTest::TearDown();
    }
};

// The drawings of real clip art kept with the tests, and a star of 92 points as a drawing
// program writes it.
std::vector<std::pair<QString, QByteArray>> realDrawings()
{
    std::vector<std::pair<QString, QByteArray>> files;
    const QDir dir(QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/runtime/data/clipart"));
    for (const QString& name : dir.entryList({QStringLiteral("*.wmf")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.emplace_back(name, f.readAll());
    }
    files.emplace_back(QStringLiteral("star of 92 points"), tk::starMetafile());
    return files;
}

// A file is refused by the work of reading it and drawing it once (1024 pixels on its longer
// side, whatever its own size), counted before anything is drawn: each of these files, all
// within every limit on what a metafile holds and each slow to draw whole, counts more than
// the limit and is refused with the clock standing still; the kit's small clip art counts
// little and is read.
TEST_F(MetafileBudgetTest, ACostlyFileIsRefusedByTheWorkItWouldTake)
{
    std::mt19937 random(57);
    const auto window = [](const QByteArray& records) { return tk::metafileOf(records, 2, QSize(1024, 768)); };
    // 32,767 edges across the whole width, all within one row.
    QByteArray zigzag;
    for (int i = 0; i < Metafile::kMaxPolygonPoints; ++i)
        zigzag += xy(i % 2 ? 1023 : 0, 384 + (i % 4 == 1));
    std::vector<std::pair<const char*, QByteArray>> cases = {
        {"600 texts of huge letters", tk::hugeLettersMetafile()},
        {"4,000 holes cut and restored", tk::manyHolesMetafile()},
        // Edges crossing every row of the picture again and again.
        {"a polygon of random points", window(tk::metafileRecord(0x0324, {20'000}, randomPoints(random, 20'000)))},
        {"edges across one row", window(tk::metafileRecord(0x0324, {Metafile::kMaxPolygonPoints}, zigzag))},
        // A pen 40 units wide along a line thrown about.
        {"a wide pen along random points",
         window(tk::metafileRecord(0x02FA, {0, 40, 0, 0, 0}) + tk::metafileRecord(0x012D, {0}) +
                tk::metafileRecord(0x0325, {5'000}, randomPoints(random, 5'000)))},
        // Shapes filling the whole picture over and over.
        {"ellipses over the whole picture", window(times(tk::metafileRecord(0x0418, {768, 1024, 0, 0}), 2'000))},
        {"letters", window(kFont + times(tk::metafileRecord(0x0521, {50}, QByteArray(50, 'w') + xy(100, 100)), 1'900))},
        {"20,000 rectangles over the whole picture", window(times(tk::metafileRecord(0x041B, {768, 1024, 0, 0}), 20'000))},
        // One record, costly on its own: a wide pen, a dashed one across the picture in the
        // opaque mode, drawn into a picture whose own size is a pixel.
        {"one wide line of 32,767 random points, own size 1 x 1",
         tk::metafileOf(tk::metafileRecord(0x020C, {768, 1024}) + tk::metafileRecord(0x02FA, {0, 60, 0, 0, 0}) +
                            tk::metafileRecord(0x012D, {0}) +
                            tk::metafileRecord(0x0325, {Metafile::kMaxPolygonPoints}, randomPoints(random, Metafile::kMaxPolygonPoints)),
                        2, QSize(1, 1))},
        {"one dashed zigzag across the picture",
         window(tk::metafileRecord(0x0102, {2}) + tk::metafileRecord(0x02FA, {1, 0, 0, 0, 0}) + tk::metafileRecord(0x012D, {0}) +
                times(tk::metafileRecord(0x0325, {Metafile::kMaxPolygonPoints}, zigzag), 2))},
    };
    // Every crafted kind but the bitmap, at either own size.
    for (const tk::Crafted kind : tk::kCrafted)
        for (const bool tiny : {true, false})
            if (kind != tk::Crafted::RunLengthBitmap)
                cases.emplace_back(tk::craftedName(kind), tk::craftedMetafile(kind, tiny));
    for (const auto& [what, file] : cases) {
        ASSERT_LE(file.size(), Metafile::kMaxFileBytes) << what;
        EXPECT_GT(Metafile::work(file), Metafile::kMaxWork) << what;
        if (Metafile::work(file) <= Metafile::kMaxWork) continue;
        EXPECT_EQ(Metafile::read(file), nullptr) << what;
    }
    for (auto kind : {tk::Metafile::Filled, tk::Metafile::Text, tk::Metafile::Zigzag, tk::Metafile::Wide}) {
        const qint64 work = Metafile::work(tk::metafileBytes(kind));
        EXPECT_GT(work, 0) << int(kind);
        EXPECT_LT(work, Metafile::kMaxWork / 100) << int(kind);
        EXPECT_NE(Metafile::read(tk::metafileBytes(kind)), nullptr) << int(kind);
    }
    // A damaged file has no work: it is refused for that.
    EXPECT_EQ(Metafile::work(tk::metafileBytes(tk::Metafile::Garbage)), -1);
}

// The count decides alike on every machine: the same file counts the same work every time,
// and a real drawing read on the real clock beside busy threads on every core counts the same
// and is shown. Every real drawing counts at most a tenth of the limit.
TEST_F(MetafileBudgetTest, TheWorkCountedIsTheSameWhateverElseRuns)
{
    const auto files = realDrawings();
    ASSERT_GE(files.size(), 7u);
    std::vector<qint64> quiet;
    for (const auto& [what, file] : files) {
        const qint64 work = Metafile::work(file);
        EXPECT_GT(work, 0) << what.toStdString();
        EXPECT_LE(work, Metafile::kMaxWork / 10) << what.toStdString();
        EXPECT_EQ(Metafile::work(file), work) << what.toStdString();
        quiet.push_back(work);
    }
    Metafile::setClock(nullptr);   // the processor time of the reading thread
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (unsigned i = 0; i < qMax(2u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&] {
            volatile quint64 spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    std::vector<qint64> loaded;
    std::vector<bool> shown;
    for (const auto& [what, file] : files) {
        loaded.push_back(Metafile::work(file));
        shown.push_back(Metafile::read(file) != nullptr);
    }
    stop = true;
    for (std::thread& t : busy)
        t.join();
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(loaded[i], quiet[i]) << files[i].first.toStdString();
        EXPECT_TRUE(shown[i]) << files[i].first.toStdString();
    }
}

// The clock is a safety net for work the count misses: a reading whose time passes
// kMaxReadTime is given up, however little work it counts.
TEST_F(MetafileBudgetTest, AReadingPastTheTimeLimitIsGivenUp)
{
    const QByteArray star = tk::starMetafile();
    qint64 now = 0;
    Metafile::setClock([&] { return now += Metafile::kMaxReadTime / 3; });
    EXPECT_EQ(Metafile::read(star), nullptr);
    now = 0;
    Metafile::setClock([&] { return now += 1'000; });
    EXPECT_NE(Metafile::read(star), nullptr);
}

// A metafile's bitmaps count in the pictures' decoding memory by the pixels they decode to:
// four bytes a pixel, a byte for one of a palette drawn as it is (kept as its indexes), with
// the copy of the part drawn and the drawing; a file's own bytes say little (a run-length
// bitmap of 2048 x 2048 is 70 KB). A photograph of 2048 x 2048 drawn at 1024 x 768 decodes to
// 1024 x 1024.
TEST_F(MetafileBudgetTest, AMetafilesBitmapsCountByThePixelsTheyDecodeTo)
{
    const qint64 drawing = qint64(Metafile::kDrawnSide) * Metafile::kDrawnSide * 4, pixels = 2048 * 2048;
    const auto file = [](const QByteArray& records) { return tk::metafileOf(records, 0, QSize(1024, 768)); };
    EXPECT_EQ(Metafile::readingBytes(tk::craftedMetafile(tk::Crafted::RunLengthBitmap, false)), pixels * 2 + drawing);
    EXPECT_EQ(Metafile::readingBytes(file(tk::stretchedBitmap(0, 0, 1024, 768, 2048, 2048, 24, {}))), pixels * 2 + drawing);
    EXPECT_EQ(Metafile::readingBytes(file(tk::stretchedBitmap(0, 0, 1024, 768, 2048, 2048, 8, {}))), pixels * 2 + drawing);
    EXPECT_EQ(Metafile::readingBytes(file(tk::metafileRecord(0x0201, {0, 0}))), drawing);
}

// Letters that fall off the picture are not drawn, nor counted: 2,000 texts of 50 letters
// spaced 3,000 units apart (a letter or two of each on the picture) are shown.
TEST_F(MetafileBudgetTest, LettersOffThePictureAreLeftOut)
{
    QByteArray records = kFont, spacing;
    for (int i = 0; i < 50; ++i)
        spacing += tk::crafted::words({3'000});
    for (int i = 0; i < 2'000; ++i)
        records += tk::metafileRecord(0x0A32, {i % 700 + 40, i % 900, 50, 0}, QByteArray(50, 'W') + spacing);
    const QByteArray file = tk::metafileOf(records, 1, QSize(1024, 768));
    EXPECT_LT(Metafile::work(file), Metafile::kMaxWork / 4);
    QImage drawn;
    EXPECT_NE(Metafile::read(file, &drawn), nullptr);
    EXPECT_EQ(drawn.size(), QSize(1024, 768));
}

// A file refused as it is read is a picture the program cannot show to LoadPicture: one that
// counts too much work, one beyond a limit on what it holds.
TEST_F(MetafileBudgetTest, ARefusedFileIsAPictureTheProgramCannotShow)
{
    const QString costly = tk::mediaPath("letters.wmf"), large = tk::mediaPath("large.wmf");
    tk::putFileBytes(costly, tk::hugeLettersMetafile());
    // A bitmap of more pixels than any picture's frame shows.
    tk::putFileBytes(large, tk::metafileOf(tk::stretchedBitmap(0, 0, 1024, 768, 4096, 4096, 1, {}), 2, QSize(1024, 768)));
    for (const QString& path : {costly, large}) {
        try {
            LoadPicture(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::UnexpectedError) << path.toStdString();
        }
    }
}

// Every drawing of real clip art is shown: the largest drawings of a collection made into
// placeable metafiles by a drawing program (scripts/clipart-to-wmf.sh), the hardest of them
// kept with the tests, all of them when CORVANDEL_CLIPART_DIR names the folder it made. The
// time they take is shown by bench_metafile; with that folder, the slowest is printed.
TEST_F(MetafileBudgetTest, EveryDrawingOfRealClipArtIsShown)
{
    QStringList files;
    for (const QString& folder : {QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/runtime/data/clipart"), qEnvironmentVariable("CORVANDEL_CLIPART_DIR")}) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.wmf")}, QDir::Files))
            files << dir.filePath(name);
    }
    ASSERT_GE(files.size(), 6);
    // In processor time of the process: a metafile is read on a thread of Qt's pool.
    const auto processTime = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    qint64 slowest = 0;
    QString slowestFile;
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray bytes = f.readAll();
        QImage drawn;
        const qint64 start = processTime();
        const auto drawing = Metafile::read(bytes, &drawn);
        if (const qint64 took = processTime() - start; took > slowest)
            slowest = took, slowestFile = file;
        ASSERT_NE(drawing, nullptr) << file.toStdString();
        // Something of it is drawn.
        const QImage shown = drawn.convertToFormat(QImage::Format_ARGB32);
        bool painted = false;
        for (int y = 0; y < shown.height() && !painted; y += 3)
            for (int x = 0; x < shown.width() && !painted; x += 3)
                painted = qAlpha(shown.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << file.toStdString();
    }
    if (qEnvironmentVariableIsSet("CORVANDEL_CLIPART_DIR"))
        std::printf("%d drawings; the slowest, %s, read and drawn in %.1f ms of processor time\n", int(files.size()),
                    qPrintable(QFileInfo(slowestFile).fileName()), double(slowest) / 1e6);
    // As a screen shows one.
    EXPECT_TRUE(LoadPicture(files.first()).isDrawing());
}

// The same kinds of content at the size real clip art has them is drawn.
TEST_F(MetafileBudgetTest, ClipArtTheSizeOfTheLargestRealDrawingsReads)
{
    QByteArray wave;
    for (int i = 0; i < 2'000; ++i)
        wave += xy(i / 2 + 10, 384 + int(300 * std::sin(i / 100.0)));
    const auto window = [](const QByteArray& records) { return tk::metafileOf(records, 1, QSize(1024, 768)); };
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        // The most shapes and the most points real drawings hold, with their labels.
        {"6,400 shapes", tk::clipArtMetafile(6'400, 13, 1'100)},
        {"310,000 points", tk::clipArtMetafile(1'250, 250, 1'100)},
        // Shapes over the whole picture, layer on layer; a thick outline; a scanned page.
        {"shapes over the whole picture", window(times(tk::metafileRecord(0x0418, {768, 1024, 0, 0}), 40))},
        {"a thick outline", window(tk::metafileRecord(0x02FA, {0, 12, 0, 0, 0}) + tk::metafileRecord(0x012D, {0}) +
                                   tk::metafileRecord(0x0325, {2'000}, wave))},
        {"a bitmap of 1700 x 2200", window(tk::stretchedBitmap(0, 0, 1024, 768, 1'700, 2'200, 1, {}))},
    };
    for (const auto& c : cases)
        EXPECT_NE(Metafile::read(c.file), nullptr) << c.what;
}

// Every metafile the kit makes for the tests, and every one of the fuzz corpus that reads as
// a picture, reads within the budget.
TEST_F(MetafileBudgetTest, TheKitsAndTheCorpussMetafilesRead)
{
    using K = tk::Metafile;
    for (K kind : {K::RedRectangle, K::Plain, K::Text, K::Filled, K::Zigzag, K::Hairlines, K::Circle, K::Accents, K::Wide, K::Bitmaps})
        EXPECT_NE(Metafile::read(tk::metafileBytes(kind)), nullptr) << int(kind);
    const QDir corpus(QStringLiteral(CORVANDEL_SOURCE_DIR "/fuzz/corpus/metafile"));
    const QStringList files = corpus.entryList({QStringLiteral("*.wmf")}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    for (const QString& name : files) {
        if (name == QLatin1String("truncated.wmf"))
            continue;   // damaged on purpose
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_NE(Metafile::read(f.readAll()), nullptr) << name.toStdString();
    }
}

} // namespace
