#pragma once
// What the three Type screens share: the answers with their places to type, the on-screen
// keyboard, the form-level key handler, rows to select (text) or items to step through
// (picture, sound), the counts, score, progress bar and finish lights, Restart, Return and Help.
#include "activities/ActivityScreen.h"
#include "activities/pool_type/TypeEngine.h"

#include <memory>

// What one Type screen is: how its answers are cued, its help and where Return goes.
struct TypeVariant {
    enum class Media { Text, Picture, Sound };
    Media media;
    int helpId;
    const char* frontPage;
    const char* matchScreen;   // closed by Return
};

class TypeScreen : public ActivityScreen {
public:
    // The on-screen keyboard: letters A to Z, the small accented letters of codes 223 to 255
    // (four of them, æ ð ÷ þ, lie hidden beneath ç ñ ø ÿ) and ŵ ŷ, and the digits 0 to 9.
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    // The answers as typed so far, one per item.
    rt::ControlArray<rt::Label> Label5{this, "Label5"};
    // The count of characters typed right, and the score.
    rt::Label Label6{this, "Label6"};
    rt::Label Label7{this, "Label7"};
    rt::Image HelpPic{this, "HelpPic"};
    // Command1 has no action: it lies beneath Return and holds the focus, so that Enter and
    // Space while typing press nothing until Tab moves the focus to Restart or Return.
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    // The finish lights.
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Label2_Click(int index);
    void Label3_Click(int index);
    void Label4_Click(int index);
    // Text screen: a click on a row's prompt or answer selects the row.
    void Label1_Click(int index) { selectRow(index); }
    void Label5_Click(int index);
    // Picture and sound screens: the number grid, Previous and Next.
    void Label13_Click(int index);
    void Label8_Click();
    void Label9_Click();
    // Sound screen: a Play button plays its clip while held yellow.
    void Label14_MouseDown(int index);
    void Label14_MouseUp(int index);
    void Command2_Click();
    void Command3_Click();
    void HelpPic_Click();
    void Timer1_Timer();

    const TypeEngine& engine() const { return *engine_; }
    // The item input goes to: the selected row (-1: none) or the item on show.
    int targetItem() const { return target_; }

protected:
    // The controls one layout has and the other not.
    struct Parts {
        // Text: the prompts and the row numbers.
        rt::ControlArray<rt::Label>* prompts = nullptr;
        rt::ControlArray<rt::Label>* rowNumbers = nullptr;
        // Picture and sound: the oval backdrop, Previous, Next, the item number, the progress
        // frame and fill, the number grid, and the pictures or the Play buttons with the player.
        rt::Shape* backdrop = nullptr;
        rt::Label* previous = nullptr;
        rt::Label* next = nullptr;
        rt::Label* itemNumber = nullptr;
        rt::Label* progressFrame = nullptr;
        rt::Label* progressFill = nullptr;
        rt::ControlArray<rt::Label>* grid = nullptr;
        rt::ControlArray<rt::Image>* pictures = nullptr;
        rt::ControlArray<rt::Label>* playButtons = nullptr;
        rt::MediaPlayer* player = nullptr;
    };
    TypeScreen(const char* name, const TypeVariant& variant);
    // Lays out the screen; the screen's constructor calls it once its own controls exist.
    void design(const Parts& parts);

private:
    bool rows() const { return variant_.media == TypeVariant::Media::Text; }
    int count() const { return engine_ ? engine_->items() : 0; }
    rt::Label& prompt(int row) const { return (*parts_.prompts)(row); }
    rt::Control& cue(int item) const;
    rt::Label& key(TypeEngine::Button b);

    void designKeyboard();
    void designRows();
    void designItems();
    void loadRows();
    void loadItems();

    // Text screen with no row selected: asks for one (true) and the input goes nowhere.
    bool askForRow();
    void judge(const TypeEngine::Result& result);
    void showCounts();
    void showProgress();
    void showComplete(int item);
    void finish();
    void restoreKeyboard();
    void fitAnswer(int item);
    void selectRow(int row);
    void showItem(int item, bool on);
    void stopClip();
    void rowLights();
    void keyboardLights();

    const TypeVariant& variant_;
    Parts parts_;
    std::unique_ptr<TypeEngine> engine_;
    int target_ = -1;
    int accentCursor_ = 0, letterCursor_ = 0, digitCursor_ = 0;
    bool blinkOn_ = false;
    // The key last pressed was held with Alt: a shortcut, whatever character it makes.
    bool altKey_ = false;
};
