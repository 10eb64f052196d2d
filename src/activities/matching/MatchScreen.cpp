#include "activities/matching/MatchScreen.h"

#include "activities/matching/MatchRules.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QPainter>

#include <algorithm>

using namespace rt;

namespace {

// A round yellow button with a question mark, 25 pixels across.
const Picture& helpPicture()
{
    static const Picture picture = [] {
        QPixmap pm(50, 50);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 3));
        p.setBrush(QColor(0xFF, 0xE0, 0x40));
        p.drawEllipse(QRectF(2.5, 2.5, 45, 45));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x00, 0x00, 0x80));
        p.drawText(QRectF(0, 1, 50, 50), Qt::AlignCenter, QStringLiteral("?"));
        return pm;
    }();
    return picture;
}

} // namespace

MatchScreen::MatchScreen(const char* name, OleColor background) : Form(name)
{
    setClientSize(11880, 8205);
    setBackColor(background);
}

int MatchScreen::itemCount() { return std::clamp(RORozoModule.ItemCount.toInt(), 0, 16); }

QString MatchScreen::itemText(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

bool MatchScreen::singleGame()
{
    return App::program() == App::Program::Play && !RORozoModule.SingleGameCode.isEmpty();
}

QString MatchScreen::returnCaption() { return LangString(singleGame() ? 268 : 106); }

void MatchScreen::fitSingleLine(Label& label, double width, double limit, double start, double height)
{
    const double left = label.Left(), top = label.Top();
    label.setWidth(width);
    label.setFontBold(true);
    label.setFontSize(start);
    label.setWordWrap(false);
    label.setAutoSize(true);
    while (label.Width() > limit && label.FontSize() > 1) {
        label.setFontSize(label.FontSize() - 1);
        label.Move(left, top);
    }
    label.setAutoSize(false);
    label.Move(left, top, width, height);
}

void MatchScreen::playClip(MediaPlayer& player, const QString& path)
{
    try {
        player.setFileName(path);
    } catch (const RuntimeError&) {
        // The clip stays silent.
    }
}

void MatchScreen::showPicture(Image& image, const QString& path)
{
    try {
        image.setPicture(LoadPicture(path));
    } catch (const RuntimeError&) {
        image.setPicture(Picture());
    }
}

void MatchScreen::paintPanel(Shape& shape, double left, double top, double width, double height, OleColor colour)
{
    shape.Move(left, top, width, height);
    shape.setBackStyle(1);
    shape.setBackColor(colour);
    shape.setFillStyle(1);
    shape.setBorderStyle(0);
}

void MatchScreen::designHelpPic(Image& helpPic, double left, double top)
{
    helpPic.setStretch(true);
    helpPic.setPicture(helpPicture());
    helpPic.Move(left, top, 375, 375);
    helpPic.setToolTipText("Click for instructions.");
}

void MatchScreen::showHelp(int helpId, MediaPlayer* player)
{
    if (player)
        player->Stop();
    MsgBox(LoadResString(helpId), vbOKOnly, "Instructions");
}

void MatchScreen::restartScreen(bool drawShuffle)
{
    if (drawShuffle)
        DrawShuffledItems();
    const QString name = Name();
    Unload();
    Forms::get(name).Show();
}

void MatchScreen::returnToFront(const char* frontPage, MediaPlayer* player)
{
    if (player)
        player->Stop();
    const QString front = QString::fromLatin1(frontPage);
    Unload();
    if (!Forms::exists(front))
        return;
    if (singleGame())
        Forms::get(front).Unload();
    else
        Forms::get(front).Show();
}

// ---- The tiles of the drag screens ---------------------------------------------------------

namespace {
int homeIndex(const Label& tile)
{
    const int k = tile.Tag().toInt() - 1;
    return k >= 0 && k < 16 ? k : -1;
}
} // namespace

Label* DragMatchScreen::tileSource(Control& source)
{
    if (&source.form() != this || (source.Name() != "Label2" && source.Name() != "Label3"))
        return nullptr;
    auto* tile = dynamic_cast<Label*>(&source);
    return tile && homeIndex(*tile) >= 0 ? tile : nullptr;
}

void DragMatchScreen::layoutTileRow(int i, double top, const TileRow& row)
{
    Label& s = slot(i);
    s.Move(row.slotLeft, top, row.slotWidth, row.slotHeight);
    s.setBackColor(vbWhite);
    s.setBackStyle(0);
    s.setFont(font("Arial", 14, true));
    s.MouseDown = [this](int index, int, int, double, double) { Label2_MouseDown(index); };
    s.DragDrop = [this](int index, Control& source, double, double) { dropIntoSlot(source, index); };

    Label& letter = homeLetter(i);
    const bool wide = i == 12;   // "m."
    letter.Move(wide ? row.letterLeft - 120 : row.letterLeft, top, wide ? 375 : 255, 375);
    letter.setCaption(QString(QChar(u'a' + i)) + ".");
    letter.setForeColor(vbWhite);
    letter.setBackStyle(0);
    letter.setAlignment(vbRightJustify);
    letter.setFont(font("Arial", 12, true));
    letter.DragDrop = [this](int, Control& source, double, double) { dropHome(source, false); };

    Label& tile = home(i);
    tile.Move(row.tileLeft, top, row.tileWidth, 340);
    tile.setBackColor(vbWhite);
    tile.setFont(font("Arial", 14, true));
    tile.setTag(QString::number(i + 1));
    tile.MouseDown = [this](int index, int, int, double, double) { Label3_MouseDown(index); };
    const bool copy = row.homeDropCopiesFontSize;
    tile.DragDrop = [this, copy](int, Control& source, double, double) { dropHome(source, copy); };
}

void DragMatchScreen::startTileDrag(Label& l)
{
    if (!holdsTile(l) || !l.Enabled())
        return;
    l.setForeColor(vbRed);
    l.Drag(vbBeginDrag);
}

void DragMatchScreen::dropIntoSlot(Control& source, int i)
{
    Label* tile = tileSource(source);
    if (!tile)
        return;
    Label& target = slot(i);
    // A locked slot counts as a filled one.
    if (!holdsTile(target) && target.Enabled()) {
        const int k = homeIndex(*tile);
        target.setCaption(tile->Caption());
        target.setFontSize(tile->FontSize());
        target.setTag(tile->Tag());
        if (Label* number = rowNumber(i))
            number->setVisible(false);
        homeLetter(k).setVisible(false);
        tile->setCaption(QString());
        // A tile that left a slot gives that row its number back.
        if (Label* number = rowNumber(tile->Index()); number && slot(tile->Index()).Caption().isEmpty())
            number->setVisible(true);
        target.setBackStyle(1);
        tile->setBackStyle(0);
    }
    tile->setForeColor(vbButtonText);
}

void DragMatchScreen::sendHome(Label& from, bool copyFontSize)
{
    const int k = homeIndex(from);
    Label& to = home(k);
    to.setCaption(from.Caption());
    if (copyFontSize)
        to.setFontSize(from.FontSize());
    to.setTag(from.Tag());
    homeLetter(k).setVisible(true);
    if (Label* number = rowNumber(from.Index()))
        number->setVisible(true);
    from.setCaption(QString());
    to.setBackStyle(1);
    from.setBackStyle(0);
}

void DragMatchScreen::dropHome(Control& source, bool copyFontSize)
{
    Label* tile = tileSource(source);
    if (!tile)
        return;
    // Only a tile standing in a slot has an empty home.
    if (!holdsTile(home(homeIndex(*tile))))
        sendHome(*tile, copyFontSize);
    tile->setForeColor(vbButtonText);
}

int DragMatchScreen::checkSlots()
{
    auto& m = RORozoModule;
    m.MatchScore = 0;
    const int n = itemCount();
    int right = 0;
    for (int i = 0; i < n; ++i) {
        Label& s = slot(i);
        if (MatchRules::SameText(s.Caption(), itemText(m.JumbledItems, i))) {
            ++right;
            s.setEnabled(false);
        } else if (holdsTile(s) && homeIndex(s) >= 0) {
            sendHome(s, false);
            s.setTag(QString());
        }
    }
    m.MatchScore = right;
    return right;
}

void DragMatchScreen::showScore(int right, int n)
{
    if (n <= 0)
        return;
    MsgBox(MatchRules::ScoreMessage(right, n), vbOKOnly, LangString(MatchRules::ScoreTitleId(right, n)));
}
