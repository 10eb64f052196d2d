#pragma once
// Front page of a Pic-Sound exercise: the pictures, five at a time, each with a "Play"
// label for its clip, and ten tiles.
#include "shell/FrontPage.h"

class frmPSFront : public HeadedFrontPage {
    RT_FORM(frmPSFront)
public:
    frmPSFront();
    rt::Label Label7{this, "Label7"};
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Image> Image2{this, "Image2"};
    rt::ControlArray<rt::Label> Label9{this, "Label9"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::ControlArray<rt::Label> Label202{this, "Label202"};
    rt::ControlArray<rt::Label> Label201{this, "Label201"};
    rt::ControlArray<rt::Label> Label200{this, "Label200"};

    void Form_Load() override;
    void Label9_Click(int index);
    void Command2_MouseDown(int Button, int Shift, double X, double Y);
    void Command3_MouseDown(int Button, int Shift, double X, double Y);

    // The item count the page works with.
    int itemCount() const { return count_; }

protected:
    bool prepareLaunch(int index) override;

private:
    void showPictures(int count);
    void afterMove();
    int count_ = 0;
    int position_ = 0;
};
