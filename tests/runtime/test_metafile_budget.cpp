// The work a metafile may ask for: files that would take long to draw are refused as they
// are read, as pictures this program cannot show; clip art the size of the largest real
// drawings, and every metafile of the kit and of the fuzz corpus, still reads.
#include "testkit/Exercises.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/Metafile.h"
#include "runtime/Picture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <random>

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

using MetafileBudgetTest = tk::ScreenTest;

// Each file keeps within every limit on what a metafile holds, yet drawing it would take
// seconds; each is refused when read, and LoadPicture gives the error of any picture it
// cannot show.
TEST_F(MetafileBudgetTest, AFileThatWouldTakeLongToDrawIsRefusedAsItIsRead)
{
    std::mt19937 random(57);
    const QByteArray wholeWindowEllipse = tk::metafileRecord(0x0418, {768, 1024, 0, 0});
    const struct {
        const char* what;
        QByteArray records;
    } cases[] = {
        // Edges crossing every row of the picture again and again.
        {"polygons of random points", times(tk::metafileRecord(0x0324, {20'000}, randomPoints(random, 20'000)), 3)},
        // A pen 40 units wide along a line thrown about.
        {"a wide pen along random points",
         tk::metafileRecord(0x02FA, {0, 40, 0, 0, 0}) + tk::metafileRecord(0x012D, {0}) +
             tk::metafileRecord(0x0325, {5'000}, randomPoints(random, 5'000))},
        // Shapes filling the whole picture over and over.
        {"ellipses over the whole picture", times(wholeWindowEllipse, 2'000)},
        // More letters than any drawing labels itself with.
        {"letters", kFont + times(tk::metafileRecord(0x0521, {50}, QByteArray(50, 'w') + xy(100, 100)), 2'500)},
        // A bitmap of more pixels than any picture's frame shows.
        {"bitmap pixels", tk::stretchedBitmap(0, 0, 1024, 768, 4096, 4096, 1, {})},
    };
    for (const auto& c : cases) {
        const QByteArray file = tk::metafileOf(c.records, 2, QSize(1024, 768));
        ASSERT_LE(file.size(), Metafile::kMaxFileBytes) << c.what;
        EXPECT_EQ(Metafile::read(file), nullptr) << c.what;
    }
    const QString path = tk::mediaPath("ellipses.wmf");
    tk::putFileBytes(path, tk::metafileOf(times(wholeWindowEllipse, 2'000), 0, QSize(1024, 768)));
    try {
        LoadPicture(path);
        ADD_FAILURE() << "read";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::UnexpectedError);
    }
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
