/*
 * Runs Jumbled Words for either Text Match or Sound Match. Every position, colour, text id and
 * target window comes from one of two Layout tables chosen by Kind. The constructor places the
 * controls and wires their clicks. Form_Load builds one row of words per module item and refuses a
 * bad item count or a bad row cut. The buttons then check the rows, restart, return to the front
 * page or play a row's clip.
 */
#include "activities/reconstruction/JumbledWordsScreen.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// One window's settings: shape is Shape1's left, top, width and height; buttonTop is the top of
// the first of three stacked buttons; numberBoxes makes the row numbers white clickable boxes.
struct Layout {
    int instructionId;
    double margin;
    double numberLeft;
    bool numberBoxes;
    OleColor background;
    double buttonTop, buttonWidth;
    double shape[4];
    int helpId;
    const char* frontPage;
    const char* matchScreen;
};

const Layout& variant(JumbledWordsScreen::Kind kind)
{
    static const Layout text{164, 800, 120, false, 0xFFC0C0, 6120, 1095, {720, 840, 9975, 6855}, 9869,
                              windowOf(ExerciseType::TextMatch), "frmSoundMatchOut"};
    static const Layout sound{193, 1000, 240, true, 0x80FF80, 6240, 855, {840, 720, 9735, 7095}, 9841,
                               windowOf(ExerciseType::SoundMatch), "frmSepSoundOut"};
    // Any kind other than Text gets the sound table.
    return kind == JumbledWordsScreen::Kind::Text ? text : sound;
}

// Past the end of the item list an empty text is returned instead of an out-of-range read.
QString item(const QVector<rt::Variant>& items, int i) { return i < items.size() ? items[i].toString() : QString(); }

} // namespace

JumbledWordsScreen::JumbledWordsScreen(const char* name, Kind kind)
    : WordRowScreen(name, variant(kind).background), kind_(kind)
{
    const Layout& v = variant(kind);
    Shape1.Move(v.shape[0], v.shape[1], v.shape[2], v.shape[3]);

    Label18.Move(480, 120, 6105, 615);
    Label18.setWordWrap(true);
    Label18.setBackStyle(0);
    Label18.setFont(font("Arial", 11.25, true, true));

    // There are sixteen row numbers, at indices 0..15, each 420 below the one before it from 915.
    // For example, index 3 sits at 915 + 1260 = 2175 and is captioned 4.
    Label17.add(0, 15);
    for (Label& number : Label17) {
        number.Move(v.numberLeft, 915 + 420 * number.Index(), 495, 375);
        number.setCaption(QString::number(number.Index() + 1));
        number.setAlignment(vbCenter);
        number.setFont(font("Arial", 14.25, true));
        number.setForeColor(RGB(0xA8, 0, 0));   // a red that reads on white and on the lilac page
        if (v.numberBoxes) {
            number.setBackColor(vbWhite);
            // Only the sound layout wires number clicks; text row numbers are transparent and do
            // nothing when clicked.
            number.Click = [this](int index) { Label17_Click(index); };
        } else {
            number.setBackStyle(0);
        }
    }

    designRows({&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11,
                &Label12, &Label13, &Label14, &Label15, &Label16},
               v.margin);

    // Check sits at buttonTop, with Restart 600 below it and Return 1200 below it; the help
    // picture sits 600 above Check. For text this gives 6120, 6720, 7320 and a help picture at
    // 5520.
    double top = v.buttonTop;
    for (CommandButton* b : {&Command2, &Command3, &Command1}) {
        b->Move(10680, top, v.buttonWidth, 495);
        top += 600;
    }
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    designHelpPic(HelpPic, 10920, v.buttonTop - 600);
    HelpPic.Click = [this] { HelpPic_Click(); };

    // Text Match shows its player for the whole exercise's clip and waits for Play. Sound Match
    // keeps the player hidden and starts a clip as soon as one is set.
    if (kind == Kind::Text) {
        MediaPlayer1.Move(7440, 120, 4335, 615);
        MediaPlayer1.setAutoStart(false);
    } else {
        MediaPlayer1.Move(8040, 7680, 855, 495);
        MediaPlayer1.setAutoStart(true);
        MediaPlayer1.setVisible(false);
    }
    closeBoxClicks(Command1);
}

void JumbledWordsScreen::Form_Load()
{
    const auto& m = RORozoModule;
    const Layout& v = variant(kind_);
    setCaption(ActivityCaption(132));
    Label18.setCaption(LangString(v.instructionId));
    Command2.setCaption(LangString(101));
    Command3.setCaption(LangString(102));
    Command1.setCaption(returnCaption());
    // Only Text Match has a single clip for the whole exercise; Sound Match plays per-row clips
    // from the number boxes.
    if (kind_ == Kind::Text)
        setUpClip(MediaPlayer1, m.TextMatchSoundPath);

    // More items than rows cannot be shown: the load is refused like any other.
    const int n = m.ItemCount.toInt();
    if (n < 1 || n > kMaxMatchItems) {
        refuse();
        return;
    }
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << (kind_ == Kind::Text ? item(m.FixedItems, i) + QLatin1Char(' ') + item(m.JumbledItems, i)
                                      : item(m.JumbledItems, i));
    // Numbers for rows past n are hidden; with n = 10, Label17(10) to Label17(15) disappear.
    for (int i = n; i < kMaxMatchItems; ++i)
        Label17(i).setVisible(false);

    // A row cut into too many or too few words gets its own message, and then the same refusal as
    // a bad item count. Only Ok reaches Show.
    switch (loadRows(texts, true)) {
    case WordRows::Cut::TooMany:
        MsgBox(LangString(152), vbOKOnly, LangString(153));
        refuse();
        return;
    case WordRows::Cut::TooFew:
        MsgBox(LangString(155), vbOKOnly, LangString(154));
        refuse();
        return;
    case WordRows::Cut::Ok:
        break;
    }
    Show();
}

void JumbledWordsScreen::refuse()
{
    const Layout& v = variant(kind_);
    // The window unloads itself first. For Sound Match, the match screen is unloaded only if it
    // exists. The front page is shown last in every case.
    Unload();
    if (kind_ == Kind::Sound && Forms::exists(v.matchScreen))
        Forms::get(v.matchScreen).Unload();
    Forms::get(v.frontPage).Show();
}

void JumbledWordsScreen::Command2_Click()
{
    const int n = rowCount();
    const int k = checkRows();
    const QString outOf = LangString(117);
    // All rows right gives a single message. For Text, the message is "k of n." with title 150
    // when none are right and 141 otherwise. For Sound, a labelled "= k of n." is shown, and the
    // zero case's text has no closing period.
    if (k == n) {
        MsgBox(LangString(140) + QLatin1Char(' ') + LangString(149), vbOKOnly, LangString(144));
    } else if (kind_ == Kind::Text) {
        MsgBox(QStringLiteral("%1 %2 %3.").arg(k).arg(outOf).arg(n), vbOKOnly, LangString(k == 0 ? 150 : 141));
    } else if (k > 0) {
        MsgBox(QStringLiteral("%1 = %2 %3 %4.").arg(LangString(118)).arg(k).arg(outOf).arg(n), vbOKOnly,
               LangString(141));
    } else {
        MsgBox(QStringLiteral("%1 = 0 %2 %3").arg(LangString(118), outOf).arg(n), vbOKOnly, LangString(150));
    }
}

void JumbledWordsScreen::Command3_Click() { restartScreen(false); }

void JumbledWordsScreen::Command1_Click()
{
    const Layout& v = variant(kind_);
    // Return also passes the player and the match screen, so leaving can stop the clip and close
    // that screen as well.
    returnToFront(v.frontPage, &MediaPlayer1, v.matchScreen);
}

void JumbledWordsScreen::HelpPic_Click() { showHelp(variant(kind_).helpId, &MediaPlayer1); }

// This is reached only from the sound layout's number boxes. The clicked number alone turns
// yellow, and the clip at the same index plays, so index 0 is row 1's clip.
void JumbledWordsScreen::Label17_Click(int index)
{
    for (Label& number : Label17)
        number.setBackColor(vbWhite);
    Label17(index).setBackColor(vbYellow);
    playClip(MediaPlayer1, RORozoModule.SoundPaths[index]);
}
