/*
 * Runs the sound matching screen, where each numbered row has a play button and a slot, and
 * lettered text tiles are dragged from their home column into the slots. DragMatchScreen does the
 * dragging and checking through the slot, home and homeLetter overrides. This form lays out the
 * rows, fills the tiles from ShuffledItems in Form_Load, plays a row's clip and marks that row,
 * and scores when Command2 is clicked.
 */
#include "activities/matching/frmSepSoundOut.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {
// Row tops: 600 + 440 i, snapped to 15 twips.
constexpr double kRowTop[16] = {600, 1035, 1485, 1920, 2355, 2805, 3240, 3675,
                                4125, 4560, 4995, 5445, 5880, 6315, 6765, 7200};
} // namespace

frmSepSoundOut::frmSepSoundOut() : DragMatchScreen(FormName, 0xFFC0C0)
{
    // Down to the buttons' row, which stands on the panel; near the window's top, for room
    // above the rows for a long instruction.
    paintPanel(Shape1, 120, 60, 11655, 8025, kSoundPanel);

    // The instructions stand on the panel, between its top edge and the first row: white on it.
    Label4.Move(240, 300, 9900, 360);
    Label4.setForeColor(vbWhite);
    Label4.setBackStyle(0);
    Label4.setFont(font("Arial", 9.75, true));
    Label4.setAutoSize(true);
    Label4.DragDrop = [this](Control& s, double, double) { dropHome(s, false); };

    Label1.add(0, 15);
    Label2.add(0, 15);
    Label6.add(0, 15);
    Label3.add(0, 15);
    Command1.add(0, 15);
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const double top = kRowTop[i];
        Label& number = Label1(i);
        number.Move(240, top, 735, 375);
        number.setCaption(QString::number(i + 1));
        number.setBackColor(vbWhite);
        number.setAlignment(vbCenter);
        number.setFont(font("Arial", 14.25, true));
        // A drop on a row's number or on its play button fills that row's slot, so the whole row
        // acts as a target.
        number.DragDrop = [this](int index, Control& s, double, double) { dropIntoSlot(s, index); };

        CommandButton& play = Command1(i);
        play.Move(1080, top, 1095, 375);
        play.setFont(font("Arial", 9.75, true));
        play.Click = [this](int index) { Command1_Click(index); };
        play.DragDrop = [this](int index, Control& s, double, double) { dropIntoSlot(s, index); };

        // Slots start at 2280 and are 4395 wide, so they end at 6675, before the letter at 6840
        // and the tiles from 7200.
        layoutTileRow(i, top, {.slotLeft = 2280, .slotWidth = 4395, .slotHeight = kItemHeight, .letterLeft = 6840,
                               .tileLeft = 7200, .tileWidth = 4400, .homeDropCopiesFontSize = false});
    }

    Command2.Move(5393, 7680, 1095, 375);
    Command2.Click = [this] { Command2_Click(); };
    Command2.DragDrop = [this](Control& s, double, double) { dropHome(s, false); };
    Command4.Move(9240, 7680, 1095, 375);
    Command4.Click = [this] { Command4_Click(); };
    Command3.Move(10440, 7680, 1095, 375);
    Command3.Click = [this] { Command3_Click(); };

    designHelpPic(HelpPic, 8520, 7680);
    HelpPic.Click = [this] { HelpPic_Click(); };

    MediaPlayer1.Move(1560, 7680, 735, 495);
    MediaPlayer1.setAutoStart(true);

    closeBoxClicks(Command3);
}

void frmSepSoundOut::Form_Load()
{
    auto& m = RORozoModule;
    Command2.setCaption(LangString(101));
    for (auto& play : Command1)
        play.setCaption(LangString(191));
    Command3.setCaption(returnCaption());
    Command4.setCaption(LangString(102));
    LastPlayed = -1;
    setCaption(ActivityCaption(192));
    Randomize();
    // MatchScore lives in RORozoModule, so it is zeroed here on every load.
    m.MatchScore = 0;

    const int n = itemCount();
    // Rows from the item count on are hidden, including the button, slot, tile, number and letter.
    for (int i = n; i < kMaxMatchItems; ++i) {
        Command1(i).setVisible(false);
        for (Label* l : {&Label2(i), &Label3(i), &Label1(i), &Label6(i)})
            l->setVisible(false);
    }
    for (int i = 0; i < n; ++i) {
        // Tile i takes the i-th shuffled text, and its slot and letter are lined up with the play
        // button's top.
        Label3(i).setCaption(itemText(m.ShuffledItems, i));
        Label6(i).setTop(Command1(i).Top());
        Label2(i).setTop(Command1(i).Top());
    }
    for (int i = 0; i < n; ++i) {
        Label3(i).setTop(Command1(i).Top());
        // Each tile's text is fitted to 4400 by kItemHeight with 14 as the size given; the letters
        // take size 14 outright.
        fitItem(Label3(i), 4400, kItemHeight, 14);
        Label6(i).setFontSize(14);
    }
    // Across the panel above the first row; a long instruction rises to the panel's top.
    showInstructions(Label4, m.MatchInstructions.toString(),
                     {.left = 240, .width = ScaleWidth() - 2 * 240, .top = 300, .bottom = kRowTop[0] - kTwipsPerPixel,
                      .highest = Shape1.Top() + kTwipsPerPixel});
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmSepSoundOut::Form_DragDrop(Control& Source, double, double) { dropHome(Source, false); }

void frmSepSoundOut::Command1_Click(int index)
{
    // The played row turns green and the previous one turns white again, so at most one number
    // stays green; replaying the same row leaves it green.
    Label1(index).setBackColor(vbGreen);
    if (LastPlayed != -1 && LastPlayed != index)
        Label1(LastPlayed).setBackColor(vbWhite);
    LastPlayed = index;
    playClip(MediaPlayer1, RORozoModule.SoundPaths[index]);
}

void frmSepSoundOut::Command2_Click()
{
    const int n = itemCount();
    const int right = checkSlots();
    // Only when every slot is right are the numbers reset to white, which clears the last play's
    // green; showScore runs either way.
    if (n > 0 && right == n)
        for (int i = 0; i < n; ++i)
            Label1(i).setBackColor(vbWhite);
    showScore(right, n);
}

void frmSepSoundOut::Command4_Click() { restartScreen(true); }

void frmSepSoundOut::Command3_Click() { returnToFront(windowOf(ExerciseType::SoundMatch), &MediaPlayer1); }

void frmSepSoundOut::HelpPic_Click() { showHelp(9840, &MediaPlayer1); }

RT_REGISTER_FORM(frmSepSoundOut)
