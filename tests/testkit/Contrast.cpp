// Whether every text on screen stands out from what lies around its letters, measured in what
// the window shows.
#include "testkit/Contrast.h"

#include "runtime/ContrastRatio.h"
#include "runtime/Seam.h"
#include "testkit/Captions.h"
#include "testkit/ShownControls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QHashFunctions>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tk {

namespace {

QString nameOfContrast(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

QString hex(QRgb c) { return QColor(c).name(QColor::HexRgb).toUpper(); }

// The window as the pupil sees it, drawn once for every text on it.
struct Shot {
    QImage image;
    QWidget* window = nullptr;
};

// What is looked for in the shot: texts that stand out too little, lines drawn across texts.
struct Looks {
    bool contrast = true;
    bool crossing = false;
    bool clipping = false;
};

// A text's place in the shot (pixels) and the ink its letters are drawn in.
struct Letters {
    QRect area;
    QRgb ink = 0;
    double pointSize = 0;
};

// The cores of the letters: pixels of the ink within a few steps on every channel (their
// smoothed edges blend into what lies behind).
bool isInk(QRgb p, QRgb ink)
{
    constexpr int kNear = 24;
    return std::abs(qRed(p) - qRed(ink)) <= kNear && std::abs(qGreen(p) - qGreen(ink)) <= kNear &&
           std::abs(qBlue(p) - qBlue(ink)) <= kNear;
}

// The colour seen most often; of two seen as often, the lower value.
QRgb commonest(const std::unordered_map<QRgb, int>& seen)
{
    return std::min_element(seen.begin(), seen.end(), [](auto& x, auto& y) {
               return x.second != y.second ? x.second > y.second : x.first < y.first;
           })->first;
}

// Relative luminance from a table of the 256 channel values.
double luminance(QRgb p)
{
    static const auto channel = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = rt::linearChannel(v);
        return t;
    }();
    return 0.2126 * channel[size_t(qRed(p))] + 0.7152 * channel[size_t(qGreen(p))] + 0.0722 * channel[size_t(qBlue(p))];
}

// Where the letters stand out less than they should: how many of their pixels were measured,
// how many of them stand out less, and the commonest faint background (on a picture, the mean
// of the faint pixels around the letters).
struct Finding {
    int judged = 0, faint = 0;
    double ratio = 0;
    QRgb back = 0;
};

// Working room for measuring one place after another: the buffers grow to the largest place
// and are kept, since fresh memory for every text costs more than the measuring.
struct Room {
    std::vector<char> ink, rows, nearInk, solid, background, faintRest;
    std::vector<QRgb> colour;
    std::vector<int> columns;
    std::vector<std::vector<int>> sums;
    size_t sumsTaken = 0;
};

Room& room()
{
    static Room r;
    return r;
}

// `n` zeroed bytes of a kept buffer.
char* zeroed(std::vector<char>& v, size_t n)
{
    v.assign(n, 0);
    return v.data();
}

// Counts over every square of a w x h grid through a table of sums, kept in the working room.
class SquareSums {
public:
    template <class Counted>
    SquareSums(int w, int h, const Counted& counted) : W_(size_t(w) + 1)
    {
        Room& r = room();
        if (r.sums.size() <= r.sumsTaken)
            r.sums.emplace_back();
        std::vector<int>& sums = r.sums[r.sumsTaken++];
        sums.resize(W_ * (size_t(h) + 1));
        std::fill_n(sums.begin(), W_, 0);
        for (size_t y = 0; y < size_t(h); ++y) {
            sums[(y + 1) * W_] = 0;
            for (size_t x = 0; x < size_t(w); ++x)
                sums[(y + 1) * W_ + x + 1] = int(counted(y * size_t(w) + x)) + sums[y * W_ + x + 1] +
                                             sums[(y + 1) * W_ + x] - sums[y * W_ + x];
        }
        sums_ = sums.data();
    }
    // The count in columns [x0, x1) and rows [y0, y1).
    int in(size_t x0, size_t y0, size_t x1, size_t y1) const
    {
        return sums_[y1 * W_ + x1] - sums_[y0 * W_ + x1] - sums_[y1 * W_ + x0] + sums_[y0 * W_ + x0];
    }

private:
    size_t W_;
    const int* sums_ = nullptr;
};

// Each ink pixel against the background around it, leaving out the ink and the two pixels
// beside it (the smoothed edges, which blend the two). On plain colours, the background is the
// one of the place's broad colours that most of the pixels a few steps round it show: a letter
// across the edge of two backgrounds is so measured on both, and a line passing near a letter
// is not taken for its background. Where no broad colour lies near (a picture, a gradient), a
// letter pixel is faint when most of the smooth pixels round it stand out less than they
// should. A pixel deep inside a thick stroke, with no background near, is not measured; a
// place nearly all ink is letters on their own colour.
Finding measure(const Shot& shot, const Letters& t)
{
    const QRect a = t.area & shot.image.rect();
    if (a.isEmpty())
        return {};
    const int w = a.width(), h = a.height();
    const size_t n = size_t(w) * size_t(h);
    const double inkLight = luminance(t.ink);
    auto apart = [&](QRgb p) { return rt::luminanceRatio(luminance(p), inkLight); };
    Room& kept = room();
    kept.sumsTaken = 0;
    char* ink = zeroed(kept.ink, n);
    kept.colour.resize(n);
    QRgb* colour = kept.colour.data();
    int inks = 0;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.image.constScanLine(a.top() + y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[a.left() + x] | 0xFF000000u;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            colour[i] = p;
            if (isInk(p, t.ink)) {
                ink[i] = 1;
                ++inks;
            }
        }
    }
    if (inks == 0)
        return {};
    if (inks * 10 > w * h * 9) {
        std::unordered_map<QRgb, int> others;
        for (size_t i = 0; i < n; ++i)
            if (!ink[i])
                ++others[colour[i]];
        QRgb back = t.ink;
        if (!others.empty())
            back = commonest(others);
        return {inks, inks, apart(back), back};
    }
    // The ink and the pixels within two steps of it, spread along the rows, then down the
    // columns, each by a count of the ink in a sliding window.
    constexpr int kEdge = 2;
    char* rows = zeroed(kept.rows, n);
    char* nearInk = zeroed(kept.nearInk, n);
    for (int y = 0; y < h; ++y) {
        const char* in = ink + size_t(y) * size_t(w);
        char* out = rows + size_t(y) * size_t(w);
        int count = 0;
        for (int x = 0; x < std::min(w, kEdge); ++x)
            count += in[x];
        for (int x = 0; x < w; ++x) {
            if (x + kEdge < w)
                count += in[x + kEdge];
            if (x - kEdge - 1 >= 0)
                count -= in[x - kEdge - 1];
            out[x] = count > 0;
        }
    }
    std::vector<int>& columns = kept.columns;
    columns.assign(size_t(w), 0);
    for (int y = 0; y < std::min(h, kEdge); ++y)
        for (int x = 0; x < w; ++x)
            columns[size_t(x)] += rows[size_t(y) * size_t(w) + size_t(x)];
    for (int y = 0; y < h; ++y) {
        if (y + kEdge < h)
            for (int x = 0; x < w; ++x)
                columns[size_t(x)] += rows[size_t(y + kEdge) * size_t(w) + size_t(x)];
        if (y - kEdge - 1 >= 0)
            for (int x = 0; x < w; ++x)
                columns[size_t(x)] -= rows[size_t(y - kEdge - 1) * size_t(w) + size_t(x)];
        for (int x = 0; x < w; ++x)
            nearInk[size_t(y) * size_t(w) + size_t(x)] = columns[size_t(x)] > 0;
    }
    const int r = kEdge + std::max(2, int(std::ceil(t.pointSize * 96.0 / 72.0 * 0.15)));
    // A background is a colour whose solid patches fill a part of the place (a twentieth at
    // least); the smoothed edges are many colours of a few pixels each. Only pixels of a solid
    // patch count: the same colour on all four sides.
    char* solid = zeroed(kept.solid, n);
    std::unordered_map<QRgb, int> patches;
    int* counting = nullptr;
    QRgb lastPatch = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            auto same = [&](int sx, int sy) {
                return sx < 0 || sx >= w || sy < 0 || sy >= h || colour[size_t(sy) * size_t(w) + size_t(sx)] == colour[i];
            };
            if (!nearInk[i] && same(x - 1, y) && same(x + 1, y) && same(x, y - 1) && same(x, y + 1)) {
                solid[i] = 1;
                // Runs of one colour are counted without looking it up again.
                if (!counting || lastPatch != colour[i]) {
                    counting = &patches[colour[i]];
                    lastPatch = colour[i];
                }
                ++*counting;
            }
        }
    const int fill = std::max(1, (w * h - inks) / 20);
    std::vector<QRgb> backs;
    for (const auto& [c, count] : patches)
        if (count >= fill)
            backs.push_back(c);
    std::sort(backs.begin(), backs.end());
    std::vector<SquareSums> sums;
    for (QRgb b : backs)
        sums.emplace_back(w, h, [&](size_t i) { return solid[i] && colour[i] == b; });
    Finding f;
    std::unordered_map<QRgb, int> faintOn;
    // The letter pixels with no broad colour near, measured below on what else lies round them.
    std::vector<size_t> unplaced;
    auto square = [&](size_t i) {
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        return std::array<size_t, 4>{size_t(std::max(0, x - r)), size_t(std::max(0, y - r)), size_t(std::min(w, x + r + 1)),
                                     size_t(std::min(h, y + r + 1))};
    };
    for (size_t i = 0; i < n; ++i) {
        if (!ink[i])
            continue;
        const auto [x0, y0, x1, y1] = square(i);
        // The background most of the square around the pixel shows.
        int most = 0;
        QRgb around = 0;
        for (size_t b = 0; b < backs.size(); ++b)
            if (const int count = sums[b].in(x0, y0, x1, y1); count > most) {
                most = count;
                around = backs[b];
            }
        if (most == 0) {
            unplaced.push_back(i);
            continue;
        }
        ++f.judged;
        if (apart(around) < kReadableContrast) {
            ++f.faint;
            ++faintOn[around];
        }
    }
    // What else lies round those letters: a picture's pixels, or a gradient's, where they change
    // little from one to the next. A pixel that differs much from one beside it is an edge (of
    // a shape in the picture, of a letter), and one whose colour lies between the ink and a broad
    // colour is a smoothed tone of a thin letter drawn on it.
    char* faintRest = nullptr;
    int faintOnPicture = 0;
    if (!unplaced.empty()) {
        auto blend = [&](QRgb p) {
            for (QRgb b : backs) {
                const double d[3] = {double(qRed(t.ink) - qRed(b)), double(qGreen(t.ink) - qGreen(b)),
                                     double(qBlue(t.ink) - qBlue(b))};
                const double q[3] = {double(qRed(p) - qRed(b)), double(qGreen(p) - qGreen(b)), double(qBlue(p) - qBlue(b))};
                const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                const double along = dd > 0 ? std::clamp((q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / dd, 0.0, 1.0) : 0.0;
                double off = 0;
                for (int k = 0; k < 3; ++k)
                    off += (q[k] - along * d[k]) * (q[k] - along * d[k]);
                if (off <= 24.0 * 24.0)
                    return true;
            }
            return false;
        };
        char* background = zeroed(kept.background, n);
        faintRest = zeroed(kept.faintRest, n);
        constexpr int kSmooth = 32;
        auto near = [](QRgb p, QRgb q) {
            return std::abs(qRed(p) - qRed(q)) <= kSmooth && std::abs(qGreen(p) - qGreen(q)) <= kSmooth &&
                   std::abs(qBlue(p) - qBlue(q)) <= kSmooth;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                auto smooth = [&](int sx, int sy) {
                    return sx < 0 || sx >= w || sy < 0 || sy >= h ||
                           near(colour[size_t(sy) * size_t(w) + size_t(sx)], colour[i]);
                };
                background[i] = !nearInk[i] && smooth(x - 1, y) && smooth(x + 1, y) && smooth(x, y - 1) &&
                                smooth(x, y + 1) && !blend(colour[i]);
                faintRest[i] = background[i] && apart(colour[i]) < kReadableContrast;
            }
        const SquareSums rest(w, h, [&](size_t i) { return bool(background[i]); });
        const SquareSums faintInRest(w, h, [&](size_t i) { return bool(faintRest[i]); });
        for (size_t i : unplaced) {
            const auto [x0, y0, x1, y1] = square(i);
            const int others = rest.in(x0, y0, x1, y1);
            if (others == 0)
                continue;   // deep inside a thick stroke
            ++f.judged;
            if (faintInRest.in(x0, y0, x1, y1) * 2 > others) {
                ++f.faint;
                ++faintOnPicture;
            }
        }
    }
    if (f.faint == 0)
        return f;
    if (faintOnPicture * 2 >= f.faint) {
        // The mean of the picture's pixels that stand out too little.
        double red = 0, green = 0, blue = 0;
        int count = 0;
        for (size_t i = 0; i < n; ++i)
            if (faintRest[i]) {
                red += qRed(colour[i]);
                green += qGreen(colour[i]);
                blue += qBlue(colour[i]);
                ++count;
            }
        f.back = qRgb(qRound(red / count), qRound(green / count), qRound(blue / count));
    } else {
        f.back = commonest(faintOn);
    }
    f.ratio = apart(f.back);
    return f;
}

// The measure of a place, remembered by what it shows: most texts look the same from one look to
// the next (one pair found changes two of them), and the same pixels in the same ink measure the
// same. The place is known by its size, the ink, the text's size and two hashes of its pixels.
Finding measureOnce(const Shot& shot, const Letters& t)
{
    const QRect a = t.area & shot.image.rect();
    if (a.isEmpty())
        return {};
    size_t one = 0, other = 0;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const uchar* row = shot.image.constScanLine(y) + size_t(a.left()) * sizeof(QRgb);
        const size_t bytes = size_t(a.width()) * sizeof(QRgb);
        one = qHashBits(row, bytes, one);
        other = std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(row), bytes)) ^ (other * 1099511628211ull);
    }
    using Key = std::tuple<int, int, QRgb, double, size_t, size_t>;
    static std::map<Key, Finding> measured;
    const Key key{a.width(), a.height(), t.ink, t.pointSize, one, other};
    if (const auto at = measured.find(key); at != measured.end())
        return at->second;
    if (measured.size() > 100000)
        measured.clear();
    return measured[key] = measure(shot, t);
}

void judge(const Shot& shot, const Letters& t, const QString& what, QStringList& faults)
{
    const Finding f = measureOnce(shot, t);
    // A faint pixel here and there is a letter brushing a line; a twentieth of them is a part
    // of the text the pupil cannot read.
    if (f.faint == 0 || f.faint * 20 < f.judged)
        return;
    faults << QStringLiteral("%1 at %2:1 (%3 on %4) over %5% of its letters")
                  .arg(what)
                  .arg(f.ratio, 0, 'f', 2)
                  .arg(hex(t.ink), hex(f.back))
                  .arg(f.faint * 100 / f.judged);
}

QRect inShot(const Shot& shot, QWidget* w, const QRect& r)
{
    return QRect(w->mapTo(shot.window, r.topLeft()), r.size());
}

// The ink of words whose colour is not known beforehand: in `area` of the shot, the colour that
// stands out most from the commonest one (the background); none where only one colour shows.
std::optional<QRgb> measuredInk(const Shot& shot, const QRect& area)
{
    const QRect a = area & shot.image.rect();
    std::unordered_map<QRgb, int> seen;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.image.constScanLine(y));
        for (int x = a.left(); x <= a.right(); ++x)
            ++seen[line[x] | 0xFF000000u];
    }
    if (seen.size() < 2)
        return std::nullopt;
    const QRgb back = commonest(seen);
    const double backLight = luminance(back);
    QRgb ink = back;
    double best = 1;
    for (const auto& [c, n] : seen)
        if (const double k = rt::luminanceRatio(luminance(c), backLight); k > best || (k == best && k > 1 && c < ink)) {
            best = k;
            ink = c;
        }
    return ink;
}

// ---- Lines drawn across a text ---------------------------------------------------------------

// Where a straight line of one colour, a few pixels thick at most, runs into the place of a line
// of letters (`text`, in the shot): unbroken for two ems or more along it, or down for one and a
// half times the height of a line of letters. No stroke of a letter is that long and a ground is
// thicker. A line under the letters is broken where they cover it, so it is found where it runs
// into their place; a text's own underline or strikeout (`ownRules`) is no line across it.
// Returns what was found, or nothing.
std::optional<QString> lineAcross(const QImage& image, const QRect& text, double em, double lineHeight, int aboveCaps,
                                  bool ownRules)
{
    const QRect r = text & image.rect();
    if (r.isEmpty())
        return std::nullopt;
    auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u; };
    // The ground the letters stand on, however thin a strip of it shows between them and
    // what lies beside them, is no line.
    std::unordered_map<QRgb, int> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++seen[at(x, y)];
    const QRgb ground = commonest(seen);
    constexpr int kThickest = 3;
    // How many of the rows (or columns) next to a run, going away from it by `step`, show its
    // colour along a third of it or more: a gap between two letters, open above and below them,
    // is as wide as the ground beside it there.
    auto alike = [&](QRgb c, int from, int step, int a0, int a1, bool rows) {
        int n = 0;
        for (int k = from + step; n <= kThickest; k += step, ++n) {
            if (k < 0 || k >= (rows ? image.height() : image.width()))
                break;
            int same = 0;
            for (int a = a0; a < a1; ++a)
                same += (rows ? at(a, k) : at(k, a)) == c;
            if (same * 3 < a1 - a0)
                break;
        }
        return n;
    };
    // Whether the rows (or columns) just outside a run of `c`, `k` before it and after it, stand
    // apart from it along half of it or more on both sides: a line does, a band of a gradient or
    // a picture does not.
    auto standsApart = [&](QRgb c, int before, int after, int a0, int a1, bool rows) {
        for (int k : {before, after}) {
            if (k < 0 || k >= (rows ? image.height() : image.width()))
                return false;
            int apart = 0;
            for (int a = a0; a < a1; ++a) {
                const QRgb p = rows ? at(a, k) : at(k, a);
                apart += std::max({std::abs(qRed(p) - qRed(c)), std::abs(qGreen(p) - qGreen(c)), std::abs(qBlue(p) - qBlue(c))}) >= 48;
            }
            if (apart * 2 < a1 - a0)
                return false;
        }
        return true;
    };
    const int along = int(std::ceil(2 * em));
    // Along the line, from the height of the capitals down to above its last row: the room above
    // them for accents touches what stands just above the line of letters, and its last row what
    // stands just below.
    if (!ownRules)
        for (int y = r.top() + std::max(1, aboveCaps); y < r.bottom(); ++y)
            for (int x = r.left(); x <= r.right();) {
                const QRgb c = at(x, y);
                int x0 = x, x1 = x + 1;
                while (x1 <= r.right() && at(x1, y) == c)
                    ++x1;
                x = x1;
                if (c == ground)
                    continue;
                while (x0 > 0 && at(x0 - 1, y) == c)
                    --x0;
                while (x1 < image.width() && at(x1, y) == c)
                    ++x1;
                if (x1 - x0 < along)
                    continue;
                const int up = alike(c, y, -1, x0, x1, true), down = alike(c, y, 1, x0, x1, true);
                if (1 + up + down <= kThickest && standsApart(c, y - up - 1, y + down + 1, x0, x1, true))
                    return QStringLiteral("a line %1 px long at row %2 in %3").arg(x1 - x0).arg(y - r.top()).arg(hex(c));
            }
    const int down = int(std::ceil(1.5 * lineHeight));
    // Across the line, inside its ends: an edge a letter stands against is no line across it.
    for (int x = r.left() + 1; x < r.right(); ++x)
        for (int y = r.top(); y <= r.bottom();) {
            const QRgb c = at(x, y);
            int y0 = y, y1 = y + 1;
            while (y1 <= r.bottom() && at(x, y1) == c)
                ++y1;
            y = y1;
            if (c == ground)
                continue;
            while (y0 > 0 && at(x, y0 - 1) == c)
                --y0;
            while (y1 < image.height() && at(x, y1) == c)
                ++y1;
            if (y1 - y0 < down)
                continue;
            const int left = alike(c, x, -1, y0, y1, false), right = alike(c, x, 1, y0, y1, false);
            if (1 + left + right <= kThickest && standsApart(c, x - left - 1, x + right + 1, y0, y1, false))
                return QStringLiteral("a line %1 px long at column %2 in %3").arg(y1 - y0).arg(x - r.left()).arg(hex(c));
        }
    return std::nullopt;
}

// Each line of a label's text as the label lays it out (wrapped at blanks in its box unless it
// is sized to its one line, top-aligned), in pixels of its container: as wide as its letters
// and as high as its ascent and descent.
std::vector<QRectF> linesOf(rt::Label& l)
{
    const double border = l.BorderStyle() ? rt::kTwipsPerPixel : 0;
    const QRectF box(rt::px(l.Left() + border), rt::px(l.Top() + border), rt::px(l.Width() - 2 * border),
                     rt::px(l.Height() - 2 * border));
    QString text = l.Caption();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, l.Font().toQFont(), const_cast<QImage*>(&rt::measureDevice()));
    QTextOption option;
    option.setWrapMode(!l.AutoSize() || l.WordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    std::vector<QRectF> lines;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        const double w = line.naturalTextWidth();
        const double x = l.Alignment() == rt::vbRightJustify ? box.width() - w
                         : l.Alignment() == rt::vbCenter     ? (box.width() - w) / 2
                                                             : 0;
        lines.emplace_back(box.left() + x, box.top() + y, w, line.ascent() + line.descent());
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

// How many rows of a label's letters its own box cuts off at its bottom edge: the label's text
// drawn as the label draws it (same font, place, wrapping and alignment) but with nothing to
// stop it, and the rows below the box where half a pixel of ink or more lands.
int rowsCutBelow(rt::Label& l)
{
    const double border = l.BorderStyle() ? rt::kTwipsPerPixel : 0;
    const QRectF box(rt::px(l.Left() + border), rt::px(l.Top() + border), rt::px(l.Width() - 2 * border),
                     rt::px(l.Height() - 2 * border));
    if (box.width() <= 0 || box.height() <= 0)
        return 0;
    const QFont font = l.Font().toQFont();
    const QFontMetricsF fm(font, &rt::measureDevice());
    const int left = int(std::floor(box.left())), top = int(std::floor(box.top()));
    QImage free(int(std::ceil(box.right())) - left + 2, int(std::ceil(box.bottom() + 2 * fm.height())) - top + 2,
                QImage::Format_ARGB32_Premultiplied);
    free.fill(Qt::transparent);
    {
        QPainter p(&free);
        p.translate(-left, -top);
        p.setFont(font);
        p.setPen(Qt::black);
        const bool wrap = !l.AutoSize() || l.WordWrap();
        const int align = l.Alignment() == rt::vbRightJustify ? Qt::AlignRight
                          : l.Alignment() == rt::vbCenter     ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
        QString text = l.Caption();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        p.drawText(QRectF(box.left(), box.top(), box.width(), box.height() + 2 * fm.height()),
                   align | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0), text);
    }
    // The rows the box's clip leaves out, and the lines that should have shown in it.
    int cut = 0;
    for (int y = int(std::round(box.bottom())) - top; y < free.height(); ++y) {
        if (y < 0)
            continue;
        const auto* row = reinterpret_cast<const QRgb*>(free.constScanLine(y));
        bool ink = false;
        for (int x = 0; x < free.width() && !ink; ++x)
            ink = qAlpha(row[x]) >= 128;
        if (!ink)
            break;
        ++cut;
    }
    return cut;
}

// A label's words where its container draws them, in the label's fore colour, with room around the lines for the descents and the background beside them.
void checkLabelContrast(rt::Label& l, rt::Form& form, const Shot& shot, const Looks& looks, QStringList& faults)
{
    const QRectF text = shownText(l, form);
    rt::Container* in = l.container();
    QWidget* surface = in ? rt::Seam::surface(*in) : nullptr;
    if (text.isEmpty() || !surface)
        return;
    if (looks.crossing) {
        const QRectF shownPx(rt::px(text.left()), rt::px(text.top()), rt::px(text.width()), rt::px(text.height()));
        const QFontMetricsF fm(l.Font().toQFont(), &rt::measureDevice());
        for (const QRectF& line : linesOf(l)) {
            // Each line of letters where it shows, in the pixels it touches.
            const QRectF part = line & shownPx;
            if (part.isEmpty())
                continue;
            const QRect letters = QRect(QPoint(int(std::floor(part.left())), int(std::floor(part.top()))),
                                        QPoint(int(std::ceil(part.right())) - 1, int(std::ceil(part.bottom())) - 1)) &
                                  surface->rect();
            if (const auto across = lineAcross(shot.image, inShot(shot, surface, letters), l.Font().Size * 96.0 / 72.0,
                                               fm.ascent() + fm.descent(), int(std::floor(fm.ascent() - fm.capHeight())) - 1,
                                               l.Font().Underline || l.Font().Strikethrough)) {
                faults << QStringLiteral("%1 %2: \"%3\" has %4 drawn across its letters")
                              .arg(form.Name(), nameOfContrast(l), l.Caption(), *across);
                break;
            }
        }
    }
    if (looks.clipping)
        if (const int cut = rowsCutBelow(l); cut > 0)
            faults << QStringLiteral("%1 %2: \"%3\" has %4 row(s) of its letters cut off by its bottom edge")
                          .arg(form.Name(), nameOfContrast(l), l.Caption())
                          .arg(cut);
    if (!looks.contrast)
        return;
    // The label less its border, in the pixels it covers whole.
    const double border = l.BorderStyle() ? rt::kTwipsPerPixel : 0;
    const QRectF box(l.Left() + border, l.Top() + border, l.Width() - 2 * border, l.Height() - 2 * border);
    const double margin = l.Font().Size * 20 / 2;   // half the text's size, in twips
    const QRectF around = text.adjusted(-margin, -margin, margin, margin) & box;
    const int left = int(std::ceil(rt::px(around.left()) - 0.01)), top = int(std::ceil(rt::px(around.top()) - 0.01));
    const QRect pixels = QRect(QPoint(left, top), QPoint(int(std::floor(rt::px(around.right()) + 0.01)) - 1,
                                                         int(std::floor(rt::px(around.bottom()) + 0.01)) - 1)) &
                         surface->rect();
    // A disabled label's grey depends on what lies behind it, so it is found in the shot.
    const QRect area = inShot(shot, surface, pixels);
    const std::optional<QRgb> ink = l.Enabled() ? rt::toQColor(l.ForeColor()).rgb() : measuredInk(shot, area);
    if (ink)
        judge(shot, {area, *ink, l.Font().Size}, QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOfContrast(l), l.Caption()),
              faults);
}

// A windowed control's words within `area` of its widget, in the ink measured there.
void checkWords(QWidget* w, const QRect& area, const Shot& shot, const QString& what, QStringList& faults)
{
    const QRect a = inShot(shot, w, area & w->rect()) & shot.image.rect();
    if (const auto ink = measuredInk(shot, a))
        judge(shot, {a, *ink, w->font().pointSizeF()}, what, faults);
}

// A button's caption where its style lays it out.
void checkButtonContrast(rt::CaptionedControl& c, rt::Form& form, const Shot& shot, QStringList& faults)
{
    auto* b = qobject_cast<QAbstractButton*>(rt::Seam::widget(c));
    if (!b || b->text().trimmed().isEmpty() || !c.Enabled())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (!qobject_cast<QPushButton*>(b))
        element = b->inherits("QCheckBox") ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    checkWords(b, b->style()->subElementRect(element, &opt, b), shot,
               QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOfContrast(c), c.Caption()), faults);
}

// A text box's or list's words inside its frame.
void checkBox(rt::Control& c, const QString& words, rt::Form& form, const Shot& shot, QStringList& faults)
{
    QWidget* w = rt::Seam::widget(c);
    if (!w || words.trimmed().isEmpty() || !c.Enabled())
        return;
    QRect area = w->contentsRect();
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(w))
        area = scroll->viewport()->geometry();
    checkWords(w, area, shot, QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOfContrast(c), words.left(40)), faults);
}

void checkContrast(rt::Control& c, rt::Form& form, const Shot& shot, const Looks& looks, QStringList& faults)
{
    if (auto* l = dynamic_cast<rt::Label*>(&c))
        checkLabelContrast(*l, form, shot, looks, faults);
    else if (!looks.contrast)
        return;
    else if (auto* b = dynamic_cast<rt::CaptionedControl*>(&c))
        checkButtonContrast(*b, form, shot, faults);
    else if (auto* t = dynamic_cast<rt::TextBox*>(&c))
        checkBox(*t, t->Text(), form, shot, faults);
    else if (auto* list = dynamic_cast<rt::ListControl*>(&c))
        checkBox(*list, list->ListCount() > 0 ? list->List(0) : QString(), form, shot, faults);
}

QStringList lookAt(rt::Form& form, const Looks& looks)
{
    QStringList faults;
    if (!form.loaded() || !form.Visible())
        return faults;
    QWidget* window = rt::Seam::window(form);
    if (!window)
        return faults;
    // The window drawn, background and all, into an image of its size kept from look to look: a
    // fresh image costs more to set up than the drawing.
    static std::map<std::pair<int, int>, QImage> images;
    QImage& drawn = images[{window->width(), window->height()}];
    if (drawn.isNull())
        drawn = QImage(window->size(), QImage::Format_RGB32);
    if (drawn.isNull())
        return faults;
    drawn.fill(Qt::black);   // nothing of an earlier window shows through
    window->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    const Shot shot{drawn, window};
    const OneLook look;
    forEachShownControl(form, [&](rt::Control& c) { checkContrast(c, form, shot, looks, faults); });
    return faults;
}

} // namespace

QStringList contrastFaults(rt::Form& form) { return lookAt(form, {.contrast = true, .crossing = false}); }

QStringList crossedTextFaults(rt::Form& form) { return lookAt(form, {.contrast = false, .crossing = true}); }

QStringList drawnTextFaults(rt::Form& form) { return lookAt(form, {.contrast = true, .crossing = true}); }

QStringList clippedLetterFaults(rt::Form& form) { return lookAt(form, {.contrast = false, .crossing = false, .clipping = true}); }

QStringList contrastFaultsOnScreen() { return faultsOnScreen(contrastFaults); }

} // namespace tk
