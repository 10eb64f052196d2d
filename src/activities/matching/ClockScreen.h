#pragma once
// What the four against-the-clock screens share: both sides laid out from a screen's layout
// table, the load with its time allowed (the clips measured when the exercise has no length
// yet), the picks and pairs as the game's rules say, the countdown, Restart, Return and the
// Help that restarts the game.
#include "activities/TimedActivity.h"
#include "activities/matching/ClockGame.h"

#include <array>
#include <memory>

// What one against-the-clock screen is: its media, texts, colours and where everything stands.
struct ClockLayout {
    struct Spot {
        double left, top;
    };
    enum class Media { Text, Picture, Sound, PicSound };
    Media media;
    int helpId;
    int finishTitleId;                       // 0: an empty title
    rt::OleColor background;
    rt::OleColor panel;                      // Shape2 behind everything
    const char* frontPage;
    const char* matchScreen;                 // closed by Return; nullptr: none

    // The squares Label1 (Text: the answers; Sound and Pic-Sound: the clips): size, colours
    // when chosen, and place of square i.
    double squareWidth = 0, squareHeight = 0;
    rt::OleColor squareChosenBack = rt::vbWhite;
    Spot (*square)(int i) = nullptr;
    // The letters Label8 of the squares or pictures, against their element.
    Spot letterOffset{};

    // The list Label2 with its numbers Label7 and row boxes Shape1 (not Pic-Sound): entry
    // width and height, place of number i, entry offset right of its number, box width and
    // whether a chosen entry turns opaque (Sound) instead of whitening its box.
    double entryWidth = 0, entryHeight = 375;
    Spot (*number)(int i) = nullptr;
    double entryOffset = 0, boxWidth = 0;
    rt::OleColor numberFore = 0x000080;
    bool chosenEntryOpaque = false;

    // The pictures Image1: size and place of picture (Picture) or slot (Pic-Sound) i.
    double pictureSize = 0;
    Spot (*picture)(int i) = nullptr;

    // The time box Label3, the heading Label4 and the count Label5, help and buttons.
    Spot timeBox;
    double timeBoxWidth = 1335, timeBoxHeight = 1215;
    Spot heading, count;
    bool whiteCounts = false;                // heading and count in white: only on a dark panel
    Spot help, restart, back;
    double buttonWidth = 855, buttonHeight = 495;
};

class ClockScreen : public TimedActivity {
public:
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // squares (Picture: the frames)
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the list (Pic-Sound: slot letters)
    rt::ControlArray<rt::Label> Label7{this, "Label7"};     // the list's numbers
    rt::ControlArray<rt::Label> Label8{this, "Label8"};     // letters of squares or pictures
    rt::ControlArray<rt::Shape> Shape1{this, "Shape1"};     // the list's row boxes
    rt::Shape Shape2{this, "Shape2"};                       // the panel
    rt::Label Label3{this, "Label3"};                       // seconds left
    rt::Label Label4{this, "Label4"};                       // "Correct Matches"
    rt::Label Label5{this, "Label5"};                       // pairs matched
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Label1_Click(int index);
    void Label2_Click(int index);
    void Image1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void HelpPic_Click();

    const ClockGame& game() const { return *game_; }
    // Pic-Sound: entry s the item whose picture stands in slot s (-1 beyond the pairs).
    const std::array<int, 17>& pictureOrder() const { return order_; }

protected:
    // The controls only some screens have: the pictures and the clip player.
    struct Parts {
        rt::ControlArray<rt::Image>* pictures = nullptr;
        rt::MediaPlayer* player = nullptr;
    };
    ClockScreen(const char* name, const ClockLayout& layout);
    // Lays out the screen; the screen's constructor calls it once its own controls exist.
    void design(const Parts& parts);

private:
    using Media = ClockLayout::Media;
    // The kinds of element a side is made of.
    enum class Element { Square, Entry, Framed, Slot };
    bool isSound() const { return layout_.media == Media::Sound || layout_.media == Media::PicSound; }
    Element itemSide() const;
    Element answerSide() const;

    void designSquares();
    void designList();
    void designPictures();
    void fillSides(int n, QStringList& itemKeys, QStringList& answerKeys);
    int timeAllowed(int n);
    void fitEntry(int i, const QString& text);
    void hideRowsFrom(int n);

    void itemClicked(int index);
    void answerClicked(int index);
    void show(const ClockGame::Move& m, bool itemSide, int index);
    void paint(Element e, int i, bool chosen);
    void takeOff(Element e, int i);
    void disable(Element e, int i);
    void finish();

    const ClockLayout& layout_;
    Parts parts_;
    std::unique_ptr<ClockGame> game_;
    std::array<int, 17> order_{};
};
