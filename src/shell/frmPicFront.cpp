#include "shell/frmPicFront.h"

#include "runtime/TextFile.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

using T = FrontTile;

const char* const kNeeds3 = "Not Available. This exercise requires 3 inputs.";
const char* const kFewerThan3 = "Not Available. There are fewer than 3 different text items.";

std::vector<FrontTile> pictureTiles()
{
    return {
        {.index = 0, .activity = "frmNewPicOut", .name = "Click & Match", .tooltipId = 283, .picture = "click_match.png"},
        {.index = 1, .activity = "frmPic3inRow", .name = "3 in a Row", .tooltipId = 104, .picture = "three_in_row.png"},
        {.index = 2, .activity = "frmPicClock", .name = "Against the Clock", .tooltipId = 114, .picture = "clock.png"},
        {.index = 3, .activity = "frmPicPel1", .name = "Pelmanism - 1 Player", .tooltipId = 108, .picture = "pelmanism1.png"},
        {.index = 4, .activity = "frmPicPel2", .name = "Pelmanism - 2 Players", .tooltipId = 112, .picture = "pelmanism2.png"},
        {.index = 5, .activity = "frmPicTorF", .name = "True or False?", .tooltipId = 178, .picture = "true_false.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. All of the text items are the same.", .launchCode = 10},
        {.index = 6, .activity = "frmMultiPicMatch", .name = "Multi-Match", .tooltipId = 177, .picture = "multi_match.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal, .refusal = kFewerThan3},
        {.index = 7, .activity = "frmPicInvaders", .name = "Invaders", .tooltipId = 190, .picture = "invaders.png"},
        {.index = 8, .activity = "frmPicPacMan", .name = "Maze", .tooltipId = 127, .picture = "maze.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal, .refusal = kFewerThan3},
        {.index = 9, .activity = "frmPicAsteroids", .name = "Asteroids", .tooltipId = 128, .picture = "asteroids.png",
         .show = false},
        {.index = 10, .activity = "frmPicMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 4 different text items.", .launchCode = 123},
        {.index = 11, .activity = "frmPicPool", .name = "Pool", .tooltipId = 254, .picture = "pool.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 6 different text items."},
        {.index = 12, .activity = "frmPicType", .name = "Type", .tooltipId = 255, .picture = "type.png",
         .order = T::LoadHide, .show = false, .guard = T::IgnoreErrors},
        {.index = 13, .activity = "frmSoccer", .name = "Football", .tooltipId = 257, .picture = "football.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors, .launchCode = 20},
    };
}

} // namespace

frmPicFront::frmPicFront()
    : HeadedFrontPage(FormName, pictureTiles(), {240, 2520, 4800, 7080, 9360}, {2520, 4200, 5880},
                      {RGB(0x00, 0x80, 0x80), RGB(0x00, 0xC0, 0xC0)}, "frmPicMatchIn", true)
{
    setCaption("Picture Match");
    Text2.Move(240, 1170, 5175, 1245);

    styleContentHeading(Label7, 5520, 735, 6015);
    Label7.setCaption("Exercises are based on the following items:");
    Shape1.Move(5520, 1020, 6015, 1395);
    Shape1.setBackStyle(1);
    Shape1.setFillStyle(0);
    Shape1.setFillColor(vbWhite);
    Shape1.setBorderColor(Label5(1).BackColor());
    Image2.Move(5595, 1080, 1800, 1275);
    Image2.setStretch(true);
    Image2.setBorderStyle(1);
    Label9.Move(7500, 1080, 3975, 735);
    Label9.setBackColor(Label1(1).BackColor());
    Label4.Move(7500, 1290, 3975, 330);
    Label4.setBackStyle(0);
    Label4.setForeColor(vbBlack);
    Label4.setFont(font("Arial", 14, true));
    Command2.Move(7500, 1890, 1935, 465);
    Command2.setFont(font("Arial", 9.75, true));
    Command2.setCaption(QString::fromUtf8("\u25C0  Previous"));
    Command2.MouseDown = [this](int b, int s, double x, double y) { Command2_MouseDown(b, s, x, y); };
    Command3.Move(9540, 1890, 1935, 465);
    Command3.setFont(font("Arial", 9.75, true));
    Command3.setCaption(QString::fromUtf8("Next  \u25B6"));
    Command3.MouseDown = [this](int b, int s, double x, double y) { Command3_MouseDown(b, s, x, y); };

    placeCreditCard(14, 14, Label202, Label201, Label200, "Corvandel");
    Label200(14).setCaption("Made with Corvandel authoring software");

    layoutHeading(7620, 2520, 6735);
    Command4.Move(240, 7620, 2175, 495);
    Command4.setFont(font("Arial", 9.75, true));
    Command4.setCaption("Worksheets");
    Command4.Click = [this] { Command4_Click(); };
}

void frmPicFront::Form_Load()
{
    const Variant& n = RORozoModule.ItemCount;
    nameTiles();
    if (n < 16)
        hideTile(1, "Not Available. This exercise requires 16 inputs.");
    if (n < 3)
        hideTile(6, kNeeds3);
    if (n < 3)
        hideTile(8, kNeeds3);
    if (n < 15)
        hideTile(10, "Not Available. This exercise requires 15 inputs.");
    if (n < 6)
        hideTile(11, "Not Available. This exercise requires 6 inputs.");
    if (n < 12)
        hideTile(13, "Not Available. This exercise requires 12 inputs.");
    position_ = 0;
    showItem(0);
    Label200(14).setCaption(LangString(285));
    fillHeadingAndShow(LoadResString(9901), LangString(269), Label7, 272, 290, &Command4);
}

void frmPicFront::showItem(int p)
{
    const auto& m = RORozoModule;
    try {
        Image2.setPicture(LoadPicture(m.PicturePaths[p].toString()));
    } catch (const RuntimeError&) {
        // A picture that cannot be read leaves the frame empty.
        Image2.setPicture(Picture());
    }
    Label4.setFontSize(14);
    Label4.setAutoSize(true);
    Label4.setCaption(" " + (p < m.JumbledItems.size() ? m.JumbledItems[p].toString() : QString()));
    shrinkToWidth(Label4, 3975);
    Label4.setTop(Label9.Top() + (Label9.Height() - Label4.Height()) / 2);
}

void frmPicFront::Command2_MouseDown(int Button, int Shift, double X, double Y)
{
    if (position_ == 0)
        return;
    --position_;
    showItem(position_);
}

void frmPicFront::Command3_MouseDown(int Button, int Shift, double X, double Y)
{
    if (position_ >= RORozoModule.ItemCount.toInt() - 1)
        return;
    ++position_;
    showItem(position_);
}

bool frmPicFront::prepareLaunch(int index)
{
    RORozoModule.ChosenTile = index;
    DrawShuffledItems();
    return true;
}

void frmPicFront::Command4_Click() { openWorksheet("frmPicWS", true); }

RT_REGISTER_FORM(frmPicFront)
