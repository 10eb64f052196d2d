// Whether every caption on screen shows whole, measured as the runtime draws it.
#include "testkit/Captions.h"

#include "quiz/ResultsFolder.h"
#include "runtime/Seam.h"
#include "runtime/TextFile.h"
#include "shell/InstructionLimit.h"
#include "shell/RORozoModule.h"
#include "testkit/Exercises.h"
#include "testkit/ShownControls.h"
#include "testkit/TestKit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <unordered_map>

namespace tk {

namespace {

// A pixel either way is rounding, not a cut.
constexpr double kSlack = rt::kTwipsPerPixel;

// CRLF is replaced before a lone CR; in the other order "a\r\nb" would become "a\n\nb" and be
// measured one line too high.
QString shown(const QString& caption)
{
    QString s = caption;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

// An index below zero means the control is not in a control array; Label3 at index 1 is named
// "Label3(1)".
QString nameOf(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

// Faults are reported in whole twips.
QString twipsText(double t) { return QString::number(qRound(t)); }

// The control's rectangle in the form's client area (twips), and the part of the client area
// its containers let show.
struct Place {
    QRectF rect;
    QRectF visible;
};

// Gathers the control's containers from the inside outwards, then walks them from the outermost
// in. Each container's Left and Top are relative to the next one out, so the offsets add up.
// Example: a label at (30, 40) in a frame at (100, 200) on the form ends up at (130, 240), and it
// can show only where the client area and the frame overlap.
Place placeOf(rt::Control& c, rt::Form& form)
{
    // The containers from the control outwards; each one's place is in the next one's.
    std::vector<rt::Control*> holders;
    // The walk stops at the form, or at a container that is not a control; offsets beyond that
    // point are not added.
    for (rt::Container* in = c.container(); in && in != &form;) {
        auto* holder = dynamic_cast<rt::Control*>(in);
        if (!holder)
            break;
        holders.push_back(holder);
        in = holder->container();
    }
    // Visibility starts as the whole client area in scale units, and each container can only
    // narrow it.
    QRectF clip(0, 0, form.ScaleWidth(), form.ScaleHeight());
    double x = 0, y = 0;
    // Reverse order visits the outermost holder first, which is the one whose position is already
    // in form coordinates.
    for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
        const QRectF r((*it)->Left() + x, (*it)->Top() + y, (*it)->Width(), (*it)->Height());
        clip &= r;
        x = r.left();
        y = r.top();
    }
    return {QRectF(c.Left() + x, c.Top() + y, c.Width(), c.Height()), clip};
}

// Lets the inner rectangle stick out by up to one pixel on each side before it counts as outside.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

// Names only the sides that are past the one-pixel slack, each with its full overshoot in twips;
// sides inside the slack are left out.
QString sideOut(const QRectF& inner, const QRectF& outer)
{
    QStringList sides;
    if (inner.left() < outer.left() - kSlack)
        sides << QStringLiteral("left by %1").arg(twipsText(outer.left() - inner.left()));
    if (inner.top() < outer.top() - kSlack)
        sides << QStringLiteral("top by %1").arg(twipsText(outer.top() - inner.top()));
    if (inner.right() > outer.right() + kSlack)
        sides << QStringLiteral("right by %1").arg(twipsText(inner.right() - outer.right()));
    if (inner.bottom() > outer.bottom() + kSlack)
        sides << QStringLiteral("bottom by %1").arg(twipsText(inner.bottom() - outer.bottom()));
    return sides.join(QStringLiteral(", "));
}

// Any alignment other than right-justify or centre is drawn from the left.
int alignFlags(int alignment)
{
    return alignment == rt::vbRightJustify ? Qt::AlignRight : alignment == rt::vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Where a label draws its text (twips, form coordinates): wrapped at blanks in the label's
// width unless the label is sized to its one-line text, every line with its ascent and
// descent (the tails of g, p and y are part of the letters).
struct LabelText {
    Place place;
    QRectF box;     // the label less its border
    QRectF drawn;   // every line of the text as laid out
};

// The layouts worked out while a OneLook lives, each label's once.
std::unordered_map<const rt::Label*, LabelText>* laidOut = nullptr;

// Lays the caption out the way the label draws it. A border takes one pixel from each side. The
// text is measured in pixels on the runtime's measuring device, then converted back to twips.
// Lines always start at the top of the box.
LabelText layOut(rt::Label& l, rt::Form& form)
{
    const Place place = placeOf(l, form);
    QRectF box = place.rect;
    if (l.BorderStyle())
        box.adjust(rt::kTwipsPerPixel, rt::kTwipsPerPixel, -rt::kTwipsPerPixel, -rt::kTwipsPerPixel);
    const QFontMetricsF fm(l.Font().toQFont(), &rt::measureDevice());
    // Lines stay unwrapped only when AutoSize is on and WordWrap is off, because then the label
    // widens to fit its one-line text.
    const bool wrap = !l.AutoSize() || l.WordWrap();
    const QRectF pxBox(rt::px(box.left()), rt::px(box.top()), rt::px(box.width()), rt::px(box.height()));
    const int flags = alignFlags(l.Alignment()) | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // With word wrap, boundingRect returns the area the lines really take. When the text overflows
    // this can be taller, or wider for a single long word, than pxBox, and that difference is what
    // checkLabel looks for.
    const QRectF pxText = fm.boundingRect(pxBox, flags, shown(l.Caption()));
    const QRectF drawn(rt::twips(pxText.left()), rt::twips(pxText.top()), rt::twips(pxText.width()),
                       rt::twips(pxText.height()));
    return {place, box, drawn};
}

// With no OneLook alive, the label is laid out on every call. Inside a OneLook, the first layout
// of each label is kept and reused, keyed by the label's address. So a label's caption and font
// must not change while that OneLook lives.
LabelText labelText(rt::Label& l, rt::Form& form)
{
    if (!laidOut)
        return layOut(l, form);
    auto [at, fresh] = laidOut->try_emplace(&l);
    if (fresh)
        at->second = layOut(l, form);
    return at->second;
}

// Captions made only of blanks or line breaks are skipped. Each label gives at most one fault:
// overrunning its own box is reported first, and only a text that fits its box is then checked
// against the part of the window that shows.
void checkLabel(rt::Label& l, rt::Form& form, QStringList& faults)
{
    if (shown(l.Caption()).trimmed().isEmpty())
        return;
    const LabelText t = labelText(l, form);
    const QString what = QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(l), l.Caption());
    if (!inside(t.drawn, t.box))
        faults << QStringLiteral("%1 reaches beyond its label (%2) in %3 %4pt")
                      .arg(what, sideOut(t.drawn, t.box), l.Font().Name)
                      .arg(l.Font().Size);
    else if (!inside(t.drawn, t.place.visible))
        faults << QStringLiteral("%1 reaches beyond its window (%2)").arg(what, sideOut(t.drawn, t.place.visible));
}

// ---- What lies over a label's text ----------------------------------------------------------

// What a control paints, in twips of the form: a filled area, an outline a few pixels wide,
// or a line.
struct Mark {
    // The kind decides which fields count: rect for Area and Outline, edge for Outline only, line
    // for Segment only.
    enum Kind { Area, Outline, Segment } kind;
    QRectF rect;
    double edge = 0;   // an outline's width
    QLineF line;

    static Mark area(const QRectF& r) { return {Area, r, 0, {}}; }
    static Mark outline(const QRectF& r, double edge) { return {Outline, r, edge, {}}; }
    static Mark segment(const QLineF& l) { return {Segment, {}, 0, l}; }
};

// Declared ahead because marksOf, defined first, builds marks with it.
std::vector<Mark> marksFor(rt::Control& c, rt::Form& form);

// The marks worked out while a OneLook lives, each control's once.
std::unordered_map<const rt::Control*, std::vector<Mark>>* marked = nullptr;

// With no OneLook alive, the result is held in one static vector that the next call overwrites, so
// it must be used before marksOf is called again. Inside a OneLook the reference points into the
// map, and references to unordered_map elements stay valid when later entries are added.
const std::vector<Mark>& marksOf(rt::Control& c, rt::Form& form)
{
    static std::vector<Mark> last;
    if (!marked) {
        last = marksFor(c, form);
        return last;
    }
    auto [at, fresh] = marked->try_emplace(&c);
    if (fresh)
        at->second = marksFor(c, form);
    return at->second;
}

// A windowed control paints its whole rectangle. A label paints its whole rectangle if its back is
// opaque, and otherwise only where its text is drawn. An image paints its rectangle if it has a
// picture, and otherwise only its border. A shape paints its rectangle if filled or opaque, and
// otherwise a border BorderWidth pixels wide. Other kinds of control give no marks.
std::vector<Mark> marksFor(rt::Control& c, rt::Form& form)
{
    std::vector<Mark> marks;
    const QRectF r = placeOf(c, form).rect;
    if (rt::Seam::windowed(c)) {
        marks.push_back(Mark::area(r));
    } else if (auto* l = dynamic_cast<rt::Label*>(&c)) {
        if (l->BackStyle() == 1)
            marks.push_back(Mark::area(r));
        else if (!shown(l->Caption()).trimmed().isEmpty())
            marks.push_back(Mark::area(labelText(*l, form).drawn & r));
        if (l->BorderStyle())
            marks.push_back(Mark::outline(r, rt::kTwipsPerPixel));
    } else if (auto* i = dynamic_cast<rt::Image*>(&c)) {
        if (!i->Picture().isNull())
            marks.push_back(Mark::area(r));
        else if (i->BorderStyle())
            marks.push_back(Mark::outline(r, rt::kTwipsPerPixel));
    } else if (auto* s = dynamic_cast<rt::Shape*>(&c)) {
        if (s->FillStyle() == 0 || s->BackStyle() == 1)
            marks.push_back(Mark::area(r));
        else if (s->BorderStyle())
            marks.push_back(Mark::outline(r, s->BorderWidth() * rt::kTwipsPerPixel));
    } else if (auto* line = dynamic_cast<rt::Line*>(&c)) {
        // The container's origin in the form.
        const QPointF origin = r.topLeft() - QPointF(c.Left(), c.Top());
        marks.push_back(Mark::segment(QLineF(line->X1(), line->Y1(), line->X2(), line->Y2()).translated(origin)));
    }
    return marks;
}

// A segment meets the rectangle if either end point lies inside it or if it crosses one of the
// four edges. A segment lying wholly inside is caught by the end-point test.
bool segmentMeets(const QLineF& line, const QRectF& rect)
{
    if (rect.contains(line.p1()) || rect.contains(line.p2()))
        return true;
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()}, {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()}, {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF& e : edges)
        if (line.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// The text is shrunk by one pixel on each side first. A text two pixels or less across becomes
// empty and is never counted as covered.
bool covers(const Mark& m, const QRectF& text)
{
    // A pixel of overlap is rounding.
    const QRectF core = text.adjusted(kSlack, kSlack, -kSlack, -kSlack);
    if (core.isEmpty())
        return false;
    switch (m.kind) {
    case Mark::Area:
        return m.rect.intersects(core);
    case Mark::Outline:
        // An outline covers the text only where its edge crosses it. A text wholly inside the
        // hole, which is the outline's rectangle less its edge width on every side, is just
        // framed.
        return m.rect.intersects(core) && !inside(core, m.rect.adjusted(m.edge, m.edge, -m.edge, -m.edge));
    case Mark::Segment:
        return segmentMeets(m.line, core);
    }
    return false;
}

// The controls drawn over a label: those after it in its container's z-order, every windowed
// control of the container (they stand over whatever the container paints), and the windowed
// controls over each container it lies in.
std::vector<rt::Control*> drawnOver(rt::Label& l)
{
    std::vector<rt::Control*> over;
    rt::Control* self = &l;
    for (rt::Container* in = l.container(); in;) {
        bool after = false;
        for (rt::Control* c : in->children()) {
            if (c == self) {
                after = true;
                continue;
            }
            const bool windowed = rt::Seam::windowed(*c);
            // self is the label at the first level and the holding container at every level after
            // it.
            if ((self == &l && (after || windowed)) || (self != &l && windowed && after))
                over.push_back(c);
        }
        auto* holder = dynamic_cast<rt::Control*>(in);
        if (!holder)
            break;
        self = holder;
        in = holder->container();
    }
    return over;
}

// The tile games' square numbers stand in the squares' top-left corners by design, over the
// first letters of a part that fills its square's first line and over the hint on the last
// square.
bool meantToStandOver(const rt::Control& c, const rt::Form& form)
{
    // Only controls named Label4 on forms whose names begin with "frmTile" are exempt from the
    // cover check.
    return form.Name().startsWith(QLatin1String("frmTile")) && c.Name() == QLatin1String("Label4");
}

// A label wholly under a tile or a card is its placeholder, meant to show only once what
// stands over it goes.
bool wholeUnder(const QRectF& text, const std::vector<rt::Control*>& over, rt::Form& form)
{
    for (rt::Control* c : over)
        if (rt::Seam::shown(*c))
            for (const Mark& m : marksOf(*c, form))
                if (m.kind == Mark::Area && inside(text, m.rect))
                    return true;
    return false;
}

// Only the part of the text inside its box and inside the window is checked, so overruns already
// reported by checkLabel are not counted twice. Each control over the label gives at most one
// fault, because the loop stops at its first covering mark.
void checkCover(rt::Label& l, rt::Form& form, QStringList& faults)
{
    if (shown(l.Caption()).trimmed().isEmpty())
        return;
    const LabelText t = labelText(l, form);
    const QRectF text = t.drawn & t.box & t.place.visible;
    const std::vector<rt::Control*> over = drawnOver(l);
    // Only a text partly covered is cut.
    if (wholeUnder(text, over, form))
        return;
    for (rt::Control* c : over) {
        if (!rt::Seam::shown(*c) || meantToStandOver(*c, form))
            continue;
        for (const Mark& m : marksOf(*c, form))
            if (covers(m, text)) {
                faults << QStringLiteral("%1 %2: \"%3\" lies under %4").arg(form.Name(), nameOf(l), l.Caption(), nameOf(*c));
                break;
            }
    }
}

// A button's caption as its widget shows it: each line, down to its descent, within the style's
// contents rectangle.
void checkButton(rt::CaptionedControl& c, rt::Form& form, QStringList& faults)
{
    // Measures the text the widget actually holds, which may differ from Caption (for example when
    // cut with "…"). It uses the widget's own font rather than the measuring device.
    auto* b = qobject_cast<QAbstractButton*>(rt::Seam::widget(c));
    if (!b || b->text().trimmed().isEmpty())
        return;
    const QString what = QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), c.Caption());
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    // Push buttons use the push-button contents rectangle. Other buttons use the checkbox one if
    // the widget inherits QCheckBox, and the radio-button one otherwise.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QPushButton*>(b) == nullptr)
        element = b->inherits("QCheckBox") ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const QRect contents = b->style()->subElementRect(element, &opt, b);
    const QFontMetricsF fm(b->font());
    // Ampersands are taken out before measuring, since Qt draws the letter after one underlined
    // instead of showing the sign.
    const QStringList lines = b->text().split(u'\n');
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(u'&')));
    // Every line with its ascent and descent: the tails of g, p and y are part of the letters.
    const double high = fm.lineSpacing() * (lines.size() - 1) + fm.ascent() + fm.descent();
    const Place place = placeOf(c, form);
    // A push button's words keep clear of its frame on either side.
    const int room = contents.width() - (element == QStyle::SE_PushButtonContents ? 2 * rt::kCaptionMargin : 0);
    // Half a pixel either way is rounding, not a cut.
    if (widest > room + 0.5 || high > contents.height() + 0.5)
        faults << QStringLiteral("%1 needs %2 x %3 px in a %4 x %5 px caption area")
                      .arg(what)
                      .arg(std::ceil(widest))
                      .arg(std::ceil(high))
                      .arg(room)
                      .arg(contents.height());
    // Its lines break at a word's end: each word of the caption whole on one of them.
    if (element == QStyle::SE_PushButtonContents && lines.size() > 1) {
        QString caption = c.Caption();
        caption.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        // If the widget's lines, joined with single blanks, differ from the caption once white
        // space is collapsed, a break fell inside a word. For example, "Play again" shown as "Pla"
        // and "y again" gives "Pla y again". A text cut with "…" differs from its caption anyway,
        // so it is not checked.
        if (lines.join(u' ').simplified() != caption.simplified() && !b->text().contains(QChar(0x2026)))
            faults << QStringLiteral("%1 is parted inside a word: \"%2\"").arg(what, lines.join(u'/'));
    }
    // Where the text lies: centred on a button, after the indicator on the others.
    const double textLeft = element == QStyle::SE_PushButtonContents ? contents.center().x() - widest / 2 : contents.left();
    // The drawn area is capped at the contents rectangle, so only the part inside the button is
    // tested against the window.
    const QRectF drawn(place.rect.left() + rt::twips(textLeft), place.rect.top() + rt::twips(contents.top()),
                       rt::twips(std::min<double>(widest, contents.width())), rt::twips(std::min<double>(high, contents.height())));
    // A push button must lie wholly inside the window. For a checkbox or radio button, only the
    // area its text takes is tested.
    if (element == QStyle::SE_PushButtonContents ? !inside(place.rect, place.visible) : !inside(drawn, place.visible))
        faults << QStringLiteral("%1 lies beyond its window (%2)")
                      .arg(what, sideOut(element == QStyle::SE_PushButtonContents ? place.rect : drawn, place.visible));
}

void checkFrame(rt::Frame& f, rt::Form& form, QStringList& faults)
{
    // A frame's caption is measured as a single line in the frame's own font.
    const QString text = f.Caption();
    if (text.trimmed().isEmpty())
        return;
    const QFontMetricsF fm(f.Font().toQFont(), &rt::measureDevice());
    // The caption sits in the top border, a few pixels in from each corner.
    const double room = f.Width() - rt::twips(2 * 8);
    const double need = rt::twips(fm.horizontalAdvance(text));
    if (need > room + kSlack)
        faults << QStringLiteral("%1 %2: \"%3\" is %4 twips wide on a frame with room for %5")
                      .arg(form.Name(), nameOf(f), text, twipsText(need), twipsText(room));
    const Place place = placeOf(f, form);
    // The whole frame must lie inside the visible area, not only its caption.
    if (!inside(place.rect, place.visible))
        faults << QStringLiteral("%1 %2: \"%3\" lies beyond its window (%4)")
                      .arg(form.Name(), nameOf(f), text, sideOut(place.rect, place.visible));
}

// A panel: an opaque rectangle a third of the window wide or more, painted under the controls.
bool isPanel(rt::Control& c, rt::Form& form)
{
    // Example: on a form 11880 twips wide, an opaque rectangle or square counts as a panel from
    // 3960 twips wide. Positions are taken as they stand, so only direct children of the form are
    // placed correctly.
    auto* shape = dynamic_cast<rt::Shape*>(&c);
    return shape && (shape->BackStyle() == 1 || shape->FillStyle() == 0) && shape->Width() * 3 >= form.ScaleWidth() &&
           (shape->ShapeKind() == rt::Shape::Rectangle || shape->ShapeKind() == rt::Shape::Square);
}

// A button or the help picture lies wholly on a panel or wholly off it, never across its edge.
void checkPanels(rt::Form& form, QStringList& faults)
{
    // Only shown controls that are direct children of the form are looked at, both as panels and
    // as the controls placed on them.
    std::vector<QRectF> panels;
    for (rt::Control* c : form.children())
        if (rt::Seam::shown(*c) && isPanel(*c, form))
            panels.push_back(QRectF(c->Left(), c->Top(), c->Width(), c->Height()));
    for (rt::Control* c : form.children()) {
        if (!rt::Seam::shown(*c) || !(dynamic_cast<rt::CommandButton*>(c) || c->Name() == QLatin1String("HelpPic")))
            continue;
        const QRectF r(c->Left(), c->Top(), c->Width(), c->Height());
        // A control overlapping the panel by one pixel or less does not count. One that overlaps
        // further but is not inside the panel, give or take a pixel, gives one fault for each
        // panel it crosses.
        for (const QRectF& panel : panels)
            if (r.intersects(panel.adjusted(kSlack, kSlack, -kSlack, -kSlack)) && !inside(r, panel))
                faults << QStringLiteral("%1 %2 lies across the edge of the panel (%3)")
                              .arg(form.Name(), nameOf(*c), sideOut(r, panel));
    }
}

// Labels get both the overrun check and the cover check. Because the branches are exclusive, a
// label never reaches checkButton.
void check(rt::Control& c, rt::Form& form, QStringList& faults)
{
    if (auto* l = dynamic_cast<rt::Label*>(&c)) {
        checkLabel(*l, form, faults);
        checkCover(*l, form, faults);
    }
    else if (auto* b = dynamic_cast<rt::CaptionedControl*>(&c))
        checkButton(*b, form, faults);
    else if (auto* f = dynamic_cast<rt::Frame*>(&c))
        checkFrame(*f, form, faults);
}

} // namespace

// Only the outermost OneLook creates the two caches and owns them. One made while another lives
// just shares them, so nested checks reuse the same layouts and marks.
OneLook::OneLook()
{
    if (!laidOut) {
        laidOut = new std::unordered_map<const rt::Label*, LabelText>;
        marked = new std::unordered_map<const rt::Control*, std::vector<Mark>>;
        owner_ = true;
    }
}

OneLook::~OneLook()
{
    // Only the owner frees the caches and clears the pointers. After it ends, every call lays out
    // and marks afresh.
    if (owner_) {
        delete laidOut;
        laidOut = nullptr;
        delete marked;
        marked = nullptr;
    }
}

QStringList captionFaults(rt::Form& form)
{
    // checkLabel, checkCover and marksFor all ask for the same layouts, so this OneLook lets each
    // label be laid out once per look.
    const OneLook look;
    QStringList faults;
    // An unloaded or hidden form gives an empty list.
    if (form.loaded() && form.Visible()) {
        forEachShownControl(form, [&](rt::Control& c) { check(c, form, faults); });
        checkPanels(form, faults);
    }
    return faults;
}

// Returns an empty rectangle for a blank caption, for text that shows nowhere, and for text wholly
// under a filled area. Otherwise the result is in the coordinates of the label's container.
// Example: a label at Left 100 in a frame at 500 sits at 600 on the form, so text drawn from 620
// comes back starting at 120.
QRectF shownText(rt::Label& label, rt::Form& form)
{
    const OneLook look;
    if (shown(label.Caption()).trimmed().isEmpty())
        return {};
    const LabelText t = labelText(label, form);
    const QRectF text = t.drawn & t.box & t.place.visible;
    if (text.isEmpty() || wholeUnder(text, drawnOver(label), form))
        return {};
    return text.translated(label.Left() - t.place.rect.left(), label.Top() - t.place.rect.top());
}

QStringList captionFaultsOnScreen() { return faultsOnScreen(captionFaults); }

// Declared here because everyExerciseKind, defined below, calls it.
void savedWithAResult();

namespace {

// The same instructions above every activity, as a teacher writes them.
void withInstructions(const QString& text)
{
    // The same text goes into all ten instruction fields.
    auto& m = RORozoModule;
    m.MatchInstructions = text;
    for (QString* field : {&m.PSInstructions, &m.GapInstructions, &m.TileInstructions, &m.MixInstructions,
                           &m.LineJumbleInstructions, &m.HalfLinesInstructions, &m.WordJumbleInstructions,
                           &m.GapDialogueInstructions, &m.QuizInstructions})
        *field = text;
}

} // namespace

void everyExerciseKind()
{
    // Two words at least in each, as Jumbled Words asks.
    const QStringList texts = {"the house",    "a very long answer text", "green grass", "a square",
                               "a circle",     "the cat sat on the mat",  "a triangle",  "deep blue",
                               "light yellow", "the window",              "a table",     "bright red",
                               "a dog",        "the garden",              "snow white",  "a book"};
    // The order the screens list the answers in, as a saved exercise gives it.
    QStringList shuffled;
    // 5 and 16 share no factor, so every answer appears exactly once. For example, i = 0, 1, 2, 3
    // take answers 3, 8, 13, 2.
    for (int i = 0; i < 16; ++i)
        shuffled << texts[(i * 5 + 3) % 16];
    pictureMatch(texts, shuffled);
    soundMatch(texts, shuffled);
    matchPairs(numbered("question %1", int(texts.size())), texts, shuffled);
    textMatchClip();
    picSound(16, 16);
    mixGapText("The quick brown fox jumps over the lazy dog and then runs into the wood to find "
               "its friends who are waiting there for it",
               {2, 5, 9, 14});
    dialogue({"Hello, how are you today?", "I am going to the shops.", "Would you like to come?"},
             {"I am very well, thank you.", "What will you buy there?", "Yes, I would love to."});
    std::vector<Question> questions;
    // The right choice index cycles 1, 2, 0, 1, 2 over questions 1 to 5.
    for (int q = 1; q <= 5; ++q)
        questions.push_back({QStringLiteral("Which of these is question %1's answer?").arg(q),
                             {"the first", "the second answer", "the third"}, q % 3});
    multiChoice(QStringLiteral("A quiz"), questions);
    savedWithAResult();
    // Set after every builder above, so this is the text each instruction field holds at the end.
    withInstructions(QStringLiteral("Drag each item on the right to the one it matches."));
}

// The exercise saved in the documents folder, with one pupil's test result beside it.
void savedWithAResult()
{
    // Makes the exercise folder, records the exercise in the module with a trailing separator on
    // the folder, then writes one result file into the results folder made for that exercise.
    const QString folder = mediaPath(QStringLiteral("exercises"));
    QDir().mkpath(folder);
    RORozoModule.ExerciseFolder = rt::withTrailingSeparator(folder);
    RORozoModule.ExerciseFileName = QStringLiteral("quiz.QXM");
    RORozoModule.ExerciseBaseName = QStringLiteral("quiz");
    results::makeFolder(RORozoModule.ExerciseFolder.toString(), RORozoModule.ExerciseFileName);
    putFileBytes(results::folder() + QStringLiteral("Ann.TRS"), " 4 \r\n 75 \r\n 1 ,True\r\n");
}

// Offsets 300, 600 and 900 select the Welsh, French and Italian tables; any other value gives
// English. Each table has sixteen sentences, the count the loop reads. They are decoded as UTF-8
// so that accented letters survive.
QStringList sentences(int languageOffset)
{
    static const char* const english[] = {
        "I would like to be a vet in the countryside.",
        "I play football with my friends at the town stadium.",
        "My sister is older than me.",
        "We are going to the seaside next summer with our grandparents.",
        "What time does the train for the city centre leave, please?",
        "The café next to the church sells delicious croissants and hot chocolate every morning.",
        "I don't like getting up early.",
        "There is a big garden behind our house.",
        "Yesterday evening we watched a film at the cinema.",
        "My favourite subject at school is history because the teacher is funny.",
        "Can you help me with my homework?",
        "In winter it often snows in the mountains and we go skiing.",
        "He has two brothers and a little sister.",
        "At the weekend I help my parents in the shop and I walk the dog in the park near the river.",
        "It is warm and sunny today.",
        "The library is closed on Sunday afternoons."};
    static const char* const welsh[] = {
        "Hoffwn i fod yn filfeddyg yng nghefn gwlad.",
        "Dw i'n chwarae pêl-droed gyda fy ffrindiau yn stadiwm y dref.",
        "Mae fy chwaer yn henach na fi.",
        "Rydyn ni'n mynd i lan y môr yr haf nesaf gyda Mam-gu a Tad-cu.",
        "Faint o'r gloch mae'r trên i ganol y ddinas yn gadael, os gwelwch yn dda?",
        "Mae'r caffi wrth ymyl yr eglwys yn gwerthu croissants blasus a siocled poeth bob bore.",
        "Dw i ddim yn hoffi codi'n gynnar.",
        "Mae gardd fawr y tu ôl i'r ysgol.",
        "Neithiwr gwnaethon ni wylio ffilm yn y sinema.",
        "Fy hoff bwnc yn yr ysgol yw hanes achos mae'r athro yn ddoniol iawn.",
        "Wyt ti'n gallu fy helpu gyda fy ngwaith cartref?",
        "Yn y gaeaf mae hi'n bwrw eira'n aml yn y mynyddoedd ac rydyn ni'n sgïo.",
        "Mae ganddo fe ddau frawd a chwaer fach.",
        "Ar y penwythnos dw i'n helpu fy rhieni yn y siop ac yn mynd â'r ci am dro yn y parc ger yr afon.",
        "Mae hi'n braf ac yn heulog heddiw.",
        "Mae'r llyfrgell ar gau ar brynhawn dydd Sul."};
    static const char* const french[] = {
        "Je voudrais être vétérinaire à la campagne.",
        "Je joue au football avec mes copains au stade municipal.",
        "Ma sœur est plus âgée que moi.",
        "Nous allons au bord de la mer l'été prochain avec nos grands-parents.",
        "À quelle heure part le train pour le centre-ville, s'il vous plaît ?",
        "Le café à côté de l'église vend de délicieux croissants et du chocolat chaud tous les matins.",
        "Je n'aime pas me lever tôt le matin.",
        "Il y a un grand jardin derrière notre maison.",
        "Hier soir, nous avons regardé un film au cinéma.",
        "Ma matière préférée à l'école est l'histoire parce que le professeur est drôle.",
        "Peux-tu m'aider à faire mes devoirs ?",
        "En hiver, il neige souvent à la montagne et nous faisons du ski.",
        "Il a deux frères et une petite sœur.",
        "Le week-end, j'aide mes parents au magasin et je promène le chien au parc près de la rivière.",
        "Il fait chaud et il y a du soleil aujourd'hui.",
        "La bibliothèque est fermée le dimanche après-midi."};
    static const char* const italian[] = {
        "Vorrei fare il veterinario in campagna.",
        "Gioco a calcio con i miei amici allo stadio comunale.",
        "Mia sorella è più grande di me.",
        "La prossima estate andiamo al mare con i nonni.",
        "A che ora parte il treno per il centro città, per favore?",
        "Il caffè accanto alla chiesa vende cornetti deliziosi e cioccolata calda ogni mattina.",
        "Non mi piace alzarmi presto.",
        "C'è un grande giardino dietro la nostra casa.",
        "Ieri sera abbiamo visto un film al cinema.",
        "La mia materia preferita a scuola è la storia perché il professore è simpatico.",
        "Puoi aiutarmi a fare i compiti?",
        "D'inverno nevica spesso in montagna e andiamo a sciare.",
        "Ha due fratelli e una sorellina.",
        "Nel fine settimana aiuto i miei genitori nel negozio e porto il cane al parco vicino al fiume.",
        "Oggi fa caldo e c'è il sole.",
        "La biblioteca è chiusa la domenica pomeriggio."};
    const char* const* table = languageOffset == 300   ? welsh
                               : languageOffset == 600 ? french
                               : languageOffset == 900 ? italian
                                                       : english;
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << QString::fromUtf8(table[i]);
    return out;
}

namespace {

// The universal exercise of these answers and prompts (sixteen each) and dialogue lines
// (fourteen at most, the first seven speaker A's), in the language at `languageOffset`.
void everyExerciseKindOf(const QStringList& answers, const QStringList& prompts, const QStringList& lines,
                         int languageOffset)
{
    QStringList shuffled;
    for (int i = 0; i < 16; ++i)
        shuffled << answers[(i * 5 + 3) % 16];
    // Uses the same order-by-five shuffle as everyExerciseKind.
    pictureMatch(answers, shuffled);
    soundMatch(answers, shuffled);
    matchPairs(prompts, answers, shuffled);
    RORozoModule.JumbledWordsAvailable = 1;
    textMatchClip();
    picSound(16, 16);
    mixGapText(answers.join(QLatin1Char(' ')), {4, 11, 19, 27, 36, 48, 60, 75, 90, 105, 120, 135});
    dialogue(lines.mid(0, 7), lines.mid(7, 7));
    std::vector<Question> questions;
    // Each question offers answers (q+5)%16, q and (q+9)%16, and index 1 is its own answer.
    // Example: question 0 offers answers 5, 0 and 9.
    for (int q = 0; q < 16; ++q)
        questions.push_back({prompts[q], {answers[(q + 5) % 16], answers[q], answers[(q + 9) % 16]}, 1});
    multiChoice(answers[15], questions);
    savedWithAResult();
    // The teacher's instructions: a sentence in the pupils' language.
    withInstructions(answers[4]);
    RORozoModule.LanguageOffset = languageOffset;
}

} // namespace

void everyExerciseKindInSentences(int languageOffset)
{
    // Prompts come from the French sentences when the answers are English, and from the English
    // sentences otherwise.
    const QStringList answers = sentences(languageOffset);
    // A dialogue line holds 20 words at most.
    QStringList lines;
    // Words are counted at single blanks, so only sentences of twenty words or fewer become
    // dialogue lines.
    for (const QString& answer : answers)
        if (answer.split(QLatin1Char(' ')).size() <= 20)
            lines << answer;
    everyExerciseKindOf(answers, sentences(languageOffset == 0 ? 600 : 0), lines, languageOffset);
}

QStringList runsOfWords(int languageOffset, int count, int words)
{
    // All the words of the sixteen sentences, in order, split at blanks with empty pieces dropped.
    const QStringList all = sentences(languageOffset).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    for (int k = 0; k < count; ++k) {
        QStringList run;
        // Run k takes words k*words onwards and wraps past the end. With twelve words per run, run
        // 1 takes words 12 to 23.
        for (int w = 0; w < words; ++w)
            run << all[(k * words + w) % all.size()];
        out << run.join(QLatin1Char(' '));
    }
    return out;
}

void everyExerciseKindInLongItems(int languageOffset)
{
    everyExerciseKindOf(runsOfWords(languageOffset, 16, 12), runsOfWords(languageOffset == 0 ? 600 : 0, 16, 8),
                        runsOfWords(languageOffset, 14, 20), languageOffset);
}

// Gives sixteen items of exactly twenty words. Item k starts at sentence k and takes whole
// sentences, wrapping past the last, until it has twenty words, then keeps the first twenty.
QStringList longestItems(int languageOffset)
{
    const QStringList all = sentences(languageOffset);
    QStringList out;
    for (qsizetype k = 0; k < all.size(); ++k) {
        QStringList words;
        for (qsizetype j = k; words.size() < 20; ++j)
            words << all[j % all.size()].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        out << words.mid(0, 20).join(QLatin1Char(' '));
    }
    return out;
}

void everyExerciseKindInLongestItems(int languageOffset)
{
    // The dialogue takes the first fourteen items.
    everyExerciseKindOf(longestItems(languageOffset), longestItems(languageOffset == 0 ? 600 : 0),
                        longestItems(languageOffset).mid(0, 14), languageOffset);
    // Replaces the gap text everyExerciseKindOf set with the sixteen whole sentences, keeping the
    // same gap positions.
    mixGapText(sentences(languageOffset).join(QLatin1Char(' ')),
               {4, 11, 19, 27, 36, 48, 60, 75, 90, 105, 120, 135});
    // Overrides the single instruction sentence everyExerciseKindOf set with each field's longest
    // text.
    withLongestInstructions(languageOffset);
}

// Joins sentences with single blanks, wrapping past the last, until the text reaches chars, then
// cuts it there and trims it. So the result is at most chars long, one shorter when the cut falls
// just after a word. A count of zero or less gives an empty text.
QString longestInstructions(int languageOffset, int chars)
{
    const QStringList all = sentences(languageOffset);
    QString text;
    for (qsizetype k = 0; text.size() < chars; ++k)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + all[k % all.size()];
    return text.left(chars).trimmed();
}

// Each field gets the longest text that its limit in instructionlimit allows. Match and PS share
// kMatchChars, the four dialogue-style activities share kDialogueChars, and Tile and Mix share
// kTileMixChars.
void withLongestInstructions(int languageOffset)
{
    using namespace instructionlimit;
    auto& m = RORozoModule;
    m.MatchInstructions = longestInstructions(languageOffset, kMatchChars);
    m.PSInstructions = longestInstructions(languageOffset, kMatchChars);
    for (QString* field : {&m.LineJumbleInstructions, &m.HalfLinesInstructions, &m.WordJumbleInstructions,
                           &m.GapDialogueInstructions})
        *field = longestInstructions(languageOffset, kDialogueChars);
    m.GapInstructions = longestInstructions(languageOffset, kGapChars);
    m.TileInstructions = longestInstructions(languageOffset, kTileMixChars);
    m.MixInstructions = longestInstructions(languageOffset, kTileMixChars);
    m.QuizInstructions = longestInstructions(languageOffset, kQuizChars);
}

} // namespace tk
