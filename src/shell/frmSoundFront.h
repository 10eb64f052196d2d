#pragma once
// Front page of a Sound Match exercise: the texts, four at a time, each with a play
// button for its clip, and twelve tiles.
#include "shell/FrontPage.h"

class frmSoundFront : public ItemsFrontPage {
    RT_FORM(frmSoundFront)
public:
    frmSoundFront();
    rt::ControlArray<rt::CommandButton> Command4{this, "Command4"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Command4_Click(int index);

protected:
    bool prepareLaunch(int index) override;
    void beforeScroll() override;
    bool atLastItems() const override;
    void showItems() override;

private:
    void fillRows();
};
