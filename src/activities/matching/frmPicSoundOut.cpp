/*
 * Runs the picture-and-sound matching screen. The constructor lays out the numbered sound buttons,
 * a lettered grid of framed pictures and the buttons, and Form_Load draws a random order of
 * pictures and hides the unused places. Clicking a number plays its clip and stores it in
 * SelectedItem. Clicking a picture or its frame goes to pictureClicked, which looks up the place's
 * item in order and marks both on a match. A picture click counts only after a number has been
 * chosen.
 */
#include "activities/matching/frmPicSoundOut.h"

#include "activities/matching/MatchRules.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

namespace {
constexpr OleColor kWaiting = 0x80C0FF;   // light orange
constexpr OleColor kSelected = vbYellow;
constexpr OleColor kMatched = vbWhite;
} // namespace

frmPicSoundOut::frmPicSoundOut() : MatchScreen(FormName, 0x0040C0)
{
    // Every place starts with no item, so until Form_Load draws the order, any picture click fails
    // the item >= 0 test in pictureClicked.
    order.fill(-1);

    paintPanel(Shape1, 533, 120, 10815, 7815, 0x0000C0);

    Label4.Move(5318, 240, 1245, 285);
    Label4.setCaption("Instructions");
    Label4.setForeColor(vbWhite);
    Label4.setBackStyle(0);
    Label4.setFont(font("Arial", 11.25, true));
    Label4.setAutoSize(true);

    Label1.add(0, 15);
    for (int i = 0; i < kMaxMatchItems; ++i) {
        Label& number = Label1(i);
        // Numbers stand in two columns with even indices on the left: index 5 goes to x 2040, y
        // 720 + 840 * 2 = 2400.
        number.Move(i % 2 == 0 ? 1200 : 2040, 720 + 840 * (i / 2), 735, 735);
        number.setCaption(QString::number(i + 1));
        number.setBackColor(kWaiting);
        number.setForeColor(vbBlack);
        number.setBorderStyle(1);
        number.setAlignment(vbCenter);
        number.setFont(font("Arial", 27.75, true));
        number.Click = [this](int index) { Label1_Click(index); };
    }

    Label2.add(0, 15);
    Image1.add(0, 15);
    Label3.add(0, 15);
    for (int j = 0; j < kMaxMatchItems; ++j) {
        // Frames fill a grid four wide on an 1800 by 1680 step: place 6 gets left 3000 + 3600 =
        // 6600 and top 720 + 1680 = 2400. Its picture sits 120 twips inside the frame, and its
        // letter sits on the frame's top-left corner.
        const double left = 3000 + 1800 * (j % 4), top = 720 + 1680 * (j / 4);
        Label& frame = Label2(j);
        frame.Move(left, top, 1575, 1575);
        frame.setBackColor(kMatched);
        frame.setBackStyle(0);
        frame.Click = [this](int index) { Label2_Click(index); };

        Image& picture = Image1(j);
        picture.setStretch(true);
        const double size = j == 0 ? 1335 : 1350;
        picture.Move(left + 120, top + 120, size, size);
        picture.Click = [this](int index) { Image1_Click(index); };

        Label& letter = Label3(j);
        letter.Move(left, top, 375, 375);
        letter.setAlignment(vbCenter);
        letter.setFont(font("Arial", 14.25, true));
    }

    // Help, Restart and Return stand inside the panel, clear of its right edge.
    designHelpPic(HelpPic, 10860, 7440);
    HelpPic.Click = [this] { HelpPic_Click(); };

    Command3.Move(10380, 6120, 855, 495);
    Command3.Click = [this] { Command3_Click(); };
    Command2.Move(10380, 6840, 855, 495);
    Command2.Click = [this] { Command2_Click(); };

    // Wide enough to show its play and stop buttons.
    MediaPlayer1.Move(1080, 7560, 735, 375);
    MediaPlayer1.setAutoStart(true);

    closeBoxClicks(Command2);
}

void frmPicSoundOut::Form_Load()
{
    const auto& m = RORozoModule;
    Randomize();
    PSItemCount = PicSoundItemCount();
    const int n = PSItemCount;
    // order[j] is the item whose picture shows at grid place j; pictureClicked reads it back to
    // learn which item a clicked place holds.
    order = MatchRules::DrawPictureOrder(n);

    std::vector<std::pair<Image*, QString>> shown;
    for (int j = 0; j < n; ++j) {
        shown.emplace_back(&Image1(j), m.PSPicturePaths[order[j]]);
        Label2(j).setBackStyle(0);
    }
    showPictures(shown);
    for (int i = n; i < kMaxMatchItems; ++i) {
        Image1(i).setVisible(false);
        Label1(i).setVisible(false);
        Label2(i).setVisible(false);
        Label3(i).setVisible(false);
    }
    // Letters follow place order, with A for place 0, and stay in the selected colour until a
    // match turns one white and replaces it with a number.
    for (int j = 0; j < kMaxMatchItems; ++j) {
        Label3(j).setBorderStyle(1);
        Label3(j).setBackColor(kSelected);
        Label3(j).setCaption(QString(QChar(65 + j)));
    }

    const double left = Shape1.Left() + 120, right = Shape1.Left() + Shape1.Width() - 120;
    if (textWidthTwips(Label4.Font(), m.PSInstructions) <= right - left) {
        // One line grows right from the middle of the panel, moving left to end inside it.
        Label4.setCaption(m.PSInstructions);
        // Label4 keeps its left of 5318, so a line too wide to end inside the panel is moved left
        // by the overflow, though never past the inner left edge.
        if (Label4.Left() + Label4.Width() > right)
            Label4.setLeft(std::max(left, right - Label4.Width()));
    } else {
        // Longer, across the panel above the numbers and the pictures, rising to its top.
        showInstructions(Label4, m.PSInstructions,
                         {.left = left, .width = right - left, .top = 240, .bottom = Label1(0).Top() - kTwipsPerPixel,
                          .highest = Shape1.Top() + kTwipsPerPixel});
    }
    SelectedItem = -1;
    Command2.setCaption(returnCaption());
    Command3.setCaption(LangString(102));
    setCaption(ActivityCaption(195));
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmPicSoundOut::Label1_Click(int index)
{
    // Every other unmatched number goes back to the waiting colour, so at most one number is
    // highlighted at a time.
    for (auto& number : Label1)
        if (number.Index() != index && number.BackColor() != kMatched)
            number.setBackColor(kWaiting);
    playClip(MediaPlayer1, RORozoModule.PSSoundPaths[index]);
    SelectedItem = index;
    if (Label1(index).BackColor() != kMatched)
        Label1(index).setBackColor(kSelected);
}

void frmPicSoundOut::pictureClicked(int place, bool onFrame)
{
    if (SelectedItem == -1)
        return;
    const auto& m = RORozoModule;
    MediaPlayer1.Stop();
    Beep();
    const int item = order[place];
    // A pair matches when the chosen item's picture path equals, by SameText, the path of the item
    // at the clicked place. Two items that share one picture path therefore accept each other's
    // places.
    if (item >= 0 && MatchRules::SameText(m.PSPicturePaths[SelectedItem], m.PSPicturePaths[item])) {
        Label3(place).setCaption(QString::number(SelectedItem + 1));
        Label3(place).setBackColor(kMatched);
        Label2(place).setBackColor(kMatched);
        Label2(place).setBackStyle(1);
        Label2(place).setEnabled(false);
        Image1(place).setEnabled(false);
        Label1(SelectedItem).setBackColor(kMatched);
        // A click on the picture itself also removes the letter's border; a click on the frame
        // keeps it.
        if (!onFrame)
            Label3(place).setBorderStyle(0);
    }
    // Right or wrong, the click uses up the selection: an unmatched number returns to waiting, and
    // another number must be clicked before the next try.
    if (Label1(SelectedItem).BackColor() != kMatched)
        Label1(SelectedItem).setBackColor(kWaiting);
    SelectedItem = -1;
}

void frmPicSoundOut::Image1_Click(int index) { pictureClicked(index, false); }

void frmPicSoundOut::Label2_Click(int index) { pictureClicked(index, true); }

void frmPicSoundOut::Command3_Click() { restartScreen(false); }

void frmPicSoundOut::Command2_Click() { returnToFront(windowOf(ExerciseType::PicSound), &MediaPlayer1); }

void frmPicSoundOut::HelpPic_Click() { showHelp(9827, &MediaPlayer1); }

RT_REGISTER_FORM(frmPicSoundOut)
