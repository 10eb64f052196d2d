#include "worksheets/MatchSheets.h"

#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/Draws.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"
#include "worksheets/SheetText.h"

#include <QFileInfo>

namespace matchsheets {

namespace {
QString item(const QVector<rt::Variant>& list, int i) { return i < list.size() ? list[i].toString() : QString(); }
} // namespace

int itemCount() { return RORozoModule.itemCount(); }
QString fixedItem(int i) { return item(RORozoModule.FixedItems, i); }
QString jumbledItem(int i) { return item(RORozoModule.JumbledItems, i); }
QString shuffledItem(int i) { return item(RORozoModule.ShuffledItems, i); }

void blankEmptyAnswers()
{
    auto& answers = RORozoModule.JumbledItems;
    const int n = itemCount();
    if (answers.size() < n)
        answers.resize(n);
    for (int i = 0; i < n; ++i)
        if (answers[i].toString().isEmpty())
            answers[i] = QStringLiteral(" ");
}

QStringList answers()
{
    QStringList out;
    for (int i = 0; i < itemCount(); ++i)
        out << jumbledItem(i);
    return out;
}

std::optional<std::vector<QStringList>> alternatives()
{
    const QStringList pool = answers();
    if (draws::differentTexts(pool) < 3)
        return std::nullopt;
    rt::Randomize();
    std::vector<QStringList> out;
    for (int i = 0; i < pool.size(); ++i) {
        const auto a = draws::alternatives(pool, i, 3);
        QStringList texts;
        for (int item : a->items)
            texts << pool[item];
        out.push_back(texts);
    }
    return out;
}

rt::Picture sheetPicture(const QString& path, QSize shownAt)
{
    try {
        return ExerciseMedia::loadMediaPicture(path, shownAt);
    } catch (const rt::RuntimeError&) {
        throw PictureNotShown{QFileInfo(path).fileName()};
    }
}

void drawCardGrid(rt::PrinterCanvas& p)
{
    for (int y = 1000; y <= 15800; y += 1850)
        p.Line(500, y, 11000, y);
    for (int x = 500; x <= 11000; x += 2625)
        p.Line(x, 1000, x, 15800);
}

void printCard(rt::PrinterCanvas& p, const QString& text, double x0, double y0)
{
    const QStringList lines = sheettext::cardLines(text, [&p](const QString& s) { return p.TextWidth(s); });
    p.setCurrentY(y0);
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0)
            p.setCurrentY(p.CurrentY() + 150);
        p.setCurrentX(x0 + (2500 - p.TextWidth(lines[l])) / 2);
        p.Print(lines[l], true);
    }
}

} // namespace matchsheets
