#pragma once
// What the four true-or-false screens share: the load that walks every item's wrong partner (or
// refuses when all answers are the same), the pair shown on each tick or after each clip, the
// "TRUE ?" answer with its counts and score, Restart, Return and the Help that restarts.
#include "activities/TimedActivity.h"
#include "activities/matching/TrueOrFalse.h"

#include <array>
#include <memory>
#include <vector>

// What one true-or-false screen is: its media, texts and where everything stands.
struct TorFLayout {
    struct Box {
        double left, top, width = 0, height = 0;
    };
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
    const char* frontPage;
    const char* matchScreen;     // closed by Return and by a refusal; nullptr: none
    Box item;                    // Text: the prompt Label1
    Box partner;                 // the answer Label2 (Sound, Pic-Sound: also the waiting text)
    Box picture;                 // Image1: the item (Picture) or the partner (Pic-Sound)
    Box trueButton;
    Box feedback, instruction;
    Box correct, total, wrong, score;
    Box restart, back, help;
};

class TorFScreen : public TimedActivity {
public:
    rt::Shape Shape1{this, "Shape1"};                  // the panel
    rt::Label Label2{this, "Label2"};                  // the partner text (or the waiting text)
    rt::Label Label3{this, "Label3"};                  // correct matches
    rt::Label Label4{this, "Label4"};                  // wrong matches
    rt::Label Label5{this, "Label5"};                  // score
    rt::Label Label6{this, "Label6"};
    rt::Label Label7{this, "Label7"};
    rt::Label Label8{this, "Label8"};
    rt::Label Label10{this, "Label10"};                // "Correct !!" / "Wrong !!"
    rt::Label Label11{this, "Label11"};                // the instruction
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};      // "TRUE ?"
    rt::CommandButton Command3{this, "Command3"};      // Return
    rt::CommandButton Command4{this, "Command4"};      // Restart
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void MediaPlayer1_EndOfStream();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void HelpPic_Click();

    const TrueOrFalse& game() const { return *game_; }
    // Each item's wrong partner: a text, or for Pic-Sound a picture path.
    const QStringList& wrongPartners() const { return partners_; }

protected:
    // The controls only some screens have.
    struct Parts {
        rt::Label* item = nullptr;          // Text: the prompt
        rt::Label* total = nullptr;         // "out of N"
        rt::Image* picture = nullptr;
        rt::MediaPlayer* player = nullptr;
    };
    TorFScreen(const char* name, const TorFLayout& layout);
    void design(const Parts& parts);

private:
    using Media = TorFLayout::Media;
    bool isSound() const { return layout_.media == Media::Sound || layout_.media == Media::PicSound; }
    void refuse();
    void showPair(const TrueOrFalse::Pair& pair);
    void fitText(rt::Label& label, const QString& text);

    const TorFLayout& layout_;
    Parts parts_;
    std::unique_ptr<TrueOrFalse> game_;
    QStringList partners_;
    std::array<int, 17> order_{};
    int n_ = 0;
};
