/*
 * Builds and runs a pelmanism screen from its PelmanismLayout. design creates and places the
 * backs, faces, pictures, counters and buttons, and Form_Load draws the keys into a Pelmanism game
 * and fills the cards. Every card click goes through play, which passes it to the game and turns
 * cards up, down or locked as the returned Move says. design must run before Form_Load, and clicks
 * before Form_Load are dropped because game_ is still empty.
 */
#include "activities/matching/PelmanismScreen.h"

#include "activities/matching/MatchRules.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;
using MediaPelmanismScreen = PelmanismLayout::Media;

namespace {

constexpr OleColor kTopBack = 0xC0E0FF;
constexpr OleColor kBottomBack = 0xC0C0FF;
constexpr OleColor kTurnedUp = vbYellow;
constexpr OleColor kMatched = vbWhite;
constexpr OleColor kSymbolBack = 0x0000A9;
constexpr OleColor kSoundCardText = 0x000080;
constexpr int kPelmanismScreenNone = Pelmanism::kNone;

// QVector::value gives a default Variant past the end instead of reading out of range.
QString textPelmanismScreen(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

// Places a one-player heading or count with white text on a transparent back, sized to its
// caption.
Label& counter(Label& l, Spot at, double size, const QString& caption = QString())
{
    l.Move(at.left, at.top);
    l.setFont(font("Arial", size));
    l.setForeColor(vbWhite);
    l.setBackStyle(0);
    l.setAutoSize(true);
    l.setCaption(caption);
    return l;
}

} // namespace

PelmanismScreen::PelmanismScreen(const char* name, const PelmanismLayout& layout)
    : ActivityScreen(name, layout.background), layout_(layout)
{
    // -1 marks picture order entries that hold no pair; on screens other than Pic-Sound every
    // entry keeps it.
    order_.fill(-1);
}

bool PelmanismScreen::isSound() const
{
    return layout_.media == MediaPelmanismScreen::Sound || layout_.media == MediaPelmanismScreen::PicSound;
}

OleColor PelmanismScreen::backColour(Grid grid) const { return grid == Pelmanism::Top ? kTopBack : kBottomBack; }

// The face is null when the screen gave that grid no faces; the picture is set only for the grid
// that carries pictures, the top on Picture screens and the bottom on Pic-Sound.
PelmanismScreen::Card PelmanismScreen::card(Grid grid, int i)
{
    const bool top = grid == Pelmanism::Top;
    ControlArray<Label>* faces = top ? parts_.topFaces : parts_.bottomFaces;
    const bool pictured = top ? layout_.media == MediaPelmanismScreen::Picture : layout_.media == MediaPelmanismScreen::PicSound;
    return {top ? Label1(i) : Label2(i), faces ? &(*faces)(i) : nullptr,
            pictured && parts_.pictures ? &(*parts_.pictures)(i) : nullptr};
}

// ---- Design ---------------------------------------------------------------------------------

void PelmanismScreen::design(const Parts& parts)
{
    parts_ = parts;
    if (layout_.divider) {
        Line1.setPoints(layout_.dividerX1, layout_.dividerY1, layout_.dividerX2, layout_.dividerY2);
        Line1.setBorderColor(layout_.dividerColour);
        Line1.setBorderWidth(2);
    } else {
        Line1.setVisible(false);
    }

    // Pictures go to the top grid on Picture screens and to the bottom grid otherwise.
    const bool topPictures = layout_.media == MediaPelmanismScreen::Picture;
    designGrid(Pelmanism::Top, Label1, parts.topFaces, topPictures ? parts.pictures : nullptr);
    designGrid(Pelmanism::Bottom, Label2, parts.bottomFaces, topPictures ? nullptr : parts.pictures);

    if (layout_.players == 2)
        designTwoPlayers();
    else
        designOnePlayer();

    if (parts.player) {
        parts.player->setAutoStart(true);
        parts.player->setVisible(false);
    }

    Command2.Move(layout_.restart.left, layout_.restart.top, layout_.buttonWidth, layout_.buttonHeight);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(layout_.back.left, layout_.back.top, layout_.buttonWidth, layout_.buttonHeight);
    Command3.Click = [this] { Command3_Click(); };
    designHelpPic(HelpPic, layout_.help.left, layout_.help.top);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command3);
}

// Creates a grid's backs from the layout rows, then a picture and a face at each back's index; the
// second pass must follow the first because it reads the positions of the backs just made.
void PelmanismScreen::designGrid(Grid grid, ControlArray<Label>& backs, ControlArray<Label>* faces,
                                 ControlArray<Image>* pictures)
{
    const CardGrid& g = grid == Pelmanism::Top ? layout_.top : layout_.bottom;
    const bool top = grid == Pelmanism::Top;
    for (const CardRow& row : g.rows) {
        // lefts holds one x per card of the row, so a row with first 4 and last 7 places card 6 at
        // lefts[2].
        for (int i = row.first; i <= row.last; ++i) {
            Label& b = backs.add(i);
            b.Move(row.lefts[i - row.first], row.top, g.width, g.height);
            b.setBackColor(backColour(grid));
            b.setBorderStyle(1);
            b.setAlignment(vbCenter);
            // Pic-Sound backs get their own font and colour; Form_Load later sets the font again
            // on the cards in play.
            if (layout_.media == MediaPelmanismScreen::PicSound) {
                b.setFont(font("Arial", 48));
                b.setForeColor(kSoundCardText);
            } else {
                b.setFont(font("Arial", 18, true));
                b.setForeColor(vbBlack);
            }
            // Form_Load replaces the question mark on every card in play, with a letter or a
            // number.
            b.setCaption("?");
            if (top)
                b.Click = [this](int index) { Label1_Click(index); };
            else
                b.Click = [this](int index) { Label2_Click(index); };
        }
    }
    for (auto& b : backs) {
        const int i = b.Index();
        if (pictures) {
            Image& p = pictures->add(i);
            p.setStretch(true);
            p.Move(b.Left() + g.pictureInset, b.Top() + g.pictureInset, g.pictureWidth, g.pictureHeight);
            p.setVisible(false);
            p.Click = [this](int index) { Image1_Click(index); };
        }
        if (faces) {
            Label& f = faces->add(i);
            f.Move(b.Left(), b.Top(), g.width, g.height);
            f.setBackColor(kTurnedUp);
            f.setForeColor(vbBlack);
            f.setBorderStyle(1);
            f.setAlignment(vbCenter);
            f.setWordWrap(true);
            // Faces start at the fitting's starting size, or 18 without a fitting; loadFaces fits
            // each text later.
            f.setFont(font("Arial", layout_.fitting ? layout_.fitting->start : 18));
            f.setVisible(false);
            // A face is its card: a click on it is a click on the card.
            if (top)
                f.Click = [this](int index) { Label1_Click(index); };
            else
                f.Click = [this](int index) { Label2_Click(index); };
        }
    }
}

// The counts in Label4 start at the headings' spots; Form_Load moves them beside the headings once
// the captions are set.
void PelmanismScreen::designOnePlayer()
{
    Label5.add(0, 1);
    Label3.add(0, 1);
    Label4.add(0, 1);
    counter(Label5(0), layout_.attemptsHeading, 14.25);
    counter(Label5(1), layout_.attemptsCount, 14.25, "0");
    counter(Label3(0), layout_.matchedHeading, 14.25);
    counter(Label3(1), layout_.remainingHeading, 14.25);
    counter(Label4(0), layout_.matchedHeading, 15.75, "0");
    counter(Label4(1), layout_.remainingHeading, 15.75, "0");
}

void PelmanismScreen::designTwoPlayers()
{
    // Positions are kept relative to symbol X: with symbolX.left 9000, dx is -1200 and the headers
    // stand at 9120 and 9840.
    const double dx = layout_.symbolX.left - 10200;
    if (Label* panel = parts_.scorePanel) {
        panel->Move(layout_.symbolX.left, 3120, 1335, 1455);
        panel->setBackColor(vbBlack);
        panel->setBackStyle(1);
        panel->setCaption(QString());
    }
    Label3.add(0, 1);
    Label4.add(0, 1);
    Label5.add(0, 1);
    const Spot symbols[] = {layout_.symbolX, layout_.symbolO};
    const double headerLefts[] = {10320 + dx, 11040 + dx};
    const double scoreLefts[] = {10320 + dx, 10920 + dx};
    const QString names[] = {"X", "O"};
    for (int k = 0; k < 2; ++k) {
        Label& symbol = Label3(k);
        symbol.Move(symbols[k].left, symbols[k].top, 1335, 1335);
        symbol.setFont(font("Arial", 56.25, true));
        symbol.setAlignment(vbCenter);
        symbol.setBackColor(kSymbolBack);
        symbol.setCaption(names[k]);

        Label& header = Label4(k);
        header.Move(headerLefts[k], 3240);
        header.setFont(font("MS Sans Serif", 24, true));
        header.setBackStyle(0);
        header.setAutoSize(true);
        header.setCaption(names[k]);

        Label& score = Label5(k);
        score.Move(scoreLefts[k], 3960);
        score.setFont(font("MS Sans Serif", 18));
        score.setBackStyle(0);
        score.setAutoSize(true);
        score.setCaption("0");
    }
}

// ---- Load -----------------------------------------------------------------------------------

void PelmanismScreen::Form_Load()
{
    auto& m = RORozoModule;
    const bool two = layout_.players == 2;
    setCaption(ActivityCaption(two ? 112 : 108));
    Command2.setCaption(LangString(102));
    Command3.setCaption(returnCaption());

    int n;
    QStringList topKeys, bottomKeys;
    // Top card i is keyed by picture i and bottom card j by picture order_[j], so with order_ {2,
    // 0, 1} bottom card 0 pairs with top card 2.
    if (layout_.media == MediaPelmanismScreen::PicSound) {
        Randomize();
        n = PicSoundItemCount();
        order_ = MatchRules::DrawPictureOrder(n);
        for (int i = 0; i < n; ++i) {
            topKeys << m.PSPicturePaths[i];
            bottomKeys << m.PSPicturePaths[order_[i]];
        }
    } else {
        n = m.itemCount();
        for (int i = 0; i < n; ++i) {
            topKeys << textPelmanismScreen(m.JumbledItems, i);
            bottomKeys << textPelmanismScreen(m.ShuffledItems, i);
        }
    }
    // Sound screens make every attempt start with the top card, the one that plays a clip.
    game_ = std::make_unique<Pelmanism>(topKeys, bottomKeys,
                                        isSound() ? Pelmanism::Opening::TopFirst : Pelmanism::Opening::EitherGrid,
                                        layout_.players);

    // With two players X's pairs take colourX and O's the matched colour; alone, player 0 always
    // uses the matched colour.
    colours_ = {two ? layout_.colourX : kMatched, kMatched};
    if (two) {
        for (int k = 0; k < 2; ++k)
            for (Label* l : {&Label3(k), &Label4(k), &Label5(k)})
                l->setForeColor(colours_[k]);
        highlight(0);
    } else {
        Label5(0).setCaption(LangString(109) + " :");
        Label3(0).setCaption(LangString(110) + " :");
        Label3(1).setCaption(LangString(111) + " :");
        Label4(1).setCaption(QString::number(n));
        // Each count moves 100 to the right of its heading, whose width is only now final.
        for (int k = 0; k < 2; ++k)
            Label4(k).Move(Label3(k).Left() + Label3(k).Width() + 100, Label3(k).Top());
    }

    switch (layout_.media) {
    case MediaPelmanismScreen::Text:
        loadFaces(Pelmanism::Top, m.FixedItems, n);
        loadFaces(Pelmanism::Bottom, m.ShuffledItems, n);
        break;
    case MediaPelmanismScreen::Picture: {
        std::vector<std::pair<Image*, QString>> shown;
        for (int i = 0; i < n; ++i)
            shown.emplace_back(&(*parts_.pictures)(i), m.PicturePaths[i].toString());
        showPictures(shown);
        loadFaces(Pelmanism::Bottom, m.ShuffledItems, n);
        break;
    }
    case MediaPelmanismScreen::Sound:
        loadFaces(Pelmanism::Bottom, m.ShuffledItems, n);
        break;
    // Bottom card j shows picture order_[j], the same picture that keys it, and is lettered by
    // index.
    case MediaPelmanismScreen::PicSound: {
        std::vector<std::pair<Image*, QString>> shown;
        for (int j = 0; j < n; ++j)
            shown.emplace_back(&(*parts_.pictures)(j), m.PSPicturePaths[order_[j]]);
        showPictures(shown);
        for (int j = 0; j < n; ++j) {
            Label2(j).setCaption(QString(QChar(65 + j)) + "\r");
            for (Label* l : {&Label1(j), &Label2(j)})
                l->setFont(font("Arial", 19, true));
        }
        break;
    }
    }

    // The top cards are lettered (Pic-Sound: numbered) row by row from the top left, over
    // the cards in play.
    int next = 0;
    // next counts only cards in play, so letters follow the rows' order: with rows 0..3 and 4..7
    // and n = 6, cards 0 to 5 become A to F.
    for (const CardRow& row : layout_.top.rows)
        for (int i = row.first; i <= row.last; ++i)
            if (i < n) {
                Label1(i).setCaption(layout_.media == MediaPelmanismScreen::PicSound ? QString::number(next + 1)
                                                                      : QString(QChar(u'A' + next)));
                ++next;
            }

    // Cards from n up to kMaxMatchItems leave the board in both grids, with their faces and
    // pictures.
    for (int i = n; i < kMaxMatchItems; ++i)
        for (Grid grid : {Pelmanism::Top, Pelmanism::Bottom}) {
            const Card c = card(grid, i);
            c.back.setVisible(false);
            if (c.face)
                c.face->setVisible(false);
            if (c.picture)
                c.picture->setVisible(false);
        }
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

// Both the face and layout_.fitting are dereferenced, so this needs a grid with faces and a layout
// with a fitting.
void PelmanismScreen::loadFaces(Grid grid, const QVector<Variant>& items, int n)
{
    for (int i = 0; i < n; ++i) {
        const Card c = card(grid, i);
        c.face->Move(c.back.Left(), c.back.Top());
        cardfit::fitFace(*c.face, textPelmanismScreen(items, i), *layout_.fitting);
        c.face->setVisible(false);
        if (grid == Pelmanism::Bottom)
            c.back.setCaption(QString::number(i + 1));
    }
}

// ---- Play -----------------------------------------------------------------------------------

void PelmanismScreen::Image1_Click(int index)
{
    // Pictures belong to the top grid only on Picture screens; elsewhere a picture click is a
    // bottom card.
    if (layout_.media == MediaPelmanismScreen::Picture)
        topCardClicked(index, true);
    else
        bottomCardClicked(index);
}

void PelmanismScreen::topCardClicked(int index, bool onPicture) { play(Pelmanism::Top, index, onPicture); }

void PelmanismScreen::bottomCardClicked(int index) { play(Pelmanism::Bottom, index, false); }

void PelmanismScreen::play(Grid grid, int index, bool onPicture)
{
    if (!game_)
        return;
    const Pelmanism::Move move = game_->click(grid, index);
    // Ignored clicks, such as on a locked card or a second card from the same grid, leave the
    // screen as it is.
    if (!move.changed)
        return;
    // The game sets and clears both halves of a wrong pair together, so a set top half means a
    // pair to turn down before the new card goes up.
    if (move.downTop != kPelmanismScreenNone) {
        turnDown(Pelmanism::Top, move.downTop);
        turnDown(Pelmanism::Bottom, move.downBottom);
    }
    turnUp(grid, index);
    if (!move.completed) {
        // The sound card plays its clip, after any clip still playing stops.
        if (isSound() && parts_.player) {
            parts_.player->Stop();
            const auto& m = RORozoModule;
            playClip(*parts_.player, layout_.media == MediaPelmanismScreen::Sound ? m.SoundPaths[index] : m.PSSoundPaths[index]);
        }
        return;
    }

    if (!isSound())
        Beep();
    if (move.matched) {
        if (parts_.player)
            parts_.player->Stop();
        // Both cards take the colour of the player who made the attempt.
        lock(Pelmanism::Top, move.top, colours_[move.player]);
        lock(Pelmanism::Bottom, move.bottom, colours_[move.player]);
    } else if (onPicture) {
        Label1(move.top).setBackColor(kTopBack);
    }
    showCounters();
}

// A card with a face turns up by showing the face over its back; otherwise the back takes the
// turned-up colour.
void PelmanismScreen::turnUp(Grid grid, int i)
{
    const Card c = card(grid, i);
    if (c.face) {
        c.face->setVisible(true);
        return;
    }
    c.back.setBackColor(kTurnedUp);
    if (c.picture) {
        // The picture is the card's face: the mark on its back goes while it shows, rather than
        // peeping out round the picture, and comes back when the card is turned down.
        c.back.setTag(c.back.Caption());
        c.back.setCaption(QString());
        c.picture->setVisible(true);
    }
}

void PelmanismScreen::turnDown(Grid grid, int i)
{
    const Card c = card(grid, i);
    if (c.face) {
        c.face->setVisible(false);
        return;
    }
    c.back.setBackColor(backColour(grid));
    if (c.picture) {
        c.picture->setVisible(false);
        // The stashed mark comes back only while the caption is empty.
        if (c.back.Caption().isEmpty())
            c.back.setCaption(c.back.Tag());
    }
}

// Disabling the back, face and picture keeps further clicks on a matched card from reaching the
// game.
void PelmanismScreen::lock(Grid grid, int i, OleColor colour)
{
    const Card c = card(grid, i);
    c.back.setBackColor(colour);
    c.back.setEnabled(false);
    if (c.face) {
        c.face->setBackColor(colour);
        c.face->setEnabled(false);
    }
    if (c.picture)
        c.picture->setEnabled(false);
}

void PelmanismScreen::showCounters()
{
    // Two players see both scores and the next player's symbol highlighted; one player sees
    // attempts, pairs matched and pairs remaining.
    if (layout_.players == 2) {
        for (int k = 0; k < 2; ++k)
            Label5(k).setCaption(QString::number(game_->score(k)));
        highlight(game_->playerToMove());
        return;
    }
    Label5(1).setCaption(QString::number(game_->attempts()));
    Label4(0).setCaption(QString::number(game_->matched()));
    Label4(1).setCaption(QString::number(game_->remaining()));
}

void PelmanismScreen::highlight(int player)
{
    // Only the symbol of the player to move gets a border and an opaque back.
    for (int k = 0; k < 2; ++k) {
        Label3(k).setBorderStyle(k == player ? 1 : 0);
        Label3(k).setBackStyle(k == player ? 1 : 0);
    }
}

// ---- Buttons --------------------------------------------------------------------------------

void PelmanismScreen::Command2_Click() { restartScreen(layout_.media != MediaPelmanismScreen::PicSound); }

void PelmanismScreen::Command3_Click() { returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen); }

void PelmanismScreen::HelpPic_Click() { showHelp(layout_.helpId, parts_.player); }
