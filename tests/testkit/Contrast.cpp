// Whether every text on screen stands out from what lies around its letters, measured in what
// the window shows.
#include "testkit/Contrast.h"

#include "runtime/ContrastRatio.h"
#include "runtime/Seam.h"
#include "testkit/Captions.h"
#include "testkit/ShownControls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace tk {

namespace {

QString nameOf(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

QString hex(QRgb c) { return QColor(c).name(QColor::HexRgb).toUpper(); }

// The window as the pupil sees it, drawn once for every text on it.
struct Shot {
    QImage image;
    QWidget* window = nullptr;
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

// Where the letters stand out less than they should: how many of their pixels were measured,
// how many of them stand out less, and the commonest faint background.
struct Finding {
    int judged = 0, faint = 0;
    double ratio = 0;
    QRgb back = 0;
};

// Each ink pixel against the background around it: of the place's broad colours, the one most
// of the pixels a few steps round it show, leaving out the ink and the two pixels beside it (the
// smoothed edges, which blend the two). A letter across the edge of two backgrounds is so
// measured on both, and a line passing near a letter is not taken for its background. A pixel
// deep inside a thick stroke, with no background near, is not measured; a place nearly all ink
// is letters on their own colour.
Finding measure(const Shot& shot, const Letters& t)
{
    const QRect a = t.area & shot.image.rect();
    if (a.isEmpty())
        return {};
    const int w = a.width(), h = a.height();
    // How far each colour seen stands from the ink, worked out once per colour.
    std::map<QRgb, float> fromInk;
    auto apart = [&](QRgb p) {
        auto [at, fresh] = fromInk.try_emplace(p, 0.0f);
        if (fresh)
            at->second = float(rt::contrastRatio(QColor(p), QColor(t.ink)));
        return at->second;
    };
    std::vector<float> away(size_t(w) * size_t(h), 0);
    std::vector<char> ink(away.size(), 0);
    std::vector<QRgb> colour(away.size());
    std::map<QRgb, int> others;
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
            } else {
                away[i] = apart(p);
                ++others[p];
            }
        }
    }
    if (inks == 0)
        return {};
    if (inks * 10 > w * h * 9) {
        QRgb back = t.ink;
        if (!others.empty())
            back = std::max_element(others.begin(), others.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
        return {inks, inks, apart(back), back};
    }
    // Squares' maxima or minima, taken along the rows, then down the columns.
    auto spread = [&](const std::vector<float>& from, int r, auto pick) {
        std::vector<float> rows(from.size()), out(from.size());
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<float>& in = pass == 0 ? from : rows;
            std::vector<float>& to = pass == 0 ? rows : out;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float m = in[size_t(y) * size_t(w) + size_t(x)];
                    for (int k = -r; k <= r; ++k) {
                        const int sx = pass == 0 ? x + k : x, sy = pass == 0 ? y : y + k;
                        if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                            m = pick(m, in[size_t(sy) * size_t(w) + size_t(sx)]);
                    }
                    to[size_t(y) * size_t(w) + size_t(x)] = m;
                }
        }
        return out;
    };
    constexpr int kEdge = 2;
    const int r = kEdge + std::max(2, int(std::ceil(t.pointSize * 96.0 / 72.0 * 0.15)));
    std::vector<float> inkAt(ink.begin(), ink.end());
    const std::vector<float> byInk = spread(inkAt, kEdge, [](float x, float y) { return std::max(x, y); });
    // A background is a colour whose solid patches fill a part of the place (a twentieth at
    // least); the smoothed edges are many colours of a few pixels each. Each is counted in
    // every square around a pixel through a table of sums.
    // Only pixels of a solid patch count: the same colour on all four sides.
    std::vector<char> solid(colour.size(), 0);
    std::map<QRgb, int> patches;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            auto same = [&](int sx, int sy) {
                return sx < 0 || sx >= w || sy < 0 || sy >= h || colour[size_t(sy) * size_t(w) + size_t(sx)] == colour[i];
            };
            if (!ink[i] && byInk[i] == 0 && same(x - 1, y) && same(x + 1, y) && same(x, y - 1) && same(x, y + 1)) {
                solid[i] = 1;
                ++patches[colour[i]];
            }
        }
    const int fill = std::max(1, (w * h - inks) / 20);
    std::vector<QRgb> backs;
    for (const auto& [c, n] : patches)
        if (n >= fill)
            backs.push_back(c);
    const size_t W = size_t(w) + 1;
    std::vector<std::vector<int>> sums(backs.size(), std::vector<int>(W * (size_t(h) + 1), 0));
    for (size_t b = 0; b < backs.size(); ++b)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const int here = solid[i] && colour[i] == backs[b];
                sums[b][(size_t(y) + 1) * W + size_t(x) + 1] = here + sums[b][size_t(y) * W + size_t(x) + 1] +
                                                                sums[b][(size_t(y) + 1) * W + size_t(x)] -
                                                                sums[b][size_t(y) * W + size_t(x)];
            }
    Finding f;
    std::map<QRgb, int> faintOn;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink[size_t(y) * size_t(w) + size_t(x)])
                continue;
            // The background most of the square around the pixel shows.
            const size_t x0 = size_t(std::max(0, x - r)), x1 = size_t(std::min(w, x + r + 1));
            const size_t y0 = size_t(std::max(0, y - r)), y1 = size_t(std::min(h, y + r + 1));
            int most = 0;
            QRgb around = 0;
            for (size_t b = 0; b < backs.size(); ++b) {
                const auto& S = sums[b];
                const int n = S[y1 * W + x1] - S[y0 * W + x1] - S[y1 * W + x0] + S[y0 * W + x0];
                if (n > most) {
                    most = n;
                    around = backs[b];
                }
            }
            if (most == 0)
                continue;   // deep inside a thick stroke
            ++f.judged;
            if (apart(around) < kReadableContrast) {
                ++f.faint;
                ++faintOn[around];
            }
        }
    if (f.faint == 0)
        return f;
    f.back = std::max_element(faintOn.begin(), faintOn.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
    f.ratio = apart(f.back);
    return f;
}

void judge(const Shot& shot, const Letters& t, const QString& what, QStringList& faults)
{
    const Finding f = measure(shot, t);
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
    std::map<QRgb, int> seen;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            ++seen[shot.image.pixel(x, y) | 0xFF000000u];
    if (seen.size() < 2)
        return std::nullopt;
    const QColor back(
        std::max_element(seen.begin(), seen.end(), [](auto& x, auto& y) { return x.second < y.second; })->first);
    QRgb ink = back.rgb();
    double best = 1;
    for (const auto& [c, n] : seen)
        if (const double k = rt::contrastRatio(QColor(c), back); k > best) {
            best = k;
            ink = c;
        }
    return ink;
}

// A label's words where its container draws them, in the label's fore colour, with room around the lines for the descents and the background beside them.
void checkLabel(rt::Label& l, rt::Form& form, const Shot& shot, QStringList& faults)
{
    const QRectF text = shownText(l, form);
    rt::Container* in = l.container();
    QWidget* surface = in ? rt::Seam::surface(*in) : nullptr;
    if (text.isEmpty() || !surface)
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
        judge(shot, {area, *ink, l.Font().Size}, QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(l), l.Caption()),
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
void checkButton(rt::CaptionedControl& c, rt::Form& form, const Shot& shot, QStringList& faults)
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
               QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), c.Caption()), faults);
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
    checkWords(w, area, shot, QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), words.left(40)), faults);
}

void check(rt::Control& c, rt::Form& form, const Shot& shot, QStringList& faults)
{
    if (auto* l = dynamic_cast<rt::Label*>(&c))
        checkLabel(*l, form, shot, faults);
    else if (auto* b = dynamic_cast<rt::CaptionedControl*>(&c))
        checkButton(*b, form, shot, faults);
    else if (auto* t = dynamic_cast<rt::TextBox*>(&c))
        checkBox(*t, t->Text(), form, shot, faults);
    else if (auto* list = dynamic_cast<rt::ListControl*>(&c))
        checkBox(*list, list->ListCount() > 0 ? list->List(0) : QString(), form, shot, faults);
}

} // namespace

QStringList contrastFaults(rt::Form& form)
{
    QStringList faults;
    if (!form.loaded() || !form.Visible())
        return faults;
    Shot shot{form.capture().convertToFormat(QImage::Format_RGB32), rt::Seam::window(form)};
    if (shot.image.isNull() || !shot.window)
        return faults;
    forEachShownControl(form, [&](rt::Control& c) { check(c, form, shot, faults); });
    return faults;
}

QStringList contrastFaultsOnScreen() { return faultsOnScreen(contrastFaults); }

} // namespace tk
