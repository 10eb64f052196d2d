#include "activities/reconstruction/NextLetterScreen.h"

#include "activities/reconstruction/TextWords.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>

using namespace rt;

namespace {

constexpr OleColor kBackground = 0xFFC0C0;
constexpr OleColor kTried = 0x0000FF;

// Text lengths from which the text takes each smaller size.
struct SizeStep {
    int fromLength;
    double size;
};
constexpr SizeStep kSizes[] = {{1900, 10}, {1500, 11}, {1250, 12}, {1000, 13}, {750, 14},
                               {500, 16},  {250, 18},  {100, 20},  {50, 22},   {0, 30}};

// Next Letter 1 hides every letter, Next Letter 2 only the vowels.
const LetterVariant kVariants[] = {
    {251, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 0xC0FFFF, 9808},
    {252, "AEIOUWY", false, 0x80FF80, 9809},
};

// The panel behind the text, and the text's box inside it.
constexpr QRectF kPanel(120, 240, 10455, 7095);
constexpr QRectF kText(360, 360, 9645, 7005);
// The score stands on the panel, right of the text's box and a pixel clear of the panel's edge.
constexpr QRectF kScore(kText.right(), kPanel.top() + 60, kPanel.right() - kTwipsPerPixel - kText.right(), 495);
constexpr double kScoreSize = 20;

void styleButton(Label& button, double left)
{
    button.Move(left, 7560, 1455, 375);
    button.setAlignment(vbCenter);
    button.setBorderStyle(1);
    button.setBackColor(vbButtonFace);
    button.setFont(font("Arial", 12, true));
}

// Gives a label drawn as a button its caption: the label grows about its centre towards the
// width the caption needs at its design size, within `leftmost` and `rightmost`, the caption is
// fitted in it, and its top and bottom close in on the caption's lines alike, so that the
// caption stands in the middle of it.
void captionButton(Label& button, const QString& caption, double leftmost, double rightmost)
{
    constexpr double kBorder = 4 * kTwipsPerPixel;
    const double centre = button.Left() + button.Width() / 2;
    const double need = std::ceil((textWidthTwips(button.Font(), caption) + kBorder) / kTwipsPerPixel + 2) * kTwipsPerPixel;
    const double width = std::clamp(need, button.Width(), rightmost - leftmost);
    const double left = std::clamp(centre - width / 2, leftmost, rightmost - width);
    button.Move(std::round(left / kTwipsPerPixel) * kTwipsPerPixel, button.Top(), width, button.Height());
    textfit::fitInBox(button, caption);
    const double lines = textfit::wrappedHeight(button.Font(), button.Caption(), button.Width() - kBorder);
    const double inset = std::max(0.0, std::floor((button.Height() - kBorder - lines) / 2 / kTwipsPerPixel)) * kTwipsPerPixel;
    button.Move(button.Left(), button.Top() + inset, button.Width(), button.Height() - 2 * inset);
}

} // namespace

const LetterVariant& NextLetterScreen::variant(Kind kind) { return kVariants[kind == Kind::AllLetters ? 0 : 1]; }

NextLetterScreen::NextLetterScreen(const char* name, Kind kind)
    : ActivityScreen(name, kBackground), variant_(variant(kind)), game_(QString::fromLatin1(variant_.hidden))
{
    setKeyPreview(true);
    paintPanel(Shape4, kPanel.left(), kPanel.top(), kPanel.width(), kPanel.height(), variant_.panel);

    Label1.Move(kText.left(), kText.top(), kText.width(), kText.height());
    Label1.setWordWrap(true);
    Label1.setBackStyle(0);
    Label1.setFont(font("Arial", 30, true));

    Label2.add(0, 25);
    for (Label& key : Label2) {
        const int i = key.Index();
        key.Move(i < 13 ? 10800 : 11280, 960 + 480 * (i % 13), 375, 375);
        key.setCaption(QString(QChar(u'A' + i)));
        key.setAlignment(vbCenter);
        key.setBackColor(vbWhite);
        key.setFont(font("Arial", 12, true));
        key.Click = [this](int index) { Label2_Click(index); };
    }

    Label4.Move(kScore.left(), kScore.top(), kScore.width(), kScore.height());
    Label4.setBackStyle(0);
    Label4.setAlignment(vbCenter);
    Label4.setFont(font("Arial", kScoreSize, true));

    styleButton(Label5, 8280);
    styleButton(Label3, 10200);
    Label5.Click = [this] { Label5_Click(); };
    Label3.Click = [this] { Label3_Click(); };
    designHelpPic(HelpPic, 7680, 7560);
    HelpPic.Click = [this] { HelpPic_Click(); };
    MediaPlayer1.Move(360, 7440, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    closeBoxClicks(Label3);
}

double NextLetterScreen::textSize(int length)
{
    for (const SizeStep& s : kSizes)
        if (length >= s.fromLength)
            return s.size;
    return 30;
}

void NextLetterScreen::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(variant_.nameId));
    // Restart between the help picture and Return, Return up to the window's margin.
    captionButton(Label5, LangString(102), HelpPic.Left() + HelpPic.Width() + 120, Label3.Left() - 120);
    captionButton(Label3, returnCaption(), Label5.Left() + Label5.Width() + 120, ScaleWidth() - 120);
    game_.start(textWords());
    showScore();
    Label1.setFontSize(textSize(int(game_.shownText().size())));
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);
    Label1.setCaption(game_.shownText());
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

bool NextLetterScreen::acts(int keyCode) const
{
    if (keyCode == vbKeySpace)
        return true;
    if (keyCode < vbKeyA || keyCode > vbKeyZ)
        return false;
    const QChar letter = QChar(char16_t(keyCode));
    if (letter == u'M' && !variant_.mIsLetter)
        return true;
    return game_.hides(letter) && !game_.triedWrong(letter);
}

void NextLetterScreen::Form_KeyDown(int& KeyCode, int Shift)
{
    // Every press counts once, with or without a clip.
    if (!acts(KeyCode))
        return;
    const int key = KeyCode;
    KeyCode = 0;   // the window's own key: no control acts on it as well
    if (game_.complete())
        return;
    if (key == vbKeySpace) {
        if (MediaPlayer1.PlayState() == mpPaused)
            MediaPlayer1.Play();
        else if (MediaPlayer1.PlayState() == mpPlaying)
            MediaPlayer1.Pause();
        return;
    }
    if (key == vbKeyA + ('M' - 'A')) {
        MediaPlayer1.setAutoRewind(true);
        if (!variant_.mIsLetter)
            return;
    }
    tryLetter(QChar(char16_t(key)));
}

void NextLetterScreen::Label2_Click(int index)
{
    const QChar letter(char16_t(u'A' + index));
    if (game_.triedWrong(letter) || game_.complete())
        return;
    tryLetter(letter);
}

void NextLetterScreen::tryLetter(QChar letter)
{
    switch (game_.attempt(letter)) {
    case NextLetter::Attempt::Ignored:
        return;
    case NextLetter::Attempt::Right:
        for (Label& key : Label2)
            key.setBackColor(vbWhite);
        break;
    case NextLetter::Attempt::Wrong:
        Beep();
        Label2(letter.unicode() - u'A').setBackColor(kTried);
        break;
    }
    Label1.setCaption(game_.shownText());
    showScore();
}

// The score as large as it shows whole in its place on the panel, up to 20 points.
void NextLetterScreen::showScore()
{
    textfit::fitInBox(Label4, QString::number(game_.score()) + QLatin1Char('%'), kScoreSize);
}

void NextLetterScreen::Label5_Click() { restartScreen(false); }

void NextLetterScreen::Label3_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void NextLetterScreen::HelpPic_Click() { showHelp(variant_.helpId, &MediaPlayer1); }
