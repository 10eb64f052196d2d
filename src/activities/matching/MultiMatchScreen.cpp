/*
 * Drives one multi-match screen from its MultiMatchLayout: design places and wires the controls,
 * and Form_Load collects the answers, refuses when fewer than three differ, and builds the
 * MultiMatch game. Every click goes to the game, and showQuestion or colourOption then redraws
 * from its state. parts_ holds the media-specific controls, any of which may be null, and each
 * method checks the ones it touches. game_ exists only after a load that was not refused, and the
 * click handlers dereference it.
 */
#include "activities/matching/MultiMatchScreen.h"

#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;
using MediaMultiMatchScreen = MultiMatchLayout::Media;
using Mark = MultiMatch::Mark;

namespace {

constexpr OleColor kGreen = 0x80FF80;
constexpr OleColor kRed = 0x8080FF;
constexpr double kTextWidth = 4815;
// The dark panel over the window; texts stay inside it.
constexpr double kPanelLeft = 120, kPanelTop = 120, kPanelWidth = 11655, kPanelHeight = 7965;
constexpr double kTextRight = kPanelLeft + kPanelWidth;
constexpr double kClientWidth = 11880;
// The score line reaches left from the right edge of its place towards the counter, so that
// the longest running or final score shows on one line.
constexpr double kScoreWidth = 5400, kScorePlaceWidth = 3225;

// An untried option stays white.
OleColor colourOf(Mark mark) { return mark == Mark::Green ? kGreen : mark == Mark::Red ? kRed : vbWhite; }

void whiteText(Label& l, double left, double top, const Font& f)
{
    l.Move(left, top);
    l.setFont(f);
    l.setForeColor(vbWhite);
    l.setBackStyle(0);
    l.setAutoSize(true);
}

} // namespace

MultiMatchScreen::MultiMatchScreen(const char* name, const MultiMatchLayout& layout)
    : ActivityScreen(name, 0x800000), layout_(layout)
{
}

// ---- Design ---------------------------------------------------------------------------------

void MultiMatchScreen::design(const Parts& parts)
{
    parts_ = parts;
    const auto& l = layout_;
    paintPanel(Shape1, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight, 0x400000);

    whiteText(Label5, l.title.left, l.title.top, font("Arial", 48, true, true));
    whiteText(Label6, l.instruction.left, l.instruction.top, font("Arial", 12, true));
    for (Label* s : {&Label7, &Label8, &Label9, &Label10})
        whiteText(*s, l.instruction.left, l.sentenceTop, font("Arial", 12, true));
    // Label8 and Label10 show the two option colours as their own backgrounds, so their text is
    // black on green and on red.
    Label8.setForeColor(vbBlack);
    Label8.setBackStyle(1);
    Label8.setBackColor(kGreen);
    Label10.setForeColor(vbBlack);
    Label10.setBackStyle(1);
    Label10.setBackColor(kRed);
    whiteText(Label3, l.counter.left, l.counter.top, font("Arial", 14.25, true));
    // The score's right edge stands at score.left + 3225 and the label reaches 5400 to the left:
    // with score.left 8000 it spans 5825 to 11225, right-justified.
    Label4.Move(l.score.left + kScorePlaceWidth - kScoreWidth, l.score.top, kScoreWidth, 375);
    Label4.setFont(font("Arial", 14.25, true));
    Label4.setForeColor(vbWhite);
    Label4.setBackStyle(0);
    Label4.setAlignment(vbRightJustify);

    if (Label* q = parts.question) {
        q->Move(l.question.left, l.question.top, kTextWidth, 375);
        q->setBackColor(kGreen);
        q->setAlignment(vbCenter);
    }
    if (Image* p = parts.picture) {
        p->Move(l.question.left, l.question.top, 1935, 1815);
        p->setStretch(true);
    }
    if (CommandButton* play = parts.play) {
        play->Move(l.question.left, l.question.top, 1815, 855);
        play->Click = [this] { Command1_Click(); };
    }
    if (MediaPlayer* player = parts.player) {
        player->setVisible(false);
        player->setAutoStart(true);
    }
    const QString names[] = {"a", "b", "c"};
    for (int s = 0; s < 3; ++s) {
        const auto at = l.buttons[s];
        // Pic-Sound options are pictures: a white frame 435 below the button with the picture
        // inset 120 inside it; other screens show a text label at optionLeft on the button's row.
        if (parts.frames) {
            // The picture options stand under their buttons.
            Label& frame = parts.frames->add(s);
            frame.Move(at.left, at.top + 435, 1695, 1575);
            frame.setBackColor(vbWhite);
            Image& p = parts.pictures->add(s);
            p.Move(at.left + 120, at.top + 555, 1455, 1335);
            p.setStretch(true);
        } else {
            Label& option = parts.optionTexts->add(s);
            option.Move(l.optionLeft, at.top, kTextWidth, 375);
            option.setBackColor(vbWhite);
            option.setAlignment(vbCenter);
        }
        CommandButton& b = Command4.add(s);
        b.Move(at.left, at.top, 495, 375);
        b.setCaption(names[s]);
        b.Click = [this](int index) { Command4_Click(index); };
    }
    Command2.Move(l.previous.left, l.previous.top, 1095, 495);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(l.next.left, l.next.top, 1095, 495);
    Command3.Click = [this] { Command3_Click(); };
    Command5.Move(l.restart.left, l.restart.top, 855, 495);
    Command5.Click = [this] { Command5_Click(); };
    Command6.Move(l.back.left, l.back.top, 855, 495);
    Command6.Click = [this] { Command6_Click(); };
    designHelpPic(HelpPic, l.help.left, l.help.top);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command6);
}

// ---- Load -----------------------------------------------------------------------------------

void MultiMatchScreen::Form_Load()
{
    auto& m = RORozoModule;
    int n;
    QStringList answers;
    // Empty entries become a blank in the module array as well as in the answers.
    if (layout_.media == MediaMultiMatchScreen::PicSound) {
        Randomize();
        n = PicSoundItemCount();
        for (int i = 0; i < n; ++i) {
            m.PSPicturePaths[i] = MultiMatch::shown(m.PSPicturePaths[i]);
            answers << m.PSPicturePaths[i];
        }
    } else {
        n = m.itemCount();
        // The array is grown when shorter than the item count, so indexes 0..n-1 can be read and
        // written.
        if (m.JumbledItems.size() < n)
            m.JumbledItems.resize(n + 1);
        for (int i = 0; i < n; ++i) {
            m.JumbledItems[i] = MultiMatch::shown(m.JumbledItems[i].toString());
            answers << m.JumbledItems[i].toString();
        }
    }
    if (!MultiMatch::playable(answers)) {
        refuse();
        return;
    }
    // Seeds the generator just before the game draws its options.
    Randomize();
    game_ = std::make_unique<MultiMatch>(answers);
    // No option has a mark yet, so the buttons are not touched; Next waits until the first
    // question is solved.
    showQuestion(false);
    Command3.setEnabled(false);

    Label4.setCaption(LangString(175) + "0%");
    Label5.setCaption(LangString(177));
    // The instruction keeps the same margins as the colour sentence under it.
    textfit::shrinkLabel(Label6, LangString(168), kClientWidth - 2 * layout_.instruction.left);
    Label7.setCaption(LangString(169));
    Label8.setCaption(LangString(170));
    Label9.setCaption(LangString(171));
    Label10.setCaption(LangString(172));
    Command2.setCaption(LangString(166));
    Command3.setCaption(LangString(167));
    Command5.setCaption(LangString(102));
    Command6.setCaption(returnCaption());
    if (parts_.play)
        parts_.play->setCaption(LangString(191));
    placeTitle();
    placeSentence();
    setCaption(ActivityCaption(177));
    if (layout_.media == MediaMultiMatchScreen::PicSound && Forms::exists("frmPicSoundOut") && Forms::get("frmPicSoundOut").loaded())
        Forms::get("frmPicSoundOut").Hide();
    Show();
}

// The title at its place when it fits there; else as large as fits the panel, centred on it.
void MultiMatchScreen::placeTitle()
{
    // A title that already ends inside the panel's right edge at 11775 stays as placed.
    if (Label5.Left() + Label5.Width() <= kTextRight)
        return;
    // 11775 - 240 = 11535, which is the panel less 120 on each side.
    const double room = kTextRight - (kPanelLeft + 120);
    textfit::shrinkLabel(Label5, Label5.Caption(), room);
    // Centred on the panel: a title 9000 wide starts at 120 + 1327.5 = 1447.5.
    Label5.setLeft(kPanelLeft + (kPanelWidth - Label5.Width()) / 2);
}

// The colour sentence runs on from its start, its parts a gap apart, and keeps as clear of the
// window's right edge as it starts from its left; a part that would reach beyond that starts the
// next line under the start. A colour word never starts a line alone: the words that lead to it
// go down with it.
void MultiMatchScreen::placeSentence()
{
    const double start = layout_.instruction.left;
    const double right = kClientWidth - start;
    Label* const parts[] = {&Label7, &Label8, &Label9, &Label10};
    double x = start, y = layout_.sentenceTop;
    for (int k = 0; k < 4; ++k) {
        Label* part = parts[k];
        // A part that starts a line is placed there even when it is wider than the room.
        if (x > start && x + part->Width() > right) {
            // Parts 1 and 3 are the colour words; their lead-ins are parts 0 and 2.
            Label* leadIn = k % 2 == 1 ? parts[k - 1] : nullptr;
            // Example: start 600 gives right 11280; with Label9 on this line and x at 10000, a
            // Label10 1500 wide reaches 11500, so Label9 moves to the start of the next line and
            // Label10 follows it a gap later.
            if (leadIn && leadIn->Left() > start && leadIn->Top() == y) {
                // The line step is the current part's height.
                y += part->Height();
                leadIn->Move(start, y);
                x = start + leadIn->Width() + layout_.sentenceGap;
                // The lead-in alone may fill the line.
                if (x + part->Width() > right) {
                    x = start;
                    y += part->Height();
                }
            } else {
                x = start;
                y += part->Height();
            }
        }
        part->Move(x, y);
        x += part->Width() + layout_.sentenceGap;
    }
}

// Too few different answers: the screen goes back to its front page and leaves its load.
void MultiMatchScreen::refuse()
{
    const QString front = QString::fromLatin1(layout_.frontPage);
    if (Forms::exists(front))
        Forms::get(front).Show();
    // Text screens leave their match screen loaded, while screens with other media unload it.
    if (layout_.matchScreen && layout_.media != MediaMultiMatchScreen::Text && Forms::exists(layout_.matchScreen))
        Forms::get(layout_.matchScreen).Unload();
    // Form_Load returns straight after this, so game_ is never built.
    Unload();
}

// The question on show: its prompt, picture or clip, its options, and (after Previous and
// Next) its buttons and colours as they were left.
void MultiMatchScreen::showQuestion(bool withButtons)
{
    const auto& m = RORozoModule;
    const MultiMatch& g = *game_;
    const int q = g.question();
    if (Label* question = parts_.question) {
        // value() gives an empty text beyond the end of FixedItems, and the left is restored after
        // fitting.
        fitText(*question, m.FixedItems.value(q - 1).toString());
        question->setLeft(layout_.question.left);
    }
    if (parts_.picture)
        showPicture(*parts_.picture, m.PicturePaths[q - 1].toString());
    for (int s = 0; s < 3; ++s) {
        const QString option = g.options(q)[s];
        if (parts_.pictures)
            showPicture((*parts_.pictures)(s), option);
        else
            fitText((*parts_.optionTexts)(s), option);
        // At load every option is new, so the buttons and colours are reset only when the player
        // comes back to a question.
        if (withButtons) {
            Command4(s).setEnabled(g.canTry(s));
            colourOption(s, g.mark(q, s));
        }
    }
    if (withButtons)
        Command3.setEnabled(g.solved(q));
    // Nothing comes before the first question.
    Command2.setEnabled(q > 1);
    Label3.setCaption(LangString(173) + QString::number(q) + LangString(174) + QString::number(g.count()));
}

void MultiMatchScreen::colourOption(int s, Mark mark)
{
    // Pic-Sound colours the frame behind the picture; other screens colour the option's own label.
    Label& back = parts_.frames ? (*parts_.frames)(s) : (*parts_.optionTexts)(s);
    back.setBackColor(colourOf(mark));
}

// Not bold from 16 points, one point smaller while wider than the option, bold below 15.
void MultiMatchScreen::fitText(Label& label, const QString& text)
{
    // The place is kept so that, whatever shrinkLabel did, the label ends at its own spot in the
    // fixed 4815 x 375 box.
    const double left = label.Left(), top = label.Top();
    label.setFontBold(false);
    textfit::shrinkLabel(label, text, kTextWidth, {.start = 16, .boldBelow15 = true});
    label.setAutoSize(false);
    label.Move(left, top, kTextWidth, 375);
    // The text then grows within that box, up to 16 points.
    textfit::growInBox(label, text, 16, true);
}

// ---- Clicks ---------------------------------------------------------------------------------

void MultiMatchScreen::Command4_Click(int index)
{
    MultiMatch& g = *game_;
    const int q = g.question();
    // A solved question, or an option already tried, takes no click.
    if (!g.tryOption(index))
        return;
    Command4(index).setEnabled(false);
    colourOption(index, g.mark(q, index));
    // After a right answer no other option may be tried and Next opens; on the last question
    // next() still refuses.
    if (g.solved(q)) {
        for (auto& b : Command4)
            b.setEnabled(false);
        Command3.setEnabled(true);
    }
    // The score is updated after every accepted click; 3 right out of 5 clicks shows 60%.
    Label4.setCaption(g.scoreText());
}

void MultiMatchScreen::Command1_Click()
{
    if (!parts_.player)
        return;
    const auto& m = RORozoModule;
    const int i = game_->question() - 1;
    // Sound screens play SoundPaths and Pic-Sound screens PSSoundPaths, both at the question's
    // index.
    playClip(*parts_.player, layout_.media == MediaMultiMatchScreen::Sound ? m.SoundPaths[i] : m.PSSoundPaths[i]);
}

void MultiMatchScreen::Command2_Click()
{
    if (!game_->previous())
        return;
    // The clip is stopped so it does not play over another question.
    if (parts_.player)
        parts_.player->Stop();
    showQuestion(true);
}

void MultiMatchScreen::Command3_Click()
{
    if (!game_->next())
        return;
    if (parts_.player)
        parts_.player->Stop();
    showQuestion(true);
}

void MultiMatchScreen::Command5_Click()
{
    if (parts_.player)
        parts_.player->Stop();
    restartScreen(false);
}

void MultiMatchScreen::Command6_Click() { returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen); }

void MultiMatchScreen::HelpPic_Click() { showHelp(layout_.helpId, parts_.player); }
