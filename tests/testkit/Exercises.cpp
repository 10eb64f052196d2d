/*
 * Fills the shared RORozoModule state with ready-made exercises for tests, and writes small real
 * media files for them. Every media file goes through mediaPath, which reads the documents folder
 * of the installed system double, so installDoubles() must run before any file is written. Picture
 * Match and Sound Match first call matchPairs, which sets ItemCount and sizes the three pair
 * columns from the texts. They then put a name and a path per item into their own arrays. A failed
 * write only records a gtest failure, and the path is still returned, so the test carries on and
 * fails later.
 */
#include "testkit/Exercises.h"

#include "shell/RORozoModule.h"
#include "testkit/Doubles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace tk {

namespace {

// Index i of the result holds texts[i] from 0 up, and the rest stay empty Variants. Texts past
// `size` are dropped. For example, column({"a","b"}, 4) gives "a", "b", empty, empty.
QVector<rt::Variant> column(const QStringList& texts, int size)
{
    QVector<rt::Variant> v(size);
    for (int i = 0; i < texts.size() && i < size; ++i)
        v[i] = texts[i];
    return v;
}

} // namespace

// ---- Media files ------------------------------------------------------------------------------

QString mediaPath(const QString& nameOrPath)
{
    // The documents folder of the system double ends in a slash, so plain concatenation gives a
    // valid path. For example, "sub/a.wav" becomes <root>/documents/sub/a.wav, and mkpath creates
    // "sub" first.
    const QString path = QDir::isAbsolutePath(nameOrPath) ? nameOrPath : system().documentsDir + nameOrPath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString writeClip(const QString& nameOrPath, const QByteArray& content)
{
    const QString path = mediaPath(nameOrPath);
    QFile f(path);
    // A short write counts as a failure, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        ADD_FAILURE() << "cannot write the clip " << path.toStdString();
    return path;
}

QStringList writeUnplayableClips(const QString& folder)
{
    // One xorshift step per byte, keeping its low byte, so cat.wav has the same 4096 bytes on
    // every run.
    QByteArray noise(4096, 0);
    quint32 x = 2463534242u;   // xorshift: the same bytes every run
    for (char& c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    // RIFF, WAVE, a PCM format chunk (mono, 8000 Hz, 8 bits) and a data chunk of 0 bytes.
    const QByteArray header = QByteArray::fromHex("52494646240000005741564566"
                                                  "6d7420100000000100010040"
                                                  "1f0000401f00000100080064"
                                                  "61746100000000");
    const QStringList paths{writeClip(folder + "/cat.wav", noise), writeClip(folder + "/dog.wav", header),
                            writeClip(folder + "/apple.mp3", "Apples are red or green.\r\n")};
    // The lengths are keyed by bare file name, so the zero length applies whatever folder the
    // clips were written into.
    for (const char* name : {"cat.wav", "dog.wav", "apple.mp3"})
        media().setDuration(name, 0);
    return paths;
}

QString writePicture(const QString& nameOrPath, const QColor& colour, const QSize& size, const QColor& spot)
{
    const QString path = mediaPath(nameOrPath);
    // Each picture is drawn and packed once a run; the walks write the same ones again and again.
    static std::map<std::tuple<QRgb, int, int, QRgb, bool>, QByteArray> packed;
    // The reference points into the static map, so a picture is drawn only while its entry is
    // empty. The spot's validity is part of the key as well as its rgba, so a picture without a
    // spot never shares an entry with a spotted one.
    QByteArray& png = packed[{colour.rgba(), size.width(), size.height(), spot.rgba(), spot.isValid()}];
    if (png.isEmpty()) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        if (spot.isValid()) {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(spot);
            // The spot is a circle whose diameter is two thirds of the shorter side, centred in
            // the picture. At the default 60x60, r is 20.
            const double r = std::min(size.width(), size.height()) / 3.0;
            p.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), r, r);
        }
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed encode empties the entry, so the next call tries again and this call reports a
        // failure below.
        if (!img.save(&buffer, "PNG"))
            png.clear();
    }
    QFile f(path);
    if (png.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
        ADD_FAILURE() << "cannot write the picture " << path.toStdString();
    return path;
}

// Each step turns the hue by 137 degrees modulo 360, at fixed saturation and value. For example, i
// = 1, 2, 3 gives hues 137, 274 and 51.
QColor itemColour(int i) { return QColor::fromHsv((i * 137) % 360, 160, 230); }

QImage grain(const QSize& size, const std::function<int(int x, int y)>& shade)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 x = 2463534242u;   // xorshift: the same picture every run
    for (int py = 0; py < size.height(); ++py)
        for (int px = 0; px < size.width(); ++px) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const int v = shade(px, py);
            // Each channel takes its own byte of the shared xorshift state, reduced modulo 41 and
            // shifted down by 20, which gives an offset between -20 and +20. The result is clamped
            // to 0..255. For example, a shade of 250 with a byte of 40 gives 270, which is clamped
            // to 255.
            const auto channel = [&](int shift) { return std::clamp(v + int((x >> shift) % 41) - 20, 0, 255); };
            image.setPixel(px, py, qRgb(channel(0), channel(8), channel(16)));
        }
    return image;
}

// ---- Texts ------------------------------------------------------------------------------------

QStringList numbered(const QString& pattern, int n)
{
    QStringList l;
    // A count of zero or less gives an empty list.
    for (int i = 1; i <= n; ++i)
        l << pattern.arg(i);
    return l;
}

// ---- Match ------------------------------------------------------------------------------------

void matchPairs(const QStringList& fixed, const QStringList& jumbled, const QStringList& shuffled)
{
    auto& m = RORozoModule;
    const int n = int(jumbled.size());
    m.ItemCount = n;
    // Each column gets N + 1 slots, where N is the count of jumbled texts. A `fixed` or `shuffled`
    // list shorter than that leaves its trailing slots empty.
    m.FixedItems = column(fixed, n + 1);
    m.JumbledItems = column(jumbled, n + 1);
    m.ShuffledItems = column(shuffled, n + 1);
    m.CaptionBanner = QStringLiteral("Corvandel");
}

QString textMatchClip(const QString& name)
{
    RORozoModule.TextMatchSoundPath = writeClip(name);
    // Only the file name part is stored as the name, while the path is the full one from
    // writeClip.
    RORozoModule.TextMatchSoundName = QFileInfo(name).fileName();
    return RORozoModule.TextMatchSoundPath;
}

void pictureMatch(const QStringList& texts, const QStringList& shuffled, const std::vector<QColor>& colours)
{
    matchPairs({}, texts, shuffled);
    auto& m = RORozoModule;
    // The fixed column is empty. Pictures go to the 0-based slots 0..texts.size()-1, capped by the
    // size of PicturePaths.
    for (int i = 0; i < texts.size() && i < int(m.PicturePaths.size()); ++i) {
        const QString name = QStringLiteral("picture%1.png").arg(i);
        m.PictureNames[i] = name;
        m.PicturePaths[i] = writePicture(name, size_t(i) < colours.size() ? colours[i] : itemColour(i));
    }
}

void soundMatch(const QStringList& texts, const QStringList& shuffled)
{
    matchPairs({}, texts, shuffled);
    auto& m = RORozoModule;
    for (int i = 0; i < texts.size() && i < int(m.SoundPaths.size()); ++i) {
        m.SoundNames[i] = QStringLiteral("clip%1.wav").arg(i);
        m.SoundPaths[i] = writeClip(m.SoundNames[i]);
    }
}

void picSound(int pictures, int clips, const std::vector<QColor>& colours)
{
    auto& m = RORozoModule;
    // At most 16 of each kind are written. ItemCount and the pair columns are not touched here.
    for (int i = 0; i < pictures && i < 16; ++i) {
        m.PSPictureNames[i] = QStringLiteral("ps%1.png").arg(i);
        m.PSPicturePaths[i] = writePicture(m.PSPictureNames[i], size_t(i) < colours.size() ? colours[i] : itemColour(i));
    }
    for (int i = 0; i < clips && i < 16; ++i) {
        m.PSSoundNames[i] = QStringLiteral("ps%1.wav").arg(i);
        m.PSSoundPaths[i] = writeClip(m.PSSoundNames[i]);
    }
    m.CaptionBanner = QStringLiteral("Corvandel");
}

// ---- Mix & Gap --------------------------------------------------------------------------------

void mixGapWords(const QStringList& words, const std::vector<int>& gaps)
{
    auto& m = RORozoModule;
    const int n = int(words.size());
    m.WordCount = n;
    m.TextWords = QVector<QString>(n + 1);
    m.WordLengths = QVector<int>(n + 1);
    for (int i = 1; i <= n; ++i) {
        m.TextWords[i] = words[i - 1];
        m.WordLengths[i] = int(words[i - 1].size());
    }
    // The words joined by single blanks. For example, "The", "cat" gives 7.
    m.TextLength = int(words.join(QLatin1Char(' ')).size());
    m.GapWords.fill(QString());
    m.GapPositions.fill(0);
    m.GapCount = 0;
    for (int position : gaps) {
        // Gap slot 0 is never used, because GapCount is raised before the write. A gap outside
        // 1..N, or past the 60th, is reported and skipped. Ascending order is not checked. For
        // example, "The cat sat" with gaps {2} gives GapWords[1] = "cat" and GapPositions[1] = 2.
        if (position < 1 || position > n || m.GapCount >= 60) {
            ADD_FAILURE() << "no word " << position << " for a gap";
            continue;
        }
        ++m.GapCount;
        m.GapWords[m.GapCount] = words[position - 1];
        m.GapPositions[m.GapCount] = position;
    }
    m.CaptionBanner = QStringLiteral("Corvandel");
}

void mixGapText(const QString& text, const std::vector<int>& gaps)
{
    // Runs of blanks yield no empty words, so "a  b" becomes two words, with a TextLength of 3.
    mixGapWords(text.split(QLatin1Char(' '), Qt::SkipEmptyParts), gaps);
}

// ---- Dialogue ---------------------------------------------------------------------------------

void dialogue(const QStringList& a, const QStringList& b)
{
    auto& m = RORozoModule;
    m.SpeakerALines.fill(QString());
    m.SpeakerBLines.fill(QString());
    // The counts are cut to the array sizes, and the fills above clear any lines left from an
    // earlier exercise.
    m.SpeakerACount = int(std::min<qsizetype>(a.size(), m.SpeakerALines.size()));
    m.SpeakerBCount = int(std::min<qsizetype>(b.size(), m.SpeakerBLines.size()));
    for (int i = 0; i < m.SpeakerACount; ++i)
        m.SpeakerALines[i] = a[i];
    for (int i = 0; i < m.SpeakerBCount; ++i)
        m.SpeakerBLines[i] = b[i];
    m.CaptionBanner = QStringLiteral("Corvandel");
}

// ---- Multi-Choice -----------------------------------------------------------------------------

void multiChoice(const QString& title, const std::vector<Question>& questions)
{
    auto& m = RORozoModule;
    m.QuizTitle = title;
    // Slots past the new QuestionCount keep whatever they held before.
    m.QuestionCount = int(std::min<size_t>(questions.size(), 100));
    for (int q = 0; q < m.QuestionCount; ++q) {
        const Question& question = questions[q];
        m.QuestionTexts[q] = question.text;
        m.AnswerCounts[q] = int(std::min<qsizetype>(question.answers.size(), 10));
        // All 11 slots are rewritten, so answers from an earlier quiz never remain. If `right` is
        // not below the answer count, every held answer is marked "False".
        for (int a = 0; a < 11; ++a) {
            const bool held = a < m.AnswerCounts[q];
            m.AnswerTexts[q][a] = held ? question.answers[a] : QString();
            m.AnswerFeedback[q][a].clear();
            m.AnswerCorrect[q][a] = held ? rt::Variant(a == question.right ? "True" : "False") : rt::Variant();
        }
    }
    m.CaptionBanner = QStringLiteral("Corvandel");
}

} // namespace tk
