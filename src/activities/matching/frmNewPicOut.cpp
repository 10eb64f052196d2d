/*
 * Runs Picture Match: the constructor lays out framed, lettered pictures in columns of four and a
 * numbered bar for each text, and the load fills the first n from the module, fits the texts and
 * hides the rest. A picture click and a text click, in either order, make one try: rightPair()
 * compares the items, and matchPair() locks both and counts. SelectedItem and SelectedAnswer carry
 * the first click to the second.
 */
#include "activities/matching/frmNewPicOut.h"

#include "activities/matching/MatchRules.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {
// Means no pick; it is the same 100 the header gives SelectedItem and SelectedAnswer.
constexpr int kNone = 100;
// OleColor is 0xBBGGRR, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr OleColor kFrameRed = 0x0000FF;
constexpr OleColor kBarGreen = 0xC0FFC0;
constexpr OleColor kBarYellow = 0x00FFFF;
constexpr OleColor kSelectedText = 0x000080;
} // namespace

frmNewPicOut::frmNewPicOut() : MatchScreen(FormName, 0xC0C000)
{
    // Near the window's top, for room above the pictures for a long instruction.
    paintPanel(Shape4, 120, 60, 11655, 7755, vbWhite);

    // A short instruction's place; the load gives it the band above the pictures.
    Label8.Move(120, 120, 7575, 465);
    Label8.setBackStyle(0);
    Label8.setFont(font("Arial", 9.75, true));

    Label1.add(0, 15);
    Image1.add(0, 15);
    Label3.add(0, 15);
    for (int i = 0; i < kMaxMatchItems; ++i) {
        // Columns of four run leftwards: i = 5 gives left 5640 − 1800 = 3840 and top 720 + 1800 =
        // 2520.
        const double left = 5640 - 1800 * (i / 4), top = 720 + 1800 * (i % 4);
        Label& frame = Label1(i);
        // The frame is 120 wider on each side than the picture (1455 + 240 = 1695). It shows only
        // while its back style is opaque, which a pick sets and which stays, in black, after a
        // match.
        frame.Move(left - 120, top - 120, 1695, 1695);
        frame.setBackColor(kFrameRed);
        frame.setBackStyle(0);

        Image& picture = Image1(i);
        picture.setStretch(true);
        picture.Move(left, top, 1455, 1455);
        picture.Click = [this](int index) { Image1_Click(index); };

        Label& letter = Label3(i);
        letter.Move(left - 120, top - 120, 375, 375);
        letter.setBackColor(vbYellow);
        letter.setBorderStyle(1);
        letter.setAlignment(vbCenter);
        letter.setFont(font("Arial", 12, true));
    }

    Shape1.add(0, 15);
    Label7.add(0, 15);
    Label2.add(0, 15);
    for (int j = 0; j < kMaxMatchItems; ++j) {
        // Bars are 375 tall but 360 apart, so neighbours overlap by 15; row 3 starts at 2400.
        const double top = 1320 + 360 * j;
        paintPanel(Shape1(j), 7320, top, 4500, 375, kBarGreen);

        Label& number = Label7(j);
        number.Move(7320, top, 510, 375);
        number.setCaption(QStringLiteral("%1 ").arg(j + 1));
        number.setForeColor(0x000040);
        number.setAlignment(vbRightJustify);
        number.setFont(font("Arial", 15));
        number.setBackStyle(0);

        Label& text = Label2(j);
        // The text begins where the 510-wide number ends (7320 + 510 = 7830).
        text.Move(7830, top, 3975, 375);
        text.setBackStyle(0);
        text.setFont(font("Arial", 15));
        text.Click = [this](int index) { Label2_Click(index); };
    }

    // The score disc is an oval inside a frame, with Label5 over it at the oval's left and width.
    Shape3.Move(10080, 240, 1335, 975);
    Shape3.setBackStyle(1);
    Shape3.setBackColor(0x808000);
    Shape3.setFillStyle(1);
    Shape3.setBorderStyle(1);
    Shape3.setBorderColor(vbWhite);
    Shape2.Move(10200, 240, 1095, 975);
    Shape2.setShape(Shape::Oval);
    Shape2.setBackStyle(1);
    Shape2.setBackColor(0x80FFFF);
    Shape2.setFillStyle(1);
    Shape2.setBorderStyle(1);
    Shape2.setBorderColor(vbBlack);

    Label4.Move(8640, 360, 1275, 375);
    Label4.setAlignment(vbRightJustify);
    Label4.setFont(font("Arial", 15.75));
    Label4.setBackStyle(0);
    Label4.setWordWrap(true);
    Label4.setAutoSize(true);

    Label5.Move(10200, 480, 1095, 615);
    Label5.setAlignment(vbCenter);
    Label5.setFont(font("Arial", 24));
    Label5.setBackStyle(0);
    Label5.setCaption("0");

    designHelpPic(HelpPic, 8880, 7320);
    HelpPic.Click = [this] { HelpPic_Click(); };

    Command2.Move(9360, 7200, 1095, 495);
    Command2.Click = [this] { Command2_Click(); };
    Command1.Move(10560, 7200, 1095, 495);
    Command1.Click = [this] { Command1_Click(); };

    closeBoxClicks(Command1);
}

void frmNewPicOut::Form_Load()
{
    auto& m = RORozoModule;
    setCaption(ActivityCaption(189));
    textfit::fitInBox(Label4, LangString(107));
    Command2.setCaption(LangString(102));
    Command1.setCaption(returnCaption());
    SelectedItem = kNone;
    SelectedAnswer = kNone;
    MatchedCount = 0;

    const int n = itemCount();
    // Letters label the pictures until matchPair() replaces one with its text's row number.
    const auto letters = MatchRules::PictureLetters(n);
    for (int i = 0; i < n; ++i)
        Label3(i).setCaption(letters[i]);

    std::vector<std::pair<Image*, QString>> pictures;
    for (int i = 0; i < n; ++i) {
        // Rows take ShuffledItems while rightPair() checks pictures against JumbledItems, so row i
        // need not belong to picture i.
        pictures.emplace_back(&Image1(i), m.PicturePaths[i].toString());
        Label2(i).setCaption(itemText(m.ShuffledItems, i));
    }
    showPictures(pictures);

    // A text that fits at 15 points keeps its designed top; a smaller one is centred on its
    // number.
    for (int j = 0; j < n; ++j) {
        Label& text = Label2(j);
        const Label& number = Label7(j);
        text.setFontBold(false);
        const QString whole = text.Caption();
        if (textfit::shrinkLabel(text, whole, 3975, {.start = 15, .boldBelow15 = true}) < 15)
            text.setTop(number.Top() + (number.Height() - text.Height()) / 2);
        text.setAutoSize(false);
        text.setWidth(3975);
        textfit::growInto(text, whole, QRectF(text.Left(), number.Top(), 3975, number.Height()), 15, true);
    }

    // Over the pictures' columns and the bars' up to the score, above the pictures' letters;
    // a long instruction rises to the panel's top.
    showInstructions(Label8, m.MatchInstructions.toString(),
                     {.left = 120, .width = Label4.Left() - kTwipsPerPixel - 120, .top = 120,
                      .bottom = Label3(0).Top() - kTwipsPerPixel, .highest = Shape4.Top() + kTwipsPerPixel});
    Show();

    // Controls past the n items stay laid out but hidden; with n = 10, indexes 10 up to
    // kMaxMatchItems − 1 are hidden.
    for (int i = n; i < kMaxMatchItems; ++i) {
        for (Label* l : {&Label1(i), &Label2(i), &Label7(i), &Label3(i)})
            l->setVisible(false);
        Image1(i).setVisible(false);
        Shape1(i).setVisible(false);
    }
}

bool frmNewPicOut::rightPair(int answer, int picture) const
{
    const auto& m = RORozoModule;
    // A pair is right when the two item texts agree under SameText, whatever their indexes.
    return MatchRules::SameText(itemText(m.ShuffledItems, answer), itemText(m.JumbledItems, picture));
}

void frmNewPicOut::matchPair(int answer, int picture)
{
    // The pair is disabled; its letter becomes the text's row number (answer 2 shows "3"), its
    // frame turns black and its bar turns white.
    Image1(picture).setEnabled(false);
    Label1(picture).setEnabled(false);
    Label1(picture).setBackColor(vbBlack);
    Label3(picture).setCaption(QString::number(answer + 1));
    Label3(picture).setBackColor(vbWhite);
    Shape1(answer).setBackColor(vbWhite);
    Label2(answer).setEnabled(false);
    ++MatchedCount;
    Label5.setCaption(QString::number(MatchedCount));
}

void frmNewPicOut::Image1_Click(int index)
{
    // No text is picked yet, so this click only moves the picture pick and hides the earlier
    // frame.
    if (SelectedAnswer == kNone) {
        if (SelectedItem != kNone)
            Label1(SelectedItem).setBackStyle(0);
        Label1(index).setBackStyle(1);
        SelectedItem = index;
        return;
    }
    // A text was picked, so this picture ends a try; right or wrong, both picks clear.
    Label1(index).setBackStyle(1);
    const int answer = SelectedAnswer;
    Beep();
    if (rightPair(answer, index)) {
        matchPair(answer, index);
    } else {
        // On a wrong try the frame hides again and the bar goes back from yellow to green.
        Label1(index).setBackStyle(0);
        Shape1(answer).setBackColor(kBarGreen);
    }
    Label2(answer).setForeColor(vbBlack);
    SelectedItem = kNone;
    SelectedAnswer = kNone;
}

void frmNewPicOut::Label2_Click(int index)
{
    // No picture is picked yet, so the click moves the text pick and returns the earlier row to
    // green and the button-text colour.
    if (SelectedItem == kNone) {
        if (SelectedAnswer != kNone) {
            Label2(SelectedAnswer).setForeColor(vbButtonText);
            Shape1(SelectedAnswer).setBackColor(kBarGreen);
        }
        Shape1(index).setBackColor(kBarYellow);
        Label2(index).setForeColor(kSelectedText);
        SelectedAnswer = index;
        return;
    }
    Shape1(index).setBackColor(kBarYellow);
    const int picture = SelectedItem;
    Beep();
    // This is the same try as in Image1_Click, begun from the picture side.
    if (rightPair(index, picture)) {
        matchPair(index, picture);
    } else {
        Label1(picture).setBackStyle(0);
        Shape1(index).setBackColor(kBarGreen);
    }
    Label2(index).setForeColor(vbBlack);
    SelectedItem = kNone;
    SelectedAnswer = kNone;
}

void frmNewPicOut::Command2_Click() { restartScreen(true); }

void frmNewPicOut::Command1_Click() { returnToFront(windowOf(ExerciseType::PictureMatch), nullptr); }

void frmNewPicOut::HelpPic_Click() { showHelp(9817, nullptr); }

RT_REGISTER_FORM(frmNewPicOut)
