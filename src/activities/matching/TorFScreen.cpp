/*
 * Runs a timed true-or-false screen that shows an item with either its own partner or a wrong one.
 * `design` places the item, partner and picture boxes, the True button, feedback, counts and
 * buttons. `Form_Load` builds answer and candidate lists, gets a wrong partner for each item from
 * `TrueOrFalse::wrongPartners`, refuses the exercise if none can be found, and starts `Timer1`.
 * Each tick shows the game's next pair; on sound screens the timer waits for the clip to end. The
 * True button scores the shown pair, and once the game is finished the timer stops and a message
 * appears.
 */
#include "activities/matching/TorFScreen.h"

#include "activities/matching/MatchRules.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "runtime/PathText.h"


#include <algorithm>

using namespace rt;
using MediaTorFScreen = TorFLayout::Media;

namespace {

// Background of the item, partner and score labels.
constexpr OleColor kLabelBack = 0xC0E0FF;

QString textTorFScreen(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

// The name a Pic-Sound picture is told apart by: its file name.
QString pictureName(int item)
{
    const auto& m = RORozoModule;
    const QString name = m.PSPictureNames[item];
    // The picture's stored name is used when present; otherwise its path's file name stands in as
    // the name.
    return name.isEmpty() ? rt::pathtext::fileName(m.PSPicturePaths[item]) : name;
}

void place(Control& c, const TorFLayout::Box& b)
{
    // A box with no positive width only moves the control and keeps its size.
    if (b.width > 0)
        c.Move(b.left, b.top, b.width, b.height);
    else
        c.Move(b.left, b.top);
}

void styleCount(Label& l, const TorFLayout::Box& b)
{
    l.Move(b.left, b.top, 735, 375);
    l.setFont(font("Arial", 14.25, true));
    l.setForeColor(vbWhite);
    l.setBackStyle(0);
    l.setCaption("0");
}

// The caption of a count, right-aligned just left of it.
void styleHeading(Label& l, const TorFLayout::Box& count)
{
    // The heading is 3000 twips wide and starts 3120 left of its count, so it ends 120 twips
    // before the count and sits 30 twips lower.
    l.Move(count.left - 3120, count.top + 30, 3000, 375);
    l.setFont(font("Arial", 12, true));
    l.setForeColor(vbWhite);
    l.setBackStyle(0);
    l.setAlignment(vbRightJustify);
}

} // namespace

TorFScreen::TorFScreen(const char* name, const TorFLayout& layout) : TimedActivity(name, 0x000080), layout_(layout)
{
    // Only the Pic-Sound load replaces these -1 entries.
    order_.fill(-1);
}

// ---- Design ---------------------------------------------------------------------------------

void TorFScreen::design(const Parts& parts)
{
    parts_ = parts;
    const auto& l = layout_;
    paintPanel(Shape1, 120, 120, 11655, 7965, 0x0000C0);

    // The item label is optional; the partner label `Label2` is always placed.
    if (parts.item) {
        Label& item = *parts.item;
        place(item, l.item);
        item.setBackColor(kLabelBack);
        item.setAlignment(vbRightJustify);
        item.setFont(font("Arial", 18, true));
    }
    place(Label2, l.partner);
    Label2.setBackColor(kLabelBack);
    // Text partners are left-justified and bold at 18 points; the other screens centre them at 20
    // points, not bold.
    Label2.setAlignment(l.media == MediaTorFScreen::Text ? vbLeftJustify : vbCenter);
    Label2.setFont(font("Arial", l.media == MediaTorFScreen::Text ? 18 : 20, l.media == MediaTorFScreen::Text));
    if (parts.picture) {
        place(*parts.picture, l.picture);
        parts.picture->setStretch(true);
        // The Pic-Sound picture stays hidden until `showPair` shows the first partner picture.
        if (l.media == MediaTorFScreen::PicSound)
            parts.picture->setVisible(false);
    }
    place(Command2, l.trueButton);
    Command2.setFont(font("Arial", 12, true));
    Command2.Click = [this] { Command2_Click(); };

    Label10.Move(l.feedback.left, l.feedback.top);
    Label10.setAutoSize(true);
    Label10.setFont(font("Arial", 24, true, true));
    Label10.setForeColor(0x80FFFF);
    Label10.setBackStyle(0);
    Label11.Move(l.instruction.left, l.instruction.top, 11400 - l.instruction.left, 615);
    Label11.setWordWrap(true);
    Label11.setFont(font("Arial", 12, true, true));
    Label11.setForeColor(vbWhite);
    Label11.setBackStyle(0);

    styleCount(Label3, l.correct);
    styleCount(Label4, l.wrong);
    styleCount(Label5, l.score);
    // After the shared styling, the score is resized to 855×495 and made an opaque, bordered box.
    Label5.Move(l.score.left, l.score.top, 855, 495);
    Label5.setForeColor(0x000040);
    Label5.setBackColor(kLabelBack);
    Label5.setBackStyle(1);
    Label5.setBorderStyle(1);
    Label5.setAlignment(vbCenter);
    styleHeading(Label6, l.correct);
    styleHeading(Label7, l.wrong);
    styleHeading(Label8, l.score);
    if (Label* total = parts.total) {
        total->Move(l.total.left, l.total.top + 30, 1500, 375);
        total->setFont(font("Arial", 12, true));
        total->setForeColor(vbWhite);
        total->setBackStyle(0);
    }

    designHelpPic(HelpPic, l.help.left, l.help.top);
    HelpPic.Click = [this] { HelpPic_Click(); };
    Command4.Move(l.restart.left, l.restart.top, 1095, 495);
    Command4.Click = [this] { Command4_Click(); };
    Command3.Move(l.back.left, l.back.top, 1095, 495);
    Command3.Click = [this] { Command3_Click(); };
    closeBoxClicks(Command3);

    // Ticks come every 2000 ms on sound screens and 3000 ms otherwise; the timer stays off until
    // `Form_Load` enables it.
    Timer1.setInterval(isSound() ? 2000 : 3000);
    Timer1.setEnabled(false);
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    if (MediaPlayer* player = parts.player) {
        player->setVisible(false);
        player->EndOfStream = [this] { MediaPlayer1_EndOfStream(); };
    }
}

// ---- Load -----------------------------------------------------------------------------------

void TorFScreen::Form_Load()
{
    const auto& m = RORozoModule;
    Randomize();
    setCaption(ActivityCaption(178));
    Label11.setCaption(LangString(113));
    Label6.setCaption(LangString(107) + " :");
    Label7.setCaption(LangString(116) + " :");
    Label8.setCaption(LangString(118) + " :");
    Command2.setCaption(LangString(115));
    Command3.setCaption(returnCaption());
    Command4.setCaption(LangString(102));
    if (isSound())
        Label2.setCaption(LangString(194));

    QStringList answers, candidates;
    // `answers[i]` names item i, while `candidates[i]` names the item whose picture the draw put
    // at place i.
    if (layout_.media == MediaTorFScreen::PicSound) {
        n_ = PicSoundItemCount();
        order_ = MatchRules::DrawPictureOrder(n_);
        for (int i = 0; i < n_; ++i) {
            answers << pictureName(i);
            candidates << pictureName(order_[i]);
        }
    } else {
        n_ = m.itemCount();
        for (int i = 0; i < n_; ++i) {
            answers << textTorFScreen(m.JumbledItems, i);
            candidates << textTorFScreen(m.ShuffledItems, i);
        }
    }
    if (parts_.total)
        parts_.total->setCaption(LangString(117) + " " + QString::number(n_));

    const auto walk = TrueOrFalse::wrongPartners(answers, candidates);
    // Without a wrong partner for each item, the screen cannot run and leaves through `refuse`.
    if (!walk) {
        refuse();
        return;
    }
    partners_.clear();
    // Each `walk` entry indexes a candidate; Pic-Sound keeps that item's picture path, the other
    // screens keep its text. `partners_[k]` is then the wrong partner shown with item k.
    for (int j : *walk)
        partners_ << (layout_.media == MediaTorFScreen::PicSound ? m.PSPicturePaths[order_[j]] : candidates[j]);
    game_ = std::make_unique<TrueOrFalse>(n_, !isSound());

    switch (layout_.media) {
    // Before the first tick, the text and picture screens show item 0 with its wrong partner.
    case MediaTorFScreen::Text:
        fitText(*parts_.item, textTorFScreen(m.FixedItems, 0));
        fitText(Label2, partners_[0]);
        break;
    case MediaTorFScreen::Picture:
        showPicture(*parts_.picture, m.PicturePaths[0].toString());
        fitText(Label2, partners_[0]);
        break;
    case MediaTorFScreen::Sound:
    case MediaTorFScreen::PicSound:
        fitText(Label2, LangString(194));
        break;
    }
    Timer1.setEnabled(true);
    Show();
    // On sound screens, True stays disabled until a pair is shown.
    if (isSound())
        Command2.setEnabled(false);
}

// All answers are the same: the screen goes back to its front page and leaves its load.
void TorFScreen::refuse()
{
    Hide();
    const QString front = QString::fromLatin1(layout_.frontPage);
    if (Forms::exists(front))
        Forms::get(front).Show();
    // The match screen is unloaded only from the picture, sound and Pic-Sound screens.
    if (layout_.matchScreen && layout_.media != MediaTorFScreen::Text && Forms::exists(layout_.matchScreen))
        Forms::get(layout_.matchScreen).Unload();
    Unload();
}

// The label fittings: Text both labels bold from 18 points while wider than 5000; Picture and
// Sound the answer from 20 points while wider than 7455, bold below 15.
void TorFScreen::fitText(Label& label, const QString& text)
{
    // The position is saved because the shrinking can resize the label; it is then restored as a
    // fixed 5175- or 7455-wide, 495-high box.
    const double left = label.Left(), top = label.Top();
    const bool isText = layout_.media == MediaTorFScreen::Text;
    const double width = isText ? 5175 : 7455;
    label.setFontBold(isText);
    textfit::shrinkLabel(label, text, isText ? 5000 : 7455, {.start = isText ? 18.0 : 20.0, .boldBelow15 = !isText});
    label.setAutoSize(false);
    label.Move(left, top, width, 495);
    textfit::growInBox(label, text, isText ? 18.0 : 20.0, !isText);
}

// ---- Play -----------------------------------------------------------------------------------

void TorFScreen::Timer1_Timer()
{
    // True is disabled and the feedback cleared between pairs; `showPair` re-enables True.
    Command2.setEnabled(false);
    Label10.setCaption(QString());
    showPair(game_->next());
}

void TorFScreen::showPair(const TrueOrFalse::Pair& pair)
{
    const auto& m = RORozoModule;
    const int k = pair.item;
    // A true pair shows item k's own partner (its Pic-Sound picture or its `JumbledItems` text); a
    // false pair shows `partners_[k]`.
    const QString partner = pair.isTrue ? (layout_.media == MediaTorFScreen::PicSound ? m.PSPicturePaths[k] : textTorFScreen(m.JumbledItems, k))
                                        : partners_[k];
    bool clipFailed = false;
    auto play = [&](const QString& path) {
        MediaPlayer& player = *parts_.player;
        player.setAutoStart(true);
        try {
            const QString file = ExerciseMedia::fileToOpen(path);
            player.setFileName(file);
            // An empty file name or a `RuntimeError` both count as a clip that cannot play.
            clipFailed = file.isEmpty();
        } catch (const RuntimeError&) {
            clipFailed = true;
        }
    };
    switch (layout_.media) {
    case MediaTorFScreen::Text:
        fitText(*parts_.item, textTorFScreen(m.FixedItems, k));
        fitText(Label2, partner);
        break;
    case MediaTorFScreen::Picture:
        showPicture(*parts_.picture, m.PicturePaths[k].toString());
        fitText(Label2, partner);
        break;
    case MediaTorFScreen::Sound:
        play(m.SoundPaths[k]);
        fitText(Label2, partner);
        break;
    case MediaTorFScreen::PicSound:
        play(m.PSSoundPaths[k]);
        // Pic-Sound shows its partner as a picture in place of the label.
        Label2.setVisible(false);
        parts_.picture->setVisible(true);
        showPicture(*parts_.picture, partner);
        break;
    }
    Command2.setEnabled(true);
    if (isSound()) {
        // The timer stops during a clip, so the next pair waits for `MediaPlayer1_EndOfStream`.
        Timer1.setEnabled(false);
        // A clip that cannot play has ended at once: the next pair still comes.
        if (clipFailed)
            MediaPlayer1_EndOfStream();
    }
}

void TorFScreen::MediaPlayer1_EndOfStream()
{
    parts_.player->Stop();
    // The ticks resume after the clip unless the game has finished.
    if (game_ && !game_->finished())
        Timer1.setEnabled(true);
}

void TorFScreen::Command2_Click()
{
    const TrueOrFalse::Answer a = game_->answerTrue();
    // An answer the game ignores changes nothing on screen.
    if (a == TrueOrFalse::Answer::Ignored)
        return;
    if (a == TrueOrFalse::Answer::Correct) {
        Label3.setCaption(QString::number(game_->correct()));
        Label10.setCaption(LangString(187));
    } else {
        Label4.setCaption(QString::number(game_->wrong()));
        Label10.setCaption(LangString(188));
    }
    if (!isSound())
        Beep();
    // The score is rewritten after every counted answer, right or wrong.
    Label5.setCaption(QString::number(game_->score()));
    if (!game_->finished())
        return;
    // Once the game is finished, the timer stops, the message is shown and True stays disabled.
    Timer1.setEnabled(false);
    if (isSound())
        Command2.setEnabled(false);
    MsgBox(LangString(144), vbOKOnly, QString(""));
    Command2.setEnabled(false);
}

// ---- Buttons --------------------------------------------------------------------------------

void TorFScreen::Command3_Click() { returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen); }

void TorFScreen::Command4_Click() { restartScreen(false); }

void TorFScreen::HelpPic_Click()
{
    // Help is shown through `timedHelp`, which is given Restart to run as its callback.
    timedHelp(layout_.helpId, parts_.player, [this] { Command4_Click(); });
}
