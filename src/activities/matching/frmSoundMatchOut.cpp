#include "activities/matching/frmSoundMatchOut.h"

#include "formats/ExerciseTypes.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rt;

namespace {
// The lowest the panel's top and the player on it go: the player then ends a pixel above the
// first row.
constexpr double kFirstRow = 1200, kRowStep = 360, kPlayerHeight = 615;
constexpr double kLowestPanel = kFirstRow - kPlayerHeight - kTwipsPerPixel;
} // namespace

frmSoundMatchOut::frmSoundMatchOut() : DragMatchScreen(FormName, 0xFFC0C0)
{
    // The instructions stand above the panel, on the window's own colour, not across its edge.
    paintPanel(Shape1, 560, 480, 11055, 7335, kSoundPanel);

    Label4.Move(240, 120, 10815, 255);
    Label4.setBackStyle(0);
    Label4.setFont(font("Arial", 9.75, true));
    Label4.DragDrop = [this](Control& s, double, double) { dropHome(s, false); };

    Label5.add(0, 15);
    Label1.add(0, 15);
    Label2.add(0, 15);
    Label6.add(0, 15);
    Label3.add(0, 15);
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const double top = kFirstRow + kRowStep * i;
        Label& number = Label5(i);
        // Wide enough for "16." at the 14 points the numbers take once the items are shown.
        number.Move(60, top, 435, 375);
        number.setCaption(QStringLiteral("%1.").arg(i + 1));
        number.setBackStyle(0);
        number.setAlignment(vbRightJustify);
        number.setFont(font("Arial", 12, true));
        number.DragDrop = [this](int, Control& s, double, double) { dropHome(s, false); };

        Label& prompt = Label1(i);
        prompt.Move(540, top, 3495, kItemHeight);
        prompt.setBackColor(vbWhite);
        prompt.setAlignment(vbRightJustify);
        prompt.setFont(font("Arial", 14, true));
        prompt.DragDrop = [this](int index, Control& s, double, double) { dropIntoSlot(s, index); };

        layoutTileRow(i, top, {.slotLeft = 4140, .slotWidth = 3495, .slotHeight = kItemHeight, .letterLeft = 7740,
                               .tileLeft = 8100, .tileWidth = 3495, .homeDropCopiesFontSize = true});
    }

    Command1.Move(5333, 7200, 1215, 495);
    Command1.setFont(font("Arial", 11.25, true));
    Command1.Click = [this] { Command1_Click(); };
    Command3.Move(9600, 7200, 855, 495);
    Command3.Click = [this] { Command3_Click(); };
    Command2.Move(10680, 7200, 855, 495);
    Command2.Click = [this] { Command2_Click(); };
    for (CommandButton* b : {&Command1, &Command2, &Command3})
        b->DragDrop = [this](Control& s, double, double) { dropHome(s, false); };

    designHelpPic(HelpPic, 9000, 7320);
    HelpPic.Click = [this] { HelpPic_Click(); };

    MediaPlayer1.Move(3833, 480, 4215, kPlayerHeight);
    MediaPlayer1.setAutoStart(true);
    MediaPlayer1.DragDrop = [this](Control& s, double, double) { dropHome(s, false); };

    closeBoxClicks(Command2);
}

void frmSoundMatchOut::Form_Load()
{
    auto& m = RORozoModule;
    Command1.setCaption(LangString(101));
    Command3.setCaption(LangString(102));
    Command2.setCaption(returnCaption());
    setCaption(ActivityCaption(133));

    if (!m.TextMatchSoundPath.isEmpty()) {
        MediaPlayer1.setVisible(true);
        playClip(MediaPlayer1, m.TextMatchSoundPath);
    } else {
        MediaPlayer1.setVisible(false);
    }

    const int n = itemCount();
    for (int i = n; i < kMaxMatchItems; ++i)
        for (Label* l : {&Label1(i), &Label2(i), &Label3(i), &Label5(i), &Label6(i)})
            l->setVisible(false);

    for (int i = 0; i < n; ++i) {
        Label1(i).setCaption(itemText(m.FixedItems, i));
        Label3(i).setCaption(itemText(m.ShuffledItems, i));
    }
    // Above the panel, on the window's own colour: a long instruction takes the band down to
    // where the panel and the player, lowered below its last line, still end above the rows; and
    // where that shows it only under 8 points, the rows move down into the room left above Check
    // as far as its lines at 8 points need.
    const double lastRowBottom = kFirstRow + kRowStep * std::max(n - 1, 0) + kItemHeight;
    const double room = std::max(0.0, Command1.Top() - kTwipsPerPixel - lastRowBottom);
    const double bottom = kLowestPanel - kTwipsPerPixel;
    const double end = showInstructions(Label4, m.MatchInstructions.toString(),
                                        {.left = 240, .width = ScaleWidth() - 2 * 240, .top = 120, .bottom = bottom,
                                         .highest = 60, .lowest = bottom + room});
    const double shift = std::clamp(std::ceil((end - bottom) / kTwipsPerPixel) * kTwipsPerPixel, 0.0, room);
    const double panelTop = std::max(Shape1.Top(), end + kTwipsPerPixel);
    Shape1.Move(Shape1.Left(), panelTop, Shape1.Width(), Shape1.Top() + Shape1.Height() - panelTop);
    MediaPlayer1.setTop(panelTop);

    for (int i = 0; i < n; ++i) {
        const double top = kFirstRow + kRowStep * i + shift;
        for (Label* l : {&Label5(i), &Label1(i), &Label2(i), &Label6(i), &Label3(i)})
            l->setTop(top);
    }
    // The prompts are one list and the answers another: each stands at one size.
    std::vector<Label*> prompts, answers;
    for (int i = 0; i < n; ++i) {
        prompts.push_back(&Label1(i));
        answers.push_back(&Label3(i));
    }
    fitItems(prompts, 3495, kItemHeight, 14);
    fitItems(answers, 3495, kItemHeight, 14);
    for (int i = 0; i < n; ++i) {
        Label5(i).setFontSize(14);
        Label6(i).setFontSize(14);
        Label2(i).setHeight(kItemHeight);
        Label2(i).setLeft(Label2(i).Left() - 40);
    }
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmSoundMatchOut::Form_DragDrop(Control& Source, double, double) { dropHome(Source, true); }

void frmSoundMatchOut::Command1_Click() { showScore(checkSlots(), itemCount()); }

void frmSoundMatchOut::Command3_Click() { restartScreen(true); }

void frmSoundMatchOut::Command2_Click() { returnToFront(windowOf(ExerciseType::TextMatch), &MediaPlayer1); }

void frmSoundMatchOut::HelpPic_Click() { showHelp(9845, &MediaPlayer1); }

RT_REGISTER_FORM(frmSoundMatchOut)
