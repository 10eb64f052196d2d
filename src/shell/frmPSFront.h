#pragma once
// Front page of a Pic-Sound exercise: the pictures, five at a time, each with a "Play"
// label for its clip, and ten tiles.
#include "shell/FrontPage.h"

class frmPSFront : public ItemsFrontPage {
    RT_FORM(frmPSFront)
public:
    frmPSFront();
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Image> Image2{this, "Image2"};
    rt::ControlArray<rt::Label> Label9{this, "Label9"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Label9_Click(int index);

    // The item count the page works with.
    int itemCount() const { return count_; }

protected:
    bool prepareLaunch(int index) override;
    void beforeScroll() override;
    bool atLastItems() const override;
    void showItems() override;

private:
    void showPictures(int count);
    int count_ = 0;
};
