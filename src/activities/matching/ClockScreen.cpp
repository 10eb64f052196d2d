/*
 * Builds and runs one of the four against-the-clock screens from its ClockLayout. design places
 * the squares, the list and the pictures for which the layout gives a place function. Form_Load
 * fills both sides, works out the time, builds a ClockGame and starts the one-second timer. Each
 * click is routed by media to the item or answer side of the game, and show turns the returned
 * Move into repaints, clip plays, the count and the finish. The media decides which Element forms
 * each side, so paint, takeOff and disable switch on it. The layout is held by reference and must
 * outlive the screen.
 */
#include "activities/matching/ClockScreen.h"

#include "activities/matching/CardFit.h"
#include "activities/matching/MatchRules.h"
#include "runtime/Errors.h"
#include "runtime/FileWaits.h"
#include "runtime/Services.h"
#include "shell/ClipLength.h"
#include "shell/ExerciseMedia.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;
using Media = ClockLayout::Media;

namespace {

constexpr int kNone = ClockGame::kNone;
constexpr double kMark = 375;              // numbers and letters are 375 twips square
constexpr OleColor kSquareBack = 0xC0C0FF;
constexpr OleColor kChosenText = 0x000080;
constexpr OleColor kBox = 0x80FFFF;
constexpr OleColor kChosenEntry = 0xC0FFFF;
constexpr double kEntrySize = 15;

// QVector::value gives a default Variant for an index out of range, so a short list yields that
// Variant's text instead of failing.
QString text(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

} // namespace

ClockScreen::ClockScreen(const char* name, const ClockLayout& layout)
    : TimedActivity(name, layout.background), layout_(layout)
{
    // -1 marks every slot that no Pic-Sound draw has filled.
    order_.fill(-1);
}

// Text items are the list, Picture items the framed pictures, and Sound and Pic-Sound items the
// clip squares.
ClockScreen::Element ClockScreen::itemSide() const
{
    switch (layout_.media) {
    case Media::Text: return Element::Entry;
    case Media::Picture: return Element::Framed;
    default: return Element::Square;
    }
}

// Text answers are the squares, Pic-Sound answers the picture slots, and Picture and Sound answers
// the list.
ClockScreen::Element ClockScreen::answerSide() const
{
    switch (layout_.media) {
    case Media::Text: return Element::Square;
    case Media::PicSound: return Element::Slot;
    default: return Element::Entry;
    }
}

// ---- Design ---------------------------------------------------------------------------------

void ClockScreen::design(const Parts& parts)
{
    // parts_ is stored first because designPictures, paint and the later steps reach the pictures
    // and player through it.
    parts_ = parts;
    paintPanel(Shape2, 120, 120, 11655, 8055, layout_.panel);
    // Each part is laid out only when the layout's place function for it is non-null.
    if (layout_.square)
        designSquares();
    if (layout_.number)
        designList();
    if (layout_.picture)
        designPictures();

    Label3.Move(layout_.timeBox.left, layout_.timeBox.top, layout_.timeBoxWidth, layout_.timeBoxHeight);
    Label3.setFont(font("Arial", 48, true));
    Label3.setAlignment(vbCenter);
    Label3.setBorderStyle(1);
    Label3.setBackColor(0x0080FF);
    const OleColor countFore = layout_.whiteCounts ? vbWhite : OleColor(0x000000);
    // The heading is wider on the Text screen.
    Label4.Move(layout_.heading.left, layout_.heading.top, layout_.media == Media::Text ? 1605 : 1335, 570);
    Label4.setFont(font("Arial", 12, true));
    Label4.setWordWrap(true);
    Label4.setBackStyle(0);
    Label4.setForeColor(countFore);
    Label5.Move(layout_.count.left, layout_.count.top, 855, 615);
    Label5.setFont(font("Arial", 21.75, true));
    Label5.setBackStyle(0);
    Label5.setForeColor(countFore);
    Label5.setCaption("0");

    designHelpPic(HelpPic, layout_.help.left, layout_.help.top);
    HelpPic.Click = [this] { HelpPic_Click(); };
    Command2.Move(layout_.restart.left, layout_.restart.top, layout_.buttonWidth, layout_.buttonHeight);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(layout_.back.left, layout_.back.top, layout_.buttonWidth, layout_.buttonHeight);
    Command3.Click = [this] { Command3_Click(); };
    closeBoxClicks(Command3);

    // The timer stays off until Form_Load has built the game, since each tick asks game_ for the
    // count.
    Timer1.setInterval(1000);
    Timer1.setEnabled(false);
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    if (parts.player) {
        parts.player->setVisible(false);
        parts.player->setAutoStart(true);
    }
}

void ClockScreen::designSquares()
{
    // Only Text squares carry letters in Label8. The letters take the square's clicks, so clicking
    // a letter picks its square.
    const bool letters = layout_.media == Media::Text;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const auto at = layout_.square(i);
        Label& s = Label1.add(i);
        s.Move(at.left, at.top, layout_.squareWidth, layout_.squareHeight);
        s.setBorderStyle(1);
        s.setAlignment(vbCenter);
        s.setWordWrap(true);
        s.setFont(font("Arial", layout_.media == Media::PicSound ? 24 : 18));
        s.Click = [this](int index) { Label1_Click(index); };
        // The square must exist before paint, which looks it up as Label1(i).
        paint(Element::Square, i, false);
        if (letters) {
            Label& l = Label8.add(i);
            l.Move(at.left + layout_.letterOffset.left, at.top + layout_.letterOffset.top, kMark, kMark);
            l.setFont(font("Arial", 15));
            l.setForeColor(kChosenText);
            l.setBackStyle(0);
            l.Click = [this](int index) { Label1_Click(index); };
        }
    }
}

void ClockScreen::designList()
{
    const bool text = layout_.media == Media::Text;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const auto at = layout_.number(i);
        // The row box is created before the entry is painted, since painting a non-opaque entry
        // recolours Shape1(i).
        paintPanel(Shape1.add(i), at.left, at.top, layout_.boxWidth, kMark, kBox);
        Label& number = Label7.add(i);
        number.Move(at.left, at.top, kMark, kMark);
        number.setFont(font("Arial", layout_.media == Media::Picture ? 15 : 12, true));
        number.setForeColor(layout_.numberFore);
        number.setBackStyle(0);
        number.setAlignment(text ? vbRightJustify : vbCenter);
        // Non-text lists are numbered 1 to 16 by index here; Text numbers are set at load in
        // reading order.
        if (!text)
            number.setCaption(QString::number(i + 1));
        Label& entry = Label2.add(i);
        entry.Move(at.left + layout_.entryOffset, at.top, layout_.entryWidth, layout_.entryHeight);
        entry.setFont(font("Arial", kEntrySize));
        entry.setBackColor(kChosenEntry);
        entry.Click = [this](int index) { Label2_Click(index); };
        paint(Element::Entry, i, false);
    }
}

void ClockScreen::designPictures()
{
    // Dereferences parts_.pictures, so a layout with pictures needs a screen that passes its
    // picture array.
    auto& pictures = *parts_.pictures;
    const bool framed = layout_.media == Media::Picture;
    const double size = layout_.pictureSize;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const auto at = layout_.picture(i);
        if (framed) {
            Label& frame = Label1.add(i);
            // The frame stands 120 twips out on each side of the picture; its back shows only
            // while chosen.
            frame.Move(at.left - 120, at.top - 120, size + 240, size + 240);
            frame.setBackColor(0x0000FF);
            frame.Click = [this](int index) { Label1_Click(index); };
            paint(Element::Framed, i, false);
        }
        Image& p = pictures.add(i);
        p.setStretch(true);
        p.Move(at.left, at.top, size, size);
        p.Click = [this](int index) { Image1_Click(index); };
        // Picture letters go in Label8 at the frame's corner, while Pic-Sound slot letters use
        // Label2, which is why Label2 clicks are answers there.
        Label& l = framed ? Label8.add(i) : Label2.add(i);
        l.Move(at.left - 120, framed ? at.top - 120 : at.top, kMark, kMark);
        l.setFont(font("Arial", 14.25, true));
        l.setBackColor(framed ? 0x00FFFF : 0xC0FFFF);
        l.setBorderStyle(1);
        l.setAlignment(vbCenter);
        if (!framed)
            l.setCaption(MatchRules::PicSoundLetter(i));
        l.Click = [this](int index) { Image1_Click(index); };
    }
}

// ---- Load -----------------------------------------------------------------------------------

void ClockScreen::Form_Load()
{
    auto& m = RORozoModule;
    setCaption(ActivityCaption(114));
    Command2.setCaption(LangString(102));
    Command3.setCaption(returnCaption());
    textfit::fitInBox(Label4, LangString(107));
    Label5.setCaption("0");

    int n;
    // Pic-Sound draws its pair count and the picture order in the slots at random; the other media
    // take the exercise's item count.
    if (layout_.media == Media::PicSound) {
        Randomize();
        n = PicSoundItemCount();
        order_ = MatchRules::DrawPictureOrder(n);
    } else {
        n = m.itemCount();
    }
    QStringList itemKeys, answerKeys;
    {
        // The pictures' share is waited for once, and what it held is named once they are placed.
        MediaAction media(*this);
        fillSides(n, itemKeys, answerKeys);
        media.say();
    }
    // The time is worked out after the sides are filled and before the game is built, which starts
    // its count from it.
    const int seconds = timeAllowed(n);
    // Sound games need an item clicked first, so a pair always starts from a clip.
    game_ = std::make_unique<ClockGame>(itemKeys, answerKeys,
                                        isSound() ? ClockGame::Opening::ItemFirst : ClockGame::Opening::EitherSide,
                                        seconds);
    Label3.setCaption(QString::number(game_->secondsLeft()));
    hideRowsFrom(n);
    setMousePointer(vbDefault);
    // Ticks start only now that game_ exists.
    Timer1.setEnabled(true);
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void ClockScreen::fillSides(int n, QStringList& itemKeys, QStringList& answerKeys)
{
    const auto& m = RORozoModule;
    switch (layout_.media) {
    case Media::Text: {
        // Square letters follow kRowsDown and list numbers follow kLeftColumnFirst, so both read
        // in screen order whatever the index.
        const auto letters = ClockGame::letters(ClockGame::kRowsDown, n);
        const auto numbers = ClockGame::numbers(ClockGame::kLeftColumnFirst, n);
        for (int i = 0; i < n; ++i) {
            cardfit::fitFace(Label1(i), text(m.ShuffledItems, i), cardfit::kSquare);
            fitEntry(i, text(m.FixedItems, i));
            Label8(i).setCaption(letters[i]);
            Label7(i).setCaption(QString::number(numbers[i]));
        }
        break;
    }
    case Media::Picture: {
        const auto letters = ClockGame::letters(ClockGame::kColumnsRight, n);
        std::vector<std::pair<Image*, QString>> shown;
        for (int i = 0; i < n; ++i)
            shown.emplace_back(&(*parts_.pictures)(i), m.PicturePaths[i].toString());
        // Every picture in play is read ahead in one pass before any is shown.
        readPicturesAhead(shown);
        for (int i = 0; i < n; ++i) {
            showPicture((*parts_.pictures)(i), m.PicturePaths[i].toString());
            fitEntry(i, text(m.ShuffledItems, i));
            Label8(i).setCaption(letters[i]);
        }
        break;
    }
    case Media::Sound: {
        const auto letters = ClockGame::letters(ClockGame::kColumnsRight, n);
        for (int i = 0; i < n; ++i) {
            Label1(i).setCaption(letters[i] + "\r");
            fitEntry(i, text(m.ShuffledItems, i));
        }
        break;
    }
    case Media::PicSound: {
        const auto numbers = ClockGame::numbers(ClockGame::kColumnsRight, n);
        std::vector<std::pair<Image*, QString>> shown;
        for (int i = 0; i < n; ++i)
            shown.emplace_back(&(*parts_.pictures)(i), m.PSPicturePaths[order_[i]]);
        readPicturesAhead(shown);
        for (int i = 0; i < n; ++i) {
            Label1(i).setCaption(QString::number(numbers[i]));
            showPicture((*parts_.pictures)(i), m.PSPicturePaths[order_[i]]);
            // Item i is clip i, while slot i shows picture order_[i], so a slot pairs with the
            // clip whose picture path it shows; with order_ {2, 0, 1}, slot 0 pairs with item 2.
            itemKeys << m.PSPicturePaths[i];
            answerKeys << m.PSPicturePaths[order_[i]];
        }
        // Returns here because the keys below are texts and Pic-Sound's keys are picture paths.
        return;
    }
    }
    // Text, Picture and Sound pair JumbledItems with ShuffledItems by exactly equal text.
    for (int i = 0; i < n; ++i) {
        itemKeys << text(m.JumbledItems, i);
        answerKeys << text(m.ShuffledItems, i);
    }
}

// The time allowed; the sound games measure their clips first when the exercise does not know
// their length yet, and keep it in the exercise.
int ClockScreen::timeAllowed(int n)
{
    auto& m = RORozoModule;
    if (!isSound())
        return ClockGame::allowedSeconds(n, false);
    MediaPlayer& player = *parts_.player;
    player.setAutoStart(true);
    // A zero SoundSeconds means no length is known yet; the measured total is stored, so later
    // loads skip measuring.
    if (m.SoundSeconds == 0) {
        QStringList clips;
        // Sound measures only the n clips in play, while Pic-Sound measures every clip path of the
        // exercise.
        if (layout_.media == Media::Sound)
            for (int i = 0; i < n; ++i)
                clips << ExerciseMedia::fileToOpen(m.SoundPaths[i]);
        else
            for (const QString& path : m.PSSoundPaths)
                clips << ExerciseMedia::fileToOpen(path);
        // One wait for a share that gives no answer, then a word on the clips it holds.
        const FileAction action;
        QStringList unmeasured;
        // Clips that could not be measured add nothing to the total and are listed for the report.
        m.SoundSeconds = ClipLength::totalSeconds(player, clips, *this, &unmeasured);
        reportNotReached(unmeasured, QStringLiteral(" could not be measured, so the time allowed leaves it out."),
                         QStringLiteral("These clips could not be measured, so the time allowed leaves them out:"),
                         action.unreached(), QStringLiteral("Sound Clips Not Measured"));
        // The boxes' plays do not wait for a share given up here again.
        if (ScreenMedia* media = ScreenMedia::of(*this))
            media->gaveUp(action.unreached());
    } else {
        // With the length known, only the player's file name is cleared, wrapped in ignoreFailure.
        ignoreFailure([&] { player.setFileName(QString()); });
    }
    return ClockGame::allowedSeconds(n, true, m.SoundSeconds);
}

// The list-item fitting: 15 points, one point smaller while wider than the entry's width (down
// to 6 points, then cut with "…"), bold below 15 and centred on its number; where the row holds
// it larger on two lines, or whole where one line cut it, it fills the row so.
void ClockScreen::fitEntry(int i, const QString& text)
{
    Label& entry = Label2(i);
    Label& number = Label7(i);
    // The entry goes back level with its number and not bold, so every fit starts from the same
    // state.
    entry.Move(entry.Left(), number.Top());
    entry.setFontBold(false);
    const double size = textfit::shrinkLabel(entry, text, layout_.entryWidth, {.start = kEntrySize, .boldBelow15 = true});
    // An entry shrunk below 15 points is centred on its number's height; a 15-point entry keeps
    // the number's top.
    entry.setTop(number.Top() + (size < kEntrySize ? (number.Height() - entry.Height()) / 2 : 0));
    // Autosize is turned off and the width reset so growInto works in the full row width.
    entry.setAutoSize(false);
    entry.setWidth(layout_.entryWidth);
    textfit::growInto(entry, text, QRectF(entry.Left(), number.Top(), layout_.entryWidth, layout_.entryHeight),
                      kEntrySize, true);
}

void ClockScreen::hideRowsFrom(int n)
{
    for (int i = n; i < kMaxMatchItems; ++i) {
        // Not every screen has every array or index, so each is checked before hiding.
        for (auto* labels : {&Label1, &Label2, &Label7, &Label8})
            if (labels->exists(i))
                (*labels)(i).setVisible(false);
        if (Shape1.exists(i))
            Shape1(i).setVisible(false);
        // Screens without pictures pass no picture array.
        if (parts_.pictures)
            (*parts_.pictures)(i).setVisible(false);
    }
}

// ---- Play -----------------------------------------------------------------------------------

void ClockScreen::Label1_Click(int index)
{
    // Label1 squares are answers on Text and items on the other media (Picture frames and the clip
    // squares).
    if (layout_.media == Media::Text)
        answerClicked(index);
    else
        itemClicked(index);
}

void ClockScreen::Label2_Click(int index)
{
    switch (layout_.media) {
    case Media::Text: itemClicked(index); break;
    case Media::PicSound: answerClicked(index); break;
    default: answerClicked(index); break;
    }
}

void ClockScreen::Image1_Click(int index)
{
    // Pictures and their letters are items on Picture and answer slots on Pic-Sound.
    if (layout_.media == Media::Picture)
        itemClicked(index);
    else
        answerClicked(index);
}

void ClockScreen::itemClicked(int index)
{
    // game_ is null until Form_Load builds it, so a click before that does nothing.
    if (game_)
        show(game_->clickItem(index), true, index);
}

void ClockScreen::answerClicked(int index)
{
    if (game_)
        show(game_->clickAnswer(index), false, index);
}

void ClockScreen::show(const ClockGame::Move& m, bool onItemSide, int index)
{
    if (!m.changed)
        return;
    const Element mine = onItemSide ? itemSide() : answerSide();
    if (!m.completed) {
        // The replaced pick on the same side is painted plain again.
        if (m.previous != kNone)
            paint(mine, m.previous, false);
        paint(mine, index, true);
        // Picking a clip stops any clip still playing and plays the new one.
        if (isSound() && onItemSide) {
            parts_.player->Stop();
            const auto& d = RORozoModule;
            playClip(*parts_.player, layout_.media == Media::Sound ? d.SoundPaths[index] : d.PSSoundPaths[index]);
        }
        return;
    }

    // Pic-Sound stops the clip on every judged pair, while Sound stops it only on a hit.
    if (layout_.media == Media::PicSound)
        parts_.player->Stop();
    if (!isSound())
        Beep();
    if (m.hit) {
        if (layout_.media == Media::Sound)
            parts_.player->Stop();
        Label5.setCaption(QString::number(game_->matched()));
        // The game has already marked both gone, so both elements are emptied on screen.
        takeOff(itemSide(), m.item);
        takeOff(answerSide(), m.answer);
        if (m.finished)
            finish();
    } else {
        // On a miss, the game has already cleared both picks, so both elements go back to plain.
        paint(itemSide(), m.item, false);
        paint(answerSide(), m.answer, false);
    }
}

void ClockScreen::paint(Element e, int i, bool chosen)
{
    switch (e) {
    case Element::Square: {
        Label& s = Label1(i);
        s.setBackColor(chosen ? layout_.squareChosenBack : kSquareBack);
        s.setForeColor(chosen ? kChosenText : vbButtonText);
        break;
    }
    case Element::Entry: {
        Label& entry = Label2(i);
        entry.setForeColor(chosen ? kChosenText : vbButtonText);
        // Sound shows a chosen entry by turning its back opaque; the others whiten the row box
        // behind a transparent entry.
        if (layout_.chosenEntryOpaque) {
            entry.setBackStyle(chosen ? 1 : 0);
        } else {
            entry.setBackStyle(0);
            Shape1(i).setBackColor(chosen ? vbWhite : kBox);
        }
        break;
    }
    case Element::Framed:
        Label1(i).setBackStyle(chosen ? 1 : 0);
        break;
    // A slot has no chosen look.
    case Element::Slot:
        break;
    }
}

void ClockScreen::takeOff(Element e, int i)
{
    switch (e) {
    case Element::Square: {
        Label& s = Label1(i);
        // The square is disabled, emptied and unframed, and its letter hidden, so nothing of it
        // remains clickable.
        s.setEnabled(false);
        s.setBackStyle(0);
        s.setBorderStyle(0);
        s.setCaption(QString());
        s.setToolTipText(QString());
        if (Label8.exists(i))
            Label8(i).setVisible(false);
        break;
    }
    case Element::Entry:
        // The entry is painted plain first, so its box colour is reset before the box is hidden.
        paint(e, i, false);
        Label2(i).setCaption(QString());
        Label2(i).setToolTipText(QString());
        Label2(i).setEnabled(false);
        Label7(i).setVisible(false);
        Shape1(i).setVisible(false);
        break;
    case Element::Framed: {
        Label& frame = Label1(i);
        Image& p = (*parts_.pictures)(i);
        frame.setEnabled(false);
        p.setEnabled(false);
        frame.setBackStyle(0);
        frame.setCaption(QString());
        // An empty Picture clears the image while the frame stays in place, disabled.
        p.setPicture(Picture());
        Label8(i).setVisible(false);
        break;
    }
    case Element::Slot:
        (*parts_.pictures)(i).setVisible(false);
        Label2(i).setVisible(false);
        break;
    }
}

void ClockScreen::disable(Element e, int i)
{
    switch (e) {
    case Element::Square: Label1(i).setEnabled(false); break;
    case Element::Entry: Label2(i).setEnabled(false); break;
    // Framed and Slot elements disable only their picture.
    case Element::Framed:
    case Element::Slot: (*parts_.pictures)(i).setEnabled(false); break;
    }
}

void ClockScreen::Timer1_Timer()
{
    // Dereferences game_; the timer is enabled only after Form_Load has built it.
    const ClockGame::Tick t = game_->tick();
    Label3.setCaption(QString::number(t.shown));
    if (!t.timeUp)
        return;
    // The timer stops before the message box, so no tick runs while it is open.
    Timer1.setEnabled(false);
    MsgBox(LangString(148), vbOKOnly, QString(""));
    // Every element of both sides is disabled, those already taken included.
    for (int i = 0; i < game_->size(); ++i) {
        disable(itemSide(), i);
        disable(answerSide(), i);
    }
}

// Every pair is off the board: the time stops, and the seconds to spare are told.
void ClockScreen::finish()
{
    Timer1.setEnabled(false);
    const QString message = ClockGame::finishMessage(game_->secondsLeft());
    // With no second left the message is empty and no box appears.
    if (!message.isEmpty())
        MsgBox(message, vbOKOnly, layout_.finishTitleId ? LangString(layout_.finishTitleId) : QString(""));
}

// ---- Buttons --------------------------------------------------------------------------------

void ClockScreen::Command2_Click()
{
    // Text and Picture restart with true, Sound stops its clip and hides first, and Pic-Sound
    // restarts with false.
    switch (layout_.media) {
    case Media::Text:
    case Media::Picture:
        restartScreen(true);
        break;
    case Media::Sound:
        parts_.player->Stop();
        Hide();
        restartScreen(true);
        break;
    case Media::PicSound:
        restartScreen(false);
        break;
    }
}

void ClockScreen::Command3_Click() { returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen); }

void ClockScreen::HelpPic_Click()
{
    // Help runs through timedHelp, with Restart passed as the action to run afterwards.
    timedHelp(layout_.helpId, parts_.player, [this] { Command2_Click(); });
}
