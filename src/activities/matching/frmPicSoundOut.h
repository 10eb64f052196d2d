#pragma once
// Pic-Sound: click a number to hear its clip, then click the picture that goes with it.
#include "activities/matching/MatchScreen.h"

#include <array>

class frmPicSoundOut : public MatchScreen {
    RT_FORM(frmPicSoundOut)
public:
    frmPicSoundOut();
    rt::Shape Shape1{this, "Shape1"};
    rt::Label Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command2{this, "Command2"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    // The number of rows shown; the item shown at each grid place (-1 for none); the
    // selected sound (-1 for none).
    int PSItemCount = 0;
    std::array<int, 17> order{};
    int SelectedItem = -1;

    void Form_Load() override;
    void Label1_Click(int index);
    void Image1_Click(int index);
    void Label2_Click(int index);
    void Command3_Click();
    void Command2_Click();
    void HelpPic_Click();

private:
    void pictureClicked(int place, bool onFrame);
};
