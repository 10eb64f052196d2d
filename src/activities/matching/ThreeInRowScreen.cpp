/*
 * Runs a three-in-a-row matching game on one screen. `design` builds everything from the layout
 * table: the grid squares, then either a numbered list of entries or lettered Pic-Sound pictures,
 * then the X/O symbols and the score panel. `Form_Load` fills the squares and entries from the
 * module's item lists, builds the `ThreeInRow` game from matching square and item keys, and hides
 * every control past the exercise's pair count. Every click goes through `squareClicked` or
 * `itemClicked` to the game's rules, and `show` turns the returned move into painting, clips,
 * beeps, claims and scores. `design` must run before `Form_Load`, which addresses the controls it
 * adds.
 */
#include "activities/matching/ThreeInRowScreen.h"

#include "activities/matching/CardFit.h"
#include "activities/matching/MatchRules.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;
using MediaThreeInRowScreen = ThreeInRowLayout::Media;

namespace {

constexpr int kThreeInRowScreenNone = ThreeInRow::kNone;
constexpr double kRow = 360;               // list rows, number to number
constexpr double kThreeInRowScreenMark = 375;              // numbers and letters are 375 twips square
// Side in twips of the X and O symbols, the score panel and each Pic-Sound picture.
constexpr double kSymbol = 1335;
constexpr OleColor kBand = 0x80FFFF;
constexpr OleColor kMarkBack = 0x00FFFF;
constexpr OleColor kThreeInRowScreenChosenText = 0x000080;
constexpr OleColor kPanel = 0x80FF80;
constexpr double kThreeInRowScreenEntrySize = 15;
// Indexed by player: player 0 is "X", player 1 is "O", both on the symbols and in claimed squares.
const QString kSymbols[] = {"X", "O"};

// QVector::value gives a default-constructed Variant for an index past the end, so a short list
// never reads out of bounds.
QString textThreeInRowScreen(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

// An empty question side counts as left, so left is the side used until something sets it.
bool leftSide() { const QString s = RORozoModule.QuestionSide.toString(); return s.isEmpty() || s == "left"; }

} // namespace

ThreeInRowScreen::ThreeInRowScreen(const char* name, const ThreeInRowLayout& layout)
    : ActivityScreen(name, layout.background), layout_(layout)
{
    // Only the Pic-Sound load replaces this, so the other screens report -1 for every place.
    order_.fill(-1);
}

// ---- Design ---------------------------------------------------------------------------------

void ThreeInRowScreen::design(const Parts& parts)
{
    // Stored before any design step because `designGrid` and `designPictures` dereference
    // `parts_.pictures` on the picture and Pic-Sound screens.
    parts_ = parts;
    designGrid();
    // Only Pic-Sound lacks a list; it gets lettered pictures as its items instead.
    if (hasList())
        designList();
    else
        designPictures();
    designScores();

    // Auto-start makes each clip given to the hidden player in `show` begin at once.
    if (parts.player) {
        parts.player->setAutoStart(true);
        parts.player->setVisible(false);
    }
    Command2.Move(layout_.restart.left, layout_.restart.top, layout_.buttonWidth, layout_.buttonHeight);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(layout_.back.left, layout_.back.top, layout_.buttonWidth, layout_.buttonHeight);
    Command3.Click = [this] { Command3_Click(); };
    if (CommandButton* flip = parts.flip) {
        flip->Move(layout_.flip.left, layout_.flip.top, layout_.buttonWidth, layout_.buttonHeight);
        flip->Click = [this] { flipSides(); };
    }
    designHelpPic(HelpPic, layout_.help.left, layout_.help.top);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command3);
}

void ThreeInRowScreen::designGrid()
{
    const bool picture = layout_.media == MediaThreeInRowScreen::Picture;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        Label& s = Label1.add(i);
        // Four squares to a row: square 6 goes to column 6 % 4 = 2 of row 6 / 4 = 1.
        s.Move(layout_.lefts[i % 4], layout_.tops[i / 4], layout_.squareWidth, layout_.squareHeight);
        s.setBorderStyle(1);
        s.setAlignment(vbCenter);
        s.setWordWrap(true);
        s.setFont(font("Arial", 18));
        s.Click = [this](int index) { Label1_Click(index); };
        if (picture) {
            Image& p = (*parts_.pictures).add(i);
            p.setStretch(true);
            const double inset = layout_.pictureInset;
            // The picture sits `pictureInset` inside its square on every side, so the square's
            // border frames it.
            p.Move(s.Left() + inset, s.Top() + inset, s.Width() - 2 * inset, s.Height() - 2 * inset);
            p.Click = [this](int index) { Image1_Click(index); };
        }
        if (layout_.letters) {
            Label& l = Label8.add(i);
            l.Move(s.Left() + layout_.letterOffset.left, s.Top() + layout_.letterOffset.top, kThreeInRowScreenMark, kThreeInRowScreenMark);
            l.setFont(font("Arial", 14.25, true));
            l.setBackColor(kMarkBack);
            l.setAlignment(vbCenter);
            // Square 0 gets "A", square 2 "C"; clicking the letter counts as clicking its square.
            l.setCaption(QString(QChar(u'A' + i)));
            l.Click = [this](int index) { Label1_Click(index); };
        }
        paintSquare(i, false);
    }
}

void ThreeInRowScreen::designList()
{
    for (const auto& column : layout_.columns) {
        for (int i = column.first; i <= column.last; ++i) {
            // Entries are numbered globally but placed per column: with first = 8, entry 10 sits
            // two rows down, at listTop + 720.
            const double top = layout_.listTop + kRow * (i - column.first);
            Shape& band = Shape1.add(i);
            paintPanel(band, column.numberLeft, top, layout_.bandWidth, kThreeInRowScreenMark, kBand);
            Label& number = Label7.add(i);
            number.Move(column.numberLeft, top, kThreeInRowScreenMark, kThreeInRowScreenMark);
            number.setFont(font("Arial", 12, true));
            number.setBackColor(kMarkBack);
            number.setAlignment(vbCenter);
            // Numbers are shown 1-based, so entry 0 reads "1".
            number.setCaption(QString::number(i + 1));
            Label& entry = Label2.add(i);
            entry.Move(column.numberLeft + layout_.entryOffset, top, layout_.entryWidth, kThreeInRowScreenMark);
            entry.setFont(font("Arial", kThreeInRowScreenEntrySize));
            entry.setBackColor(vbWhite);
            entry.Click = [this](int index) { Label2_Click(index); };
            paintItem(i, false);
        }
    }
}

void ThreeInRowScreen::designPictures()
{
    for (int j = 0; j < kMaxMatchItems; ++j) {
        const auto at = layout_.pictures[j];
        Image& p = (*parts_.pictures).add(j);
        p.setStretch(true);
        p.Move(at.left, at.top, kSymbol, kSymbol);
        p.Click = [this](int index) { Image1_Click(index); };
        Label& l = Label2.add(j);
        // The letter stands 120 twips left of its picture's left edge; both route to
        // `Image1_Click`, so either one picks that item.
        l.Move(at.left - 120, at.top, kThreeInRowScreenMark, kThreeInRowScreenMark);
        l.setFont(font("Arial", 14.25, true));
        l.setBackColor(0xC0FFFF);
        l.setAlignment(vbCenter);
        l.setCaption(MatchRules::PicSoundLetter(j));
        l.Click = [this](int index) { Image1_Click(index); };
    }
}

void ThreeInRowScreen::designScores()
{
    const auto panel = layout_.scorePanel;
    Label6.Move(panel.left, panel.top, kSymbol, kSymbol);
    Label6.setBackColor(kPanel);
    // Creates elements 0 and 1 of each per-player array before the loop addresses them.
    Label3.add(0, 1);
    Label4.add(0, 1);
    Label5.add(0, 1);
    const ThreeInRowLayout::Spot symbols[] = {layout_.symbolX, layout_.symbolO};
    for (int k = 0; k < 2; ++k) {
        Label& symbol = Label3(k);
        symbol.Move(symbols[k].left, symbols[k].top, kSymbol, kSymbol);
        symbol.setFont(font("Arial", 56.25, true));
        symbol.setAlignment(vbCenter);
        symbol.setForeColor(layout_.symbolFore);
        symbol.setBackColor(layout_.highlightBack);
        symbol.setCaption(kSymbols[k]);

        Label& header = Label4(k);
        // The headers sit 660 twips apart on the panel: X at panel.left + 120, O at panel.left +
        // 780.
        header.Move(panel.left + 120 + 660 * k, panel.top + 120, 555, 615);
        header.setFont(font("MS Sans Serif", 24, true));
        header.setAlignment(vbCenter);
        header.setBackStyle(0);
        header.setCaption(kSymbols[k]);

        Label& score = Label5(k);
        score.Move(panel.left + 60 + 660 * k, panel.top + 780, 615, 495);
        score.setFont(font("MS Sans Serif", 18));
        score.setAlignment(vbCenter);
        score.setBackStyle(0);
        score.setCaption("0");
    }
}

// ---- Load -----------------------------------------------------------------------------------

void ThreeInRowScreen::Form_Load()
{
    auto& m = RORozoModule;
    // Sound and Pic-Sound screens set the question side to right before anything below reads it.
    if (isSound())
        m.QuestionSide = QString("right");
    setCaption(ActivityCaption(104));
    Command2.setCaption(LangString(102));
    Command3.setCaption(returnCaption());
    if (parts_.flip)
        parts_.flip->setCaption(LangString(105));

    int n;
    QStringList squareKeys, itemKeys;
    // The pictures' share is waited for once, and what it held is named once they are placed.
    MediaAction media(*this);
    if (layout_.media == MediaThreeInRowScreen::PicSound) {
        Randomize();
        // `order_[i]` is the item whose picture stands at place i. Squares are keyed by item and
        // places by their picture's item, so square 2 matches whichever place j has `order_[j]` ==
        // 2.
        n = PicSoundItemCount();
        order_ = MatchRules::DrawPictureOrder(n);
        std::vector<std::pair<Image*, QString>> shown;
        for (int i = 0; i < n; ++i)
            shown.emplace_back(&(*parts_.pictures)(i), m.PSPicturePaths[order_[i]]);
        // All the drawn pictures are handed over together before any one of them is shown.
        readPicturesAhead(shown);
        for (int i = 0; i < n; ++i) {
            squareKeys << m.PSPicturePaths[i];
            itemKeys << m.PSPicturePaths[order_[i]];
            showPicture((*parts_.pictures)(i), m.PSPicturePaths[order_[i]]);
            Label1(i).setCaption(QString::number(i + 1));
        }
    } else {
        n = m.itemCount();
        // The text screen with its questions on the left shows the answers in the grid and
        // pairs a square with the entry whose answer it shows.
        const bool answersInGrid = layout_.media == MediaThreeInRowScreen::Text && leftSide();
        for (int i = 0; i < n; ++i) {
            squareKeys << textThreeInRowScreen(answersInGrid ? m.ShuffledItems : m.JumbledItems, i);
            itemKeys << textThreeInRowScreen(answersInGrid ? m.JumbledItems : m.ShuffledItems, i);
        }
        if (layout_.media == MediaThreeInRowScreen::Picture) {
            std::vector<std::pair<Image*, QString>> shown;
            for (int i = 0; i < n; ++i)
                shown.emplace_back(&(*parts_.pictures)(i), m.PicturePaths[i].toString());
            readPicturesAhead(shown);
        }
        for (int i = 0; i < n; ++i) {
            switch (layout_.media) {
            case MediaThreeInRowScreen::Text:
                // The visible text comes from `FixedItems` and `ShuffledItems`, while the keys
                // above come from `JumbledItems` and `ShuffledItems`.
                cardfit::fitFace(Label1(i), textThreeInRowScreen(answersInGrid ? m.ShuffledItems : m.FixedItems, i), cardfit::kSquare);
                fitEntry(i, textThreeInRowScreen(answersInGrid ? m.FixedItems : m.ShuffledItems, i));
                break;
            case MediaThreeInRowScreen::Picture:
                showPicture((*parts_.pictures)(i), m.PicturePaths[i].toString());
                fitEntry(i, textThreeInRowScreen(m.ShuffledItems, i));
                break;
            default:
                // The remaining case here is the sound screen: its squares show only a letter, and
                // clicking one plays its clip.
                Label1(i).setCaption(QString(QChar(u'A' + i)) + "\r");
                fitEntry(i, textThreeInRowScreen(m.ShuffledItems, i));
                break;
            }
        }
    }
    // On sound screens a square must be picked before its entry; the other screens accept either
    // side first.
    game_ = std::make_unique<ThreeInRow>(squareKeys, itemKeys,
                                         isSound() ? ThreeInRow::Opening::SquareFirst : ThreeInRow::Opening::EitherSide);
    // At load the X symbol is shown as the one to move.
    highlight(0);

    // Nothing past the exercise's pairs is shown or played.
    for (int i = n; i < kMaxMatchItems; ++i) {
        Label1(i).setVisible(false);
        Label2(i).setVisible(false);
        if (Label8.exists(i))
            Label8(i).setVisible(false);
        if (Label7.exists(i)) {
            Label7(i).setVisible(false);
            Shape1(i).setVisible(false);
        }
        if (parts_.pictures)
            (*parts_.pictures)(i).setVisible(false);
    }
    media.say();
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

// The list-item fitting: 15 points, one point smaller while wider than the entry's width (down
// to 6 points, then cut with "…"), bold below 15 and centred on its number; where the row holds
// it larger on two lines, or whole where one line cut it, it fills the row so.
void ThreeInRowScreen::fitEntry(int i, const QString& text)
{
    Label& entry = Label2(i);
    Label& number = Label7(i);
    // Realigns the entry with its number first, so centring left over from an earlier fit does not
    // carry into this one.
    entry.Move(entry.Left(), number.Top());
    entry.setFontBold(false);
    const double size = textfit::shrinkLabel(entry, text, layout_.entryWidth, {.start = kThreeInRowScreenEntrySize, .boldBelow15 = true});
    // A shrunken entry is centred on its number: with a 375-twip number and a 300-twip entry, it
    // moves down by 37.5.
    if (size < kThreeInRowScreenEntrySize)
        entry.setTop(number.Top() + (number.Height() - entry.Height()) / 2);
    entry.setAutoSize(false);
    // Auto-size is turned off and the full width restored, so `growInto` fills the whole row box.
    entry.setWidth(layout_.entryWidth);
    textfit::growInto(entry, text, QRectF(entry.Left(), number.Top(), layout_.entryWidth, kThreeInRowScreenMark), kThreeInRowScreenEntrySize, true);
}

// ---- Play -----------------------------------------------------------------------------------

void ThreeInRowScreen::Label1_Click(int index) { squareClicked(index); }

void ThreeInRowScreen::Label2_Click(int index)
{
    // On Pic-Sound, `Label2` holds the picture letters, so a click there counts as a picture
    // click.
    if (hasList())
        itemClicked(index);
    else
        Image1_Click(index);
}

void ThreeInRowScreen::Image1_Click(int index)
{
    // On the picture screen the images are grid squares; on Pic-Sound they are the items.
    if (layout_.media == MediaThreeInRowScreen::Picture)
        squareClicked(index);
    else
        itemClicked(index);
}

void ThreeInRowScreen::squareClicked(int index)
{
    if (game_)
        show(game_->clickSquare(index), true, index);
}

void ThreeInRowScreen::itemClicked(int index)
{
    if (game_)
        show(game_->clickItem(index), false, index);
}

void ThreeInRowScreen::show(const ThreeInRow::Move& m, bool onSquare, int index)
{
    // A click the rules ignore leaves the screen untouched.
    if (!m.changed)
        return;
    // The previous pick on the clicked side is unpainted before the new pick is marked.
    if (m.previous != kThreeInRowScreenNone) {
        if (onSquare)
            paintSquare(m.previous, false);
        else
            paintItem(m.previous, false);
    }
    if (!m.completed) {
        if (onSquare) {
            paintSquare(index, true);
            if (isSound() && parts_.player) {
                parts_.player->Stop();
                const auto& d = RORozoModule;
                // Square index i stands for item i, so the sound screen plays `SoundPaths[i]` and
                // Pic-Sound plays `PSSoundPaths[i]`.
                playClip(*parts_.player, layout_.media == MediaThreeInRowScreen::Sound ? d.SoundPaths[index]
                                                                       : d.PSSoundPaths[index]);
            }
        } else {
            paintItem(index, true);
        }
        return;
    }

    // The pair is tested.
    switch (layout_.media) {
    case MediaThreeInRowScreen::Text:
    case MediaThreeInRowScreen::Picture:
        Beep();
        break;
    case MediaThreeInRowScreen::Sound:
        if (m.hit)
            parts_.player->Stop();
        else
            Beep();
        break;
    case MediaThreeInRowScreen::PicSound:
        parts_.player->Stop();
        Beep();
        break;
    }
    if (m.hit) {
        // A hit claims the square for the player who made it, uses up the item and rewrites both
        // scores from the game.
        claim(m.square, m.player);
        useUp(m.item);
        const auto& g = *game_;
        for (int k = 0; k < 2; ++k)
            Label5(k).setCaption(QString::number(g.score(k)));
    } else {
        // A miss clears both picks so the next player starts fresh.
        paintSquare(m.square, false);
        paintItem(m.item, false);
    }
    // The symbol highlight then follows the game's turn.
    highlight(game_->playerToMove());
}

void ThreeInRowScreen::paintSquare(int i, bool chosen)
{
    Label& s = Label1(i);
    s.setBackColor(chosen ? layout_.chosenBack : layout_.squareBack);
    s.setForeColor(chosen ? layout_.chosenFore : vbButtonText);
}

void ThreeInRowScreen::paintItem(int i, bool chosen)
{
    // Pic-Sound has no list entries to paint.
    if (!hasList())
        return;
    Label& entry = Label2(i);
    entry.setForeColor(chosen ? kThreeInRowScreenChosenText : vbButtonText);
    // The sound screen marks a pick with the entry's own opaque background; the others keep the
    // entry transparent and whiten its row band.
    if (layout_.media == MediaThreeInRowScreen::Sound) {
        entry.setBackStyle(chosen ? 1 : 0);
    } else {
        entry.setBackStyle(0);
        Shape1(i).setBackColor(chosen ? vbWhite : kBand);
    }
}

void ThreeInRowScreen::claim(int square, int player)
{
    Label& s = Label1(square);
    // The picture is cleared and hidden so the claimed symbol shows in the square.
    if (parts_.pictures && layout_.media == MediaThreeInRowScreen::Picture) {
        Image& p = (*parts_.pictures)(square);
        p.setPicture(Picture());
        p.setVisible(false);
    }
    if (Label8.exists(square))
        Label8(square).setVisible(false);
    // The square stays enabled, so that its symbol is drawn in its own colour rather than
    // greyed; the rules take no click on a claimed square.
    s.setToolTipText(QString());
    s.setWordWrap(false);
    s.setFont(font("Arial", layout_.claimedSize, layout_.claimedBold));
    s.setBackColor(layout_.claimedBack);
    s.setForeColor(layout_.claimedFore);
    s.setAlignment(vbCenter);
    s.setCaption(kSymbols[player]);
    // The tag records the owner as "0" or "1".
    s.setTag(QString::number(player));
}

void ThreeInRowScreen::useUp(int item)
{
    // On Pic-Sound a used item's picture and letter disappear altogether.
    if (!hasList()) {
        (*parts_.pictures)(item).setVisible(false);
        Label2(item).setVisible(false);
        return;
    }
    // A used list entry is unpainted, blanked and disabled, and its number and band are hidden.
    paintItem(item, false);
    Label2(item).setCaption(QString());
    Label2(item).setToolTipText(QString());
    Label2(item).setEnabled(false);
    Label7(item).setVisible(false);
    Shape1(item).setVisible(false);
}

void ThreeInRowScreen::highlight(int player)
{
    for (int k = 0; k < 2; ++k) {
        // Only the player to move gets a border and an opaque background on their symbol.
        Label3(k).setBorderStyle(k == player ? 1 : 0);
        Label3(k).setBackStyle(k == player ? 1 : 0);
    }
}

// ---- Buttons --------------------------------------------------------------------------------

void ThreeInRowScreen::flipSides()
{
    // Each Flip swaps the side and reloads the screen through `restartScreen`.
    RORozoModule.QuestionSide = QString(leftSide() ? "right" : "left");
    restartScreen(true);
}

void ThreeInRowScreen::Command2_Click()
{
    switch (layout_.media) {
    case MediaThreeInRowScreen::Text:
        // Restart on the text screen puts the questions back on the left, undoing any Flip.
        RORozoModule.QuestionSide = QString("left");
        restartScreen(true);
        break;
    case MediaThreeInRowScreen::Sound:
        if (parts_.player)
            parts_.player->Stop();
        Hide();
        restartScreen(true);
        break;
    case MediaThreeInRowScreen::Picture:
        restartScreen(true);
        break;
    case MediaThreeInRowScreen::PicSound:
        restartScreen(false);
        break;
    }
}

void ThreeInRowScreen::Command3_Click() { returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen); }

void ThreeInRowScreen::HelpPic_Click() { showHelp(layout_.helpId, parts_.player); }
