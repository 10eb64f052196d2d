#pragma once
// What the four multi-match screens share: the load that checks for three different answers
// and draws every question's options, the question on show with its tried options, the option
// clicks and the score line, Previous, Next, Play, Restart, Return and Help.
#include "activities/ActivityScreen.h"
#include "activities/matching/MultiMatch.h"

#include <array>
#include <memory>

// What one multi-match screen is: its media and where everything stands.
struct MultiMatchLayout {
    struct Spot {
        double left, top;
    };
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
    const char* frontPage;
    const char* matchScreen;     // closed by Return and by a refusal; nullptr: none
    Spot title, instruction;
    double sentenceTop;          // the colour sentence Label7 to Label10, from the instruction's left
    double sentenceGap;
    Spot counter, score;
    Spot question;               // Label1 (Text), Image1 (Picture) or the Play button
    std::array<Spot, 3> buttons; // Command4(0..2)
    double optionLeft;           // Label2(0..2) (Text, Picture, Sound)
    Spot previous, next, restart, back, help;
};

class MultiMatchScreen : public ActivityScreen {
public:
    rt::Shape Shape1{this, "Shape1"};                          // the panel
    rt::Label Label3{this, "Label3"};                          // "Question 1 of 16"
    rt::Label Label4{this, "Label4"};                          // the score
    rt::Label Label5{this, "Label5"};                          // "Multi-Match"
    rt::Label Label6{this, "Label6"};                          // the instruction
    rt::Label Label7{this, "Label7"};                          // the colour sentence ...
    rt::Label Label8{this, "Label8"};                          // "green"
    rt::Label Label9{this, "Label9"};
    rt::Label Label10{this, "Label10"};                        // "red"
    rt::ControlArray<rt::CommandButton> Command4{this, "Command4"};   // "a", "b", "c"
    rt::CommandButton Command2{this, "Command2"};              // Previous
    rt::CommandButton Command3{this, "Command3"};              // Next
    rt::CommandButton Command5{this, "Command5"};              // Restart
    rt::CommandButton Command6{this, "Command6"};              // Return
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Command4_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void HelpPic_Click();

    const MultiMatch& game() const { return *game_; }

protected:
    // The controls only some screens have.
    struct Parts {
        rt::Label* question = nullptr;                        // Text: the prompt
        rt::Image* picture = nullptr;                         // Picture: the question's picture
        rt::CommandButton* play = nullptr;                    // Sound, Pic-Sound
        rt::MediaPlayer* player = nullptr;
        rt::ControlArray<rt::Label>* optionTexts = nullptr;   // Text, Picture, Sound
        rt::ControlArray<rt::Label>* frames = nullptr;        // Pic-Sound: behind the pictures
        rt::ControlArray<rt::Image>* pictures = nullptr;      // Pic-Sound: the options
    };
    MultiMatchScreen(const char* name, const MultiMatchLayout& layout);
    void design(const Parts& parts);

private:
    using Media = MultiMatchLayout::Media;
    bool isSound() const { return layout_.media == Media::Sound || layout_.media == Media::PicSound; }
    void placeTitle();
    void placeSentence();
    void refuse();
    void showQuestion(bool withButtons);
    void colourOption(int s, MultiMatch::Mark mark);
    static void fitText(rt::Label& label, const QString& text);

    const MultiMatchLayout& layout_;
    Parts parts_;
    std::unique_ptr<MultiMatch> game_;
};
