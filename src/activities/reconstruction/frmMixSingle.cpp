/*
 * Runs a screen where the text's words, drawn into a mixed bank, are dragged between the bank box
 * and the answer box. The constructor builds two label arrays, Label1 for the answer row and
 * Label2 for the bank. Behind each array is a box label that also takes drops. Form_Load keeps the
 * words in text_ and sends back texts over kMaxWords. It then picks one font size at which the
 * whole text fits the answer box, and hands the bank to rows_. Every drop goes through dropOn to
 * rows_.drop, and when a word moved both rows are laid out again. Check counts how many words
 * stand right from the start and highlights them.
 */
#include "activities/reconstruction/frmMixSingle.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <cmath>

using namespace rt;
using mixwords::Rows;

namespace {

constexpr OleColor kBoxColour = 0xFFC0C0;
constexpr OleColor kRight = 0x80FFFF;
constexpr double kLeft = 400;
constexpr double kMixSingleWrapAt = 12000 - 800;   // the window's outer width less 800
constexpr double kAnswerTop = 1000, kBankTop = 4700;

// The answer box ends 2535 below its top at 840, a pixel inside its border.
constexpr double kAnswerBottom = 840 + 2535 - 15;
constexpr double kStartSize = 20;

} // namespace

frmMixSingle::frmMixSingle() : ActivityScreen(FormName, 0x800000)
{
    // Label4 is the answer box and Label3 the bank box; both share one colour and border.
    for (Label* box : {&Label4, &Label3}) {
        box->setBackColor(kBoxColour);
        box->setBorderStyle(1);
    }
    Label4.Move(240, 840, 11175, 2535);
    Label3.Move(240, 4560, 11175, 2535);
    // A drop on a box rather than on a word passes index 0 to dropOn.
    Label4.DragDrop = [this](int, Control& s, double, double) { Label4_DragDrop(s); };
    Label3.DragDrop = [this](int, Control& s, double, double) { Label3_DragDrop(s); };

    Label5.Move(240, 3600, 11145, 615);
    Label5.setWordWrap(true);
    Label5.setAlignment(vbCenter);
    Label5.setBackStyle(0);
    Label5.setForeColor(vbWhite);
    Label5.setFont(font("Arial", 12, true));

    for (auto* row : {&Label1, &Label2}) {
        // Indices 0 to kMaxWords+1 are created; layoutRow keeps index 0 hidden and shows words
        // from 1.
        row->add(0, kMaxWords + 1);
        for (Label& l : *row) {
            l.setTag(row == &Label1 ? "1" : "2");
            l.setAutoSize(true);
            l.setBackStyle(0);
            l.setBackColor(vbWhite);
            l.setVisible(false);
            // Every label starts at its row's origin until layoutRow places it.
            l.Move(kLeft, row == &Label1 ? kAnswerTop : kBankTop);
        }
    }
    for (Label& l : Label1) {
        l.MouseDown = [this](int index, int, int, double, double) { Label1_MouseDown(index); };
        l.DragDrop = [this](int index, Control& s, double, double) { Label1_DragDrop(index, s); };
    }
    for (Label& l : Label2) {
        l.MouseDown = [this](int index, int, int, double, double) { Label2_MouseDown(index); };
        l.DragDrop = [this](int index, Control& s, double, double) { Label2_DragDrop(index, s); };
    }

    MediaPlayer1.Move(960, 7320, 4215, 615);
    MediaPlayer1.setAutoStart(false);
    Command2.Move(6600, 7380, 1575, 495);
    Command4.Move(8280, 7380, 1575, 495);
    Command3.Move(9960, 7380, 1575, 495);
    Command2.Click = [this] { Command2_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    designHelpPic(HelpPic, 360, 7440);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command3);
}

// This replays layoutRow's flow without labels: the same wrap test at kMixSingleWrapAt, a line
// step of size*28 and a gap of size*10 after each word. A size fails if a single word is wider
// than a whole line, or if the last line would end below the answer box.
double frmMixSingle::textSize(const QStringList& words)
{
    // Each row flows from its origin in its box; the answer box leaves the less room below it.
    const double room = kAnswerBottom - kAnswerTop;
    return textfit::largestFitting(kStartSize, [&](double size) {
        // The third argument is true only below 14 points, matching the font Form_Load gives the
        // labels.
        const rt::Font f = font("Arial", size, size < 14);
        // As an automatically sized label measures: whole pixels.
        auto pixels = [](double t) { return twips(std::ceil(px(t))); };
        const double high = pixels(textHeightTwips(f));
        double x = kLeft, y = 0;
        for (const QString& w : words) {
            const double wide = pixels(textWidthTwips(f, w));
            if (x + wide >= kMixSingleWrapAt) {
                x = kLeft;
                y += size * 28;
            }
            // A word wider than the whole line can never fit at this size, whatever the wrapping.
            if (wide > kMixSingleWrapAt - kLeft)
                return false;
            // The advance is rounded the same way as in layoutRow, so both break lines at the same
            // words.
            x += std::nearbyint(wide + size * 10);
        }
        // Example: at 20 points the line step is 560, so three lines fit only if 1120 plus the
        // line height stays within 2360.
        return y + high <= room;
    });
}

void frmMixSingle::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(207));
    Command2.setCaption(LangString(101));
    Command3.setCaption(returnCaption());
    Command4.setCaption(LangString(102));
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    // The words are kept in text order for Check to compare against.
    text_ = mixwords::textWords();
    // A text longer than the rows hold is never launched; should one arrive, it goes back.
    if (text_.size() > kMaxWords) {
        Unload();
        Forms::get(windowOf(ExerciseType::MixGap)).Show();
        return;
    }
    // MixedWords is read only after the draw, from index 1 up.
    mixwords::drawMixedWords();
    // One size serves both rows and both boxes, so words keep their size when they change rows.
    size_ = textSize(text_);
    const rt::Font wordFont = font("Arial", size_, size_ < 14);
    for (auto* row : {&Label1, &Label2})
        for (Label& l : *row)
            l.setFont(wordFont);
    Label3.setFont(wordFont);
    Label4.setFont(wordFont);

    QStringList bank;
    // Entry 0 is skipped, so the bank holds entries 1 to size-1.
    for (int r = 1; r < m.MixedWords.size(); ++r)
        bank << m.MixedWords[r];
    rows_.start(bank);
    layoutRow(Rows::Bank);
    layoutRow(Rows::Answer);
    // Between the answer box and the word box, clear of both.
    textfit::fitRising(Label5, m.MixInstructions, Label5.Top(), Label3.Top() - kTwipsPerPixel,
                       Label4.Top() + Label4.Height() + kTwipsPerPixel);
}

void frmMixSingle::layoutRow(Rows::Row row)
{
    ControlArray<Label>& labels = row == Rows::Answer ? Label1 : Label2;
    const QStringList& words = rows_.words(row);
    const int count = int(words.size());
    // The wrap test and steps match textSize, so the chosen size keeps the answer row inside its
    // box.
    double x = kLeft, y = row == Rows::Answer ? kAnswerTop : kBankTop;
    for (int i = 1; i <= count; ++i) {
        Label& l = labels(i);
        l.setCaption(words[i - 1]);
        if (x + l.Width() >= kMixSingleWrapAt) {
            x = kLeft;
            y += size_ * 28;
        }
        l.Move(x, y);
        l.setVisible(true);
        x += std::nearbyint(l.Width() + size_ * 10);
    }
    // Index 0 never shows a word.
    labels(0).setVisible(false);
    // Labels past the count are hidden and emptied, so words left from before a move do not
    // remain.
    for (int i = count + 1; i <= kMaxWords + 1; ++i) {
        labels(i).setVisible(false);
        labels(i).setCaption(QString());
    }
}

void frmMixSingle::Label1_MouseDown(int index) { Label1(index).Drag(vbBeginDrag); }

void frmMixSingle::Label2_MouseDown(int index) { Label2(index).Drag(vbBeginDrag); }

void frmMixSingle::dropOn(Rows::Row to, int t, Control& source)
{
    auto* word = dynamic_cast<Label*>(&source);
    // Only labels of this form are accepted, and only from the two word arrays.
    if (!word || &word->form() != this)
        return;
    Rows::Row from;
    if (word->Name() == Label1.Name())
        from = Rows::Answer;
    else if (word->Name() == Label2.Name())
        from = Rows::Bank;
    else
        return;
    // When rows_ reports no move, the rows are left as they are.
    if (!rows_.drop(from, word->Index(), to, t))
        return;
    // Both rows are laid out again, since a move between rows changes the words in each.
    layoutRow(Rows::Answer);
    layoutRow(Rows::Bank);
}

void frmMixSingle::Label1_DragDrop(int index, Control& Source) { dropOn(Rows::Answer, index, Source); }

void frmMixSingle::Label2_DragDrop(int index, Control& Source) { dropOn(Rows::Bank, index, Source); }

void frmMixSingle::Label4_DragDrop(Control& Source) { dropOn(Rows::Answer, 0, Source); }

void frmMixSingle::Label3_DragDrop(Control& Source) { dropOn(Rows::Bank, 0, Source); }

void frmMixSingle::Command2_Click()
{
    const int w = int(text_.size());
    const int k = mixwords::rightFromStart(rows_.words(Rows::Answer), text_);
    std::vector<Label*> right;
    // Only the first k answer labels are highlighted, because the count runs from the start of the
    // answer.
    for (int i = 1; i <= k; ++i)
        right.push_back(&Label1(i));
    QString message;
    // There are three messages: none right, all right, or the count k followed by its text.
    if (k == 0)
        message = LangString(208);
    else if (k == w)
        message = LangString(140) + " " + LangString(149);
    else
        message = QString::number(k) + LangString(209);
    // The right words stay highlighted only while the message is shown.
    highlightWhileMessage(right, kRight, message);
}

void frmMixSingle::Command4_Click() { restartScreen(false); }

void frmMixSingle::Command3_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void frmMixSingle::HelpPic_Click() { showHelp(9812, &MediaPlayer1); }

RT_REGISTER_FORM(frmMixSingle)
