#pragma once
// The gap editor: the words of the Mix & Gap text as clickable labels; a clicked word becomes
// a gap, and the teacher steps through, deletes and tries the gaps.
#include "activities/reconstruction/GapText.h"
#include "editors/text/GapSet.h"
#include "runtime/Form.h"

class frmGapInput : public rt::Form {
    RT_FORM(frmGapInput)
public:
    static constexpr int kMaxWords = GapText::kMaxWords;

    frmGapInput();

    rt::Label Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};   // the words, 1..200
    rt::Label Label7{this, "Label7"};
    rt::TextBox Text1{this, "Text1"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};   // number of the current gap
    rt::Label Label5{this, "Label5"};   // word of the current gap
    rt::CommandButton Command4{this, "Command4"};   // <
    rt::CommandButton Command5{this, "Command5"};   // >
    rt::CommandButton Command7{this, "Command7"};   // Delete Gap
    rt::CommandButton Command6{this, "Command6"};   // Clear Gaps
    rt::CommandButton Command2{this, "Command2"};   // Test Exercise
    rt::CommandButton Command8{this, "Command8"};   // Edit Text / Return to Main Page
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Label2_Click(int index);
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Command6_Click();
    void Command2_Click();
    void Command8_Click();

    int currentGap() const { return currentGap_; }
    int currentWord() const { return currentWord_; }

    static constexpr rt::OleColor kPlainBack = 0xE0E0E0;
    static constexpr rt::OleColor kGapText = 0xC0;
    static constexpr rt::OleColor kHighlight = 0x80FFFF;

private:
    // The gaps into the exercise state, after every change.
    void store();
    // Makes gap `index` current: its number and word shown, its word highlighted.
    void showGap(int index, bool highlight);
    void highlight(int word);
    void markPlain(int word);
    void emptyDisplay();

    GapSet gaps_;
    int currentGap_ = 0;
    int currentWord_ = 0;
};
