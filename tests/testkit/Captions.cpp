// Whether every caption on screen shows whole, measured as the runtime draws it.
#include "testkit/Captions.h"

#include "quiz/ResultsFolder.h"
#include "runtime/Seam.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

namespace tk {

namespace {

// A pixel either way is rounding, not a cut.
constexpr double kSlack = rt::kTwipsPerPixel;

QString shown(const QString& caption)
{
    QString s = caption;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QString nameOf(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

QString twipsText(double t) { return QString::number(qRound(t)); }

// The control's rectangle in the form's client area (twips), and the part of the client area
// its containers let show.
struct Place {
    QRectF rect;
    QRectF visible;
};

Place placeOf(rt::Control& c, rt::Form& form)
{
    // The containers from the control outwards; each one's place is in the next one's.
    std::vector<rt::Control*> holders;
    for (rt::Container* in = c.container(); in && in != &form;) {
        auto* holder = dynamic_cast<rt::Control*>(in);
        if (!holder)
            break;
        holders.push_back(holder);
        in = holder->container();
    }
    QRectF clip(0, 0, form.ScaleWidth(), form.ScaleHeight());
    double x = 0, y = 0;
    for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
        const QRectF r((*it)->Left() + x, (*it)->Top() + y, (*it)->Width(), (*it)->Height());
        clip &= r;
        x = r.left();
        y = r.top();
    }
    return {QRectF(c.Left() + x, c.Top() + y, c.Width(), c.Height()), clip};
}

bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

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

int alignFlags(int alignment)
{
    return alignment == rt::vbRightJustify ? Qt::AlignRight : alignment == rt::vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

// A label's text where the label draws it (twips, form coordinates): wrapped at blanks in the
// label's width unless the label is sized to its one-line text.
void checkLabel(rt::Label& l, rt::Form& form, QStringList& faults)
{
    const QString text = shown(l.Caption());
    if (text.trimmed().isEmpty())
        return;
    const Place place = placeOf(l, form);
    QRectF box = place.rect;
    if (l.BorderStyle())
        box.adjust(rt::kTwipsPerPixel, rt::kTwipsPerPixel, -rt::kTwipsPerPixel, -rt::kTwipsPerPixel);
    const QFontMetricsF fm(l.Font().toQFont(), &rt::measureDevice());
    const bool wrap = !l.AutoSize() || l.WordWrap();
    const QRectF pxBox(rt::px(box.left()), rt::px(box.top()), rt::px(box.width()), rt::px(box.height()));
    const int flags = alignFlags(l.Alignment()) | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    const QRectF pxText = fm.boundingRect(pxBox, flags, text);
    // The last line's descent may be cut: the letters stand on the baseline.
    const QRectF drawn(rt::twips(pxText.left()), rt::twips(pxText.top()), rt::twips(pxText.width()),
                       rt::twips(pxText.height() - fm.descent()));
    const QString what = QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(l), l.Caption());
    if (!inside(drawn, box))
        faults << QStringLiteral("%1 reaches beyond its label (%2) in %3 %4pt")
                      .arg(what, sideOut(drawn, box), l.Font().Name)
                      .arg(l.Font().Size);
    else if (!inside(drawn, place.visible))
        faults << QStringLiteral("%1 reaches beyond its window (%2)").arg(what, sideOut(drawn, place.visible));
}

// A button's caption as its widget shows it: each line within the style's contents rectangle.
void checkButton(rt::CaptionedControl& c, rt::Form& form, QStringList& faults)
{
    auto* b = qobject_cast<QAbstractButton*>(rt::Seam::widget(c));
    if (!b || b->text().trimmed().isEmpty())
        return;
    const QString what = QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), c.Caption());
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QPushButton*>(b) == nullptr)
        element = b->inherits("QCheckBox") ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const QRect contents = b->style()->subElementRect(element, &opt, b);
    const QFontMetricsF fm(b->font());
    const QStringList lines = b->text().split(u'\n');
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(u'&')));
    const double high = fm.lineSpacing() * (lines.size() - 1) + fm.ascent();
    const Place place = placeOf(c, form);
    if (widest > contents.width() + 0.5 || high > contents.height() + 0.5)
        faults << QStringLiteral("%1 needs %2 x %3 px in a %4 x %5 px caption area")
                      .arg(what)
                      .arg(std::ceil(widest))
                      .arg(std::ceil(high))
                      .arg(contents.width())
                      .arg(contents.height());
    // Where the text lies: centred on a button, after the indicator on the others.
    const double textLeft = element == QStyle::SE_PushButtonContents ? contents.center().x() - widest / 2 : contents.left();
    const QRectF drawn(place.rect.left() + rt::twips(textLeft), place.rect.top() + rt::twips(contents.top()),
                       rt::twips(std::min<double>(widest, contents.width())), rt::twips(std::min<double>(high, contents.height())));
    if (element == QStyle::SE_PushButtonContents ? !inside(place.rect, place.visible) : !inside(drawn, place.visible))
        faults << QStringLiteral("%1 lies beyond its window (%2)")
                      .arg(what, sideOut(element == QStyle::SE_PushButtonContents ? place.rect : drawn, place.visible));
}

void checkFrame(rt::Frame& f, rt::Form& form, QStringList& faults)
{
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
    if (!inside(place.rect, place.visible))
        faults << QStringLiteral("%1 %2: \"%3\" lies beyond its window (%4)")
                      .arg(form.Name(), nameOf(f), text, sideOut(place.rect, place.visible));
}

// A panel: an opaque rectangle a third of the window wide or more, painted under the controls.
bool isPanel(rt::Control& c, rt::Form& form)
{
    auto* shape = dynamic_cast<rt::Shape*>(&c);
    return shape && (shape->BackStyle() == 1 || shape->FillStyle() == 0) && shape->Width() * 3 >= form.ScaleWidth() &&
           (shape->ShapeKind() == rt::Shape::Rectangle || shape->ShapeKind() == rt::Shape::Square);
}

// A button or the help picture lies wholly on a panel or wholly off it, never across its edge.
void checkPanels(rt::Form& form, QStringList& faults)
{
    std::vector<QRectF> panels;
    for (rt::Control* c : form.children())
        if (rt::Seam::shown(*c) && isPanel(*c, form))
            panels.push_back(QRectF(c->Left(), c->Top(), c->Width(), c->Height()));
    for (rt::Control* c : form.children()) {
        if (!rt::Seam::shown(*c) || !(dynamic_cast<rt::CommandButton*>(c) || c->Name() == QLatin1String("HelpPic")))
            continue;
        const QRectF r(c->Left(), c->Top(), c->Width(), c->Height());
        for (const QRectF& panel : panels)
            if (r.intersects(panel.adjusted(kSlack, kSlack, -kSlack, -kSlack)) && !inside(r, panel))
                faults << QStringLiteral("%1 %2 lies across the edge of the panel (%3)")
                              .arg(form.Name(), nameOf(*c), sideOut(r, panel));
    }
}

void walk(rt::Container& in, rt::Form& form, QStringList& faults)
{
    for (rt::Control* c : in.children()) {
        if (!rt::Seam::shown(*c))
            continue;
        if (auto* l = dynamic_cast<rt::Label*>(c))
            checkLabel(*l, form, faults);
        else if (auto* b = dynamic_cast<rt::CaptionedControl*>(c))
            checkButton(*b, form, faults);
        else if (auto* f = dynamic_cast<rt::Frame*>(c))
            checkFrame(*f, form, faults);
        if (auto* inner = dynamic_cast<rt::Container*>(c))
            walk(*inner, form, faults);
    }
}

} // namespace

QStringList captionFaults(rt::Form& form)
{
    QStringList faults;
    if (form.loaded() && form.Visible()) {
        walk(form, form, faults);
        checkPanels(form, faults);
    }
    return faults;
}

QStringList captionFaultsOnScreen()
{
    QStringList faults;
    for (rt::Form* f : rt::Forms::loadedForms())
        faults << captionFaults(*f);
    return faults;
}

void everyExerciseKind()
{
    // Two words at least in each, as Jumbled Words asks.
    const QStringList texts = {"the house",    "a very long answer text", "green grass", "a square",
                               "a circle",     "the cat sat on the mat",  "a triangle",  "deep blue",
                               "light yellow", "the window",              "a table",     "bright red",
                               "a dog",        "the garden",              "snow white",  "a book"};
    pictureMatch(texts);
    soundMatch(texts);
    matchPairs(numbered("question %1", int(texts.size())), texts);
    textMatchClip();
    picSound(16, 16);
    mixGapText("The quick brown fox jumps over the lazy dog and then runs into the wood to find "
               "its friends who are waiting there for it",
               {2, 5, 9, 14});
    dialogue({"Hello, how are you today?", "I am going to the shops.", "Would you like to come?"},
             {"I am very well, thank you.", "What will you buy there?", "Yes, I would love to."});
    std::vector<Question> questions;
    for (int q = 1; q <= 5; ++q)
        questions.push_back({QStringLiteral("Which of these is question %1's answer?").arg(q),
                             {"the first", "the second answer", "the third"}, q % 3});
    multiChoice(QStringLiteral("A quiz"), questions);
    // The exercise saved in the documents folder, with one pupil's test result beside it.
    const QString folder = mediaPath(QStringLiteral("exercises"));
    QDir().mkpath(folder);
    RORozoModule.ExerciseFolder = rt::withTrailingSeparator(folder);
    RORozoModule.ExerciseFileName = QStringLiteral("quiz.QXM");
    RORozoModule.ExerciseBaseName = QStringLiteral("quiz");
    results::makeFolder(RORozoModule.ExerciseFolder.toString(), RORozoModule.ExerciseFileName);
    putFileBytes(results::folder() + QStringLiteral("Ann.TRS"), " 4 \r\n 75 \r\n 1 ,True\r\n");
}

} // namespace tk
