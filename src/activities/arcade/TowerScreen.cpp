/*
 * The tower quiz screen, built on the rules in TowerQuiz. design lays out the sky, clouds, sun,
 * hills, crane, storeys and the four alternative boxes; Form_Load reads answers or text pieces
 * from the shared module state into quiz_, and hands back to the launcher any content the quiz
 * refuses. A click on an alternative goes through quiz_.answer, and Command3_Click turns the
 * stored outcome_ into an animation. A right answer runs Timer6, which lowers the storey, then
 * Timer8, which raises the cable and moves to the next question through Command2_Click; a wrong
 * answer runs Timer7, then Timer2, Timer3 or Timer4 to pull storeys down, then Timer5 to set the
 * sun. After the last storey, Timer1 runs the celebration.
 */
#include "activities/arcade/TowerScreen.h"

#include "activities/arcade/TowerPictures.h"
#include "runtime/ContrastRatio.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>

using namespace rt;
using Media = TowerLayout::Media;
using Outcome = TowerQuiz::Outcome;

namespace {

// The form's background; Timer5 repaints it while the sun sets.
constexpr OleColor kSky = 0xFFFF00;
constexpr OleColor kBoxGrey = 0x767676;
constexpr OleColor kFrameOrange = 0x0080FF;
// A right answer's box and a wrong one's: the white words read on both.
constexpr OleColor kGreen = 0x008A00;
// Painted on the chosen box by Timer7 once the dropped storey lands.
constexpr OleColor kRed = 0x0000ED;
// The colour of every crane strut.
constexpr OleColor kCrane = 0xFFC0C0;
// "Question n" over the sky: navy by day, white once the sky has darkened under it.
constexpr OleColor kHeadingNavy = 0x800000;
// The top of the hanging storey and the end of the cable at rest; Timer8 raises the cable back to
// it.
constexpr double kHookTop = 600;

// The lefts and tops of the four alternatives (A, B, C, D) of the text windows.
constexpr double kTextLeft[] = {960, 5640, 960, 5640};
// Picture alternatives sit in one row; their boxes start 120 twips to the left of these.
constexpr double kPictureLeft[] = {480, 2880, 5280, 7680};

// A storey's windows; the ground floor has its door in the middle.
QString storeyCaption(int storey)
{
    // U+25A0, a filled square, drawn as one window.
    const QString window(QChar(0x25A0));
    // The ground floor gets two windows, the door and two windows; every other storey gets seven
    // windows.
    return storey == 0 ? window.repeated(2) + "IIHHII" + window.repeated(2) : window.repeated(7);
}

// QVector::value returns a default Variant past the end, so a missing item reads as an empty
// string.
QString itemText(const QVector<Variant>& items, int i) { return items.value(i).toString(); }

// Fill style 0 with border style 0; a caller that wants a border, such as the grey boxes, sets
// border style 1 afterwards.
void solid(Shape& shape, int kind, OleColor fill)
{
    shape.setShape(kind);
    shape.setFillStyle(0);
    shape.setFillColor(fill);
    shape.setBorderStyle(0);
}

} // namespace

// kSky becomes the form's first back colour.
TowerScreen::TowerScreen(const char* name, const TowerLayout& layout) : ActivityScreen(name, kSky), layout_(layout) {}

// When a layout supplies both kinds, the picture array wins.
Control& TowerScreen::alternative(int slot)
{
    if (parts_.pictures)
        return (*parts_.pictures)(slot);
    return (*parts_.texts)(slot);
}

// ---- Design -------------------------------------------------------------------------------------

void TowerScreen::design(const Parts& parts)
{
    // Kept for the events and timers, which reach the optional controls through parts_.
    parts_ = parts;

    // Clouds: four of five puffs each.
    const QPointF clouds[] = {{2500, 1350}, {4700, 1650}, {6900, 1300}, {8800, 1750}};
    // Each puff is offset from its cloud's centre. Puff 0 of cloud 1 spans 4200..4800 across and
    // 1710..2130 down. Shape5 index c * 5 + k runs 0..19.
    const QRectF puffs[] = {{-500, 60, 600, 420}, {-200, -140, 660, 540}, {200, -80, 600, 480},
                            {450, 80, 540, 380}, {-50, 120, 700, 380}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 5; ++k) {
            Shape& puff = Shape5.add(c * 5 + k);
            solid(puff, Shape::Oval, vbWhite);
            const QRectF r = puffs[k];
            puff.Move(clouds[c].x() + r.x(), clouds[c].y() + r.y(), r.width(), r.height());
        }
    // The sun disc; Image5, its face, sits 240 twips to the right of the disc's left, and Timer6
    // keeps it there.
    solid(Shape13, Shape::Circle, 0x00FFFF);
    Shape13.Move(120, 120, 1215, 1095);
    Image5.Move(360, 120, 735, 1095);
    Image5.setStretch(true);
    Image5.setPicture(towerpictures::sunFace());

    // Hills and a tree behind the question area, then the ground.
    const struct {
        int kind;
        double l, t, w, h;
        OleColor colour;
    } scenery[] = {
        {Shape::Oval, -1500, 6500, 7600, 2400, 0x30B040}, {Shape::Oval, 3900, 6800, 8200, 2000, 0x40C860},
        {Shape::Rectangle, 250, 6950, 120, 700, 0x204080}, {Shape::Oval, 40, 6250, 540, 800, 0x008000},
        {Shape::Rectangle, 9360, 6700, 300, 900, 0x5070A0}, {Shape::Rectangle, 9420, 6820, 60, 90, 0xFFFFC0},
    };
    // The scenery goes into Shape7 at indexes 0..5 in table order.
    for (int i = 0; i < int(std::size(scenery)); ++i) {
        Shape& s = Shape7.add(i);
        solid(s, scenery[i].kind, scenery[i].colour);
        s.Move(scenery[i].l, scenery[i].t, scenery[i].w, scenery[i].h);
    }
    // The ground strip, whose top (7560) is where the mast and the tower stand.
    solid(Shape6, Shape::Rectangle, 0x004080);
    Shape6.Move(0, 7560, 11880, 645);
    Shape6.ZOrder(0);   // over the hills; what is added from here on lies over it

    // The crane: a lattice mast at the right edge and a jib over the tower.
    int line = 0;
    auto strut = [&](double x1, double y1, double x2, double y2) {
        rt::Line& l = Line1.add(line++);
        l.setPoints(x1, y1, x2, y2);
        l.setBorderColor(kCrane);
        l.setBorderWidth(2);
    };
    // Two mast uprights from the jib down to the ground.
    strut(11690, 300, 11690, 7560);
    strut(11830, 300, 11830, 7560);
    // One diagonal every 300 twips between the uprights: 25 of them, for y = 300..7500.
    for (double y = 300; y < 7560; y += 300)
        strut(11690, y, 11830, y + 300);
    // The jib's two chords at heights 300 and 480, from 8640 out to the mast.
    strut(8640, 300, 11830, 300);
    strut(8640, 480, 11830, 480);
    // A zigzag between the chords every 240 twips: 13 struts, for x = 8640..11520.
    for (double x = 8640; x < 11690; x += 240)
        strut(x, 480, x + 240, 300);
    // The peak over the mast, with a tie back to the jib's far end.
    strut(11690, 300, 11760, 60);
    strut(11830, 300, 11760, 60);
    strut(11760, 60, 8640, 300);

    // The tower's frame; fitFrame stretches it from a storey's top down to 7500.
    solid(Shape10, Shape::Rectangle, 0x404040);
    Shape10.Move(9960, 7560, 1575, 135);
    // Labels 0..14 are the placed storeys, 480 twips apart: storey 0 at top 7440, storey 14 at
    // 720. Label 15 starts at the hook in its own colours and is the only one visible at first.
    // Its caption is storey 14's until Form_Load sets it.
    for (int i = 0; i <= 15; ++i) {
        Label& storey = Label3.add(i);
        storey.Move(9840, i == 15 ? kHookTop : TowerQuiz::storeyTop(i), 1815, 375);
        storey.setBackColor(i == 15 ? 0xFFC0C0 : vbWhite);
        storey.setForeColor(i == 15 ? 0x800000 : 0x404040);
        storey.setFont(font("Arial", 11, true));
        storey.setAlignment(vbCenter);
        storey.setCaption(storeyCaption(std::min(i, 14)));
        storey.setVisible(i == 15);
    }
    // The cable hangs from the lower jib chord to the hook; Timer6 and Timer7 move its lower end
    // with the storey.
    Line5.setPoints(10740, 480, 10740, kHookTop);
    Line5.setBorderColor(0x404040);
    Line5.setBorderWidth(2);

    // The question area.
    const bool pictures = parts.pictures != nullptr;
    // Text pieces get taller boxes (1215 rather than 1095), raised 240 instead of 120.
    const bool byLength = pieces();
    // With words, slot 1's box is left 5280, top 5160, 4500 by 1095. Its frame reaches 90 twips
    // further on every side: 5190, 5070, 4680 by 1275.
    for (int s = 0; s < TowerQuiz::kSlots; ++s) {
        double left, top, width, height;
        if (pictures) {
            left = kPictureLeft[s] - 120;
            top = 5160;
            width = 1935;
            height = 2340;
        } else {
            left = kTextLeft[s] - 360;
            top = (s < 2 ? 5280 : 6720) - (byLength ? 240 : 120);
            width = 4500;
            height = byLength ? 1215 : 1095;
        }
        // The orange frame marks the clicked alternative. Alternative_Click ignores clicks while
        // any frame shows.
        Shape& frame = Shape2.add(s);
        solid(frame, Shape::Rectangle, kFrameOrange);
        frame.Move(left - 90, top - 90, width + 180, height + 180);
        frame.setVisible(false);
        Shape& box = Shape1.add(s);
        solid(box, Shape::Rectangle, kBoxGrey);
        box.setBorderStyle(1);
        box.setBorderColor(vbWhite);
        box.setBorderWidth(3);
        box.Move(left, top, width, height);

        // The letter labels A..D; with pictures they go under the picture, with text before it
        // with a colon.
        Label& letter = Label4.add(s);
        letter.setBackStyle(0);
        letter.setForeColor(vbWhite);
        letter.setFont(font("Arial", 12, true));
        if (pictures) {
            letter.Move(kPictureLeft[s], 7020, 1695, 375);
            letter.setAlignment(vbCenter);
            letter.setCaption(QString(QChar('A' + s)));
        } else {
            letter.Move(left + 60, top + height / 2 - 190, 360, 375);
            letter.setCaption(QString(QChar('A' + s)) + ":");
        }
    }
    // Each text label sits 120 twips inside its box at the top and the bottom: with words, box top
    // 5160 and height 1095, label top 5280 and height 855.
    if (parts.texts)
        for (int s = 0; s < TowerQuiz::kSlots; ++s) {
            Label& alt = parts.texts->add(s);
            alt.Move(kTextLeft[s], byLength ? (s < 2 ? 5160 : 6600) : (s < 2 ? 5280 : 6720), 3825, byLength ? 975 : 855);
            alt.setBackStyle(0);
            alt.setForeColor(vbWhite);
            alt.setAlignment(vbCenter);
            alt.setWordWrap(true);
            alt.setFont(font("Arial", 16, true));
            // Text and picture alternatives both pass their index to the same handler.
            alt.Click = [this](int index) { Alternative_Click(index); };
        }
    if (parts.pictures)
        for (int s = 0; s < TowerQuiz::kSlots; ++s) {
            Image& alt = parts.pictures->add(s);
            // A square picture 120 twips inside a 1935 by 2340 box, with its letter below it at
            // 7020.
            alt.Move(kPictureLeft[s], 5280, 1695, 1695);
            alt.setStretch(true);
            alt.Click = [this](int index) { Alternative_Click(index); };
        }

    // The four play-safe faces at x = 5400, 6060, 6720 and 7380. Each has a hidden cross stacked
    // on it in Image2 at the same index.
    const QPixmap face = ProgramIcon().pixmap(64, 64);
    for (int i = 0; i < TowerQuiz::kFaces; ++i) {
        Image& f = Image1.add(i);
        f.Move(5400 + 660 * i, 300, 495, 495);
        f.setStretch(true);
        f.setPicture(face);
        f.Click = [this](int index) { Image1_Click(index); };
        Image& x = Image2.add(i);
        x.Move(5400 + 660 * i, 300, 495, 495);
        x.setStretch(true);
        x.setPicture(towerpictures::cross());
        x.setVisible(false);
    }
    // The "Question n" heading; Timer5 may change its colour.
    Label5.Move(1560, 330, 3300, 495);
    Label5.setBackStyle(0);
    Label5.setForeColor(kHeadingNavy);
    Label5.setFont(font("Arial", 18, true));

    // Each optional part is designed only when the layout supplies it.
    if (Label* prompt = parts.prompt) {
        prompt->Move(480, 2400, 8895, 1575);
        prompt->setBackColor(0x800000);
        prompt->setForeColor(vbWhite);
        prompt->setAlignment(vbCenter);
        prompt->setWordWrap(true);
        prompt->setFont(font("Arial", 20, true));
    }
    if (Image* picture = parts.promptPicture) {
        picture->Move(3720, 2280, 2415, 2175);
        picture->setStretch(true);
        picture->setBorderStyle(1);
    }
    if (CommandButton* play = parts.play) {
        play->Move(3960, 2880, 1815, 615);
        play->setFont(font("Arial", 14, true));
        play->Click = [this] { Command5_Click(); };
    }
    if (MediaPlayer* player = parts.player) {
        player->setVisible(false);
        player->setAutoStart(true);
    }
    if (Image* rubble = parts.rubble) {
        rubble->Move(9720, 7320, 2175, 495);
        rubble->setStretch(true);
        rubble->setPicture(towerpictures::rubble());
        rubble->setVisible(false);
        rubble->ZOrder(0);   // over the scene drawn since the window was made
    }
    if (TextBox* text = parts.text) {
        text->setMultiLine(true);
        text->setScrollBars(2);
        text->setLocked(true);
        text->setBackColor(kBoxGrey);
        text->setForeColor(vbWhite);
        text->Move(480, 2160, 8895, 1335);
    }

    // The help picture and the two bottom buttons are on every layout.
    designHelpPic(HelpPic, 8400, 360);
    HelpPic.Click = [this] { HelpPic_Click(); };
    Command1.Move(480, 7740, 1215, 375);
    Command1.Click = [this] { Command1_Click(); };
    Command4.Move(1860, 7740, 1215, 375);
    Command4.Click = [this] { Command4_Click(); };
    closeBoxClicks(Command4);

    // Intervals in milliseconds. Every timer starts off, and an event or another timer turns it
    // on.
    const struct {
        rt::Timer* timer;
        int interval;
        void (TowerScreen::*tick)();
    } timers[] = {
        {&Timer1, 75, &TowerScreen::Timer1_Timer},  {&Timer2, 150, &TowerScreen::Timer2_Timer},
        {&Timer3, 250, &TowerScreen::Timer3_Timer}, {&Timer4, 250, &TowerScreen::Timer4_Timer},
        {&Timer5, 500, &TowerScreen::Timer5_Timer}, {&Timer6, 50, &TowerScreen::Timer6_Timer},
        {&Timer7, 50, &TowerScreen::Timer7_Timer},  {&Timer8, 50, &TowerScreen::Timer8_Timer},
    };
    // Each timer event calls its member function on this screen.
    for (const auto& t : timers) {
        t.timer->setInterval(t.interval);
        t.timer->setEnabled(false);
        t.timer->TimerEvent = [this, tick = t.tick] { (this->*tick)(); };
    }
}

// ---- Load ---------------------------------------------------------------------------------------

// The answers of the items; empty answers become " " in the shared state for good.
QStringList TowerScreen::loadAnswers()
{
    // RORozoModule is shared state, and this function writes into it.
    auto& m = RORozoModule;
    QStringList answers;
    // A picture-and-sound game asks for picture paths, so the paths are the answers.
    if (layout_.media == Media::PicSound) {
        const int n = PicSoundItemCount();
        for (int i = 0; i < n; ++i) {
            // The blank is written back into the shared path list, not only into the copy handed
            // to the quiz.
            if (m.PSPicturePaths[i].isEmpty())
                m.PSPicturePaths[i] = " ";
            answers << m.PSPicturePaths[i];
        }
        return answers;
    }
    const int n = m.itemCount();
    // The list is padded with default Variants so that indexes 0..n-1 exist before they are read
    // and written.
    if (m.JumbledItems.size() < n)
        m.JumbledItems.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        if (itemText(m.JumbledItems, i).isEmpty())
            m.JumbledItems[i] = QStringLiteral(" ");
        answers << itemText(m.JumbledItems, i);
    }
    return answers;
}

void TowerScreen::Form_Load()
{
    auto& m = RORozoModule;
    // Every face gets the same tooltip.
    for (Image& face : Image1)
        face.setToolTipText(LangString(282));
    // Seeds the random numbers before anything is drawn.
    Randomize();

    TowerQuiz::Start start;
    if (pieces()) {
        QStringList words;
        // Words are read from index 1 up to WordCount, and no further than the list goes; index 0
        // is not read.
        for (int i = 1; i <= m.WordCount && i < m.TextWords.size(); ++i)
            words << m.TextWords[i];
        pieces_ = TowerQuiz::cutText(words);
        // TextLength keeps adding up across games, saturating in addLength, until Command4_Click
        // sets it back to 0.
        for (const QString& piece : pieces_)
            m.TextLength = TowerQuiz::addLength(m.TextLength, int(piece.size()));
        // Seeds again just before the quiz draws alternatives and order.
        Randomize();
        start = quiz_.startPieces(pieces_);
    } else {
        const QStringList answers = loadAnswers();
        Randomize();
        start = quiz_.startItems(answers);
    }
    // Either start refusal means the screen is unloaded and the launcher's form shown; nothing
    // below runs.
    if (start != TowerQuiz::Start::Ready) {
        refuse();
        return;
    }

    // The text box starts with piece 0. Question q asks piece q + 1, so each piece is appended
    // once it has been answered.
    showQuestion();
    if (TextBox* text = parts_.text) {
        text->setFont(font("Arial", TowerQuiz::textSize(m.WordCount), true));
        text->setText(pieces_[0]);
    }
    showPrompt();

    // The heading string with the question number 1 after it.
    Label5.setCaption(LangString(173) + "1");
    hook().setCaption(storeyCaption(0));
    for (Shape& frame : Shape2)
        frame.setVisible(false);
    Command4.setCaption(returnCaption());
    Command1.setCaption(LangString(102));
    if (parts_.play)
        parts_.play->setCaption(LangString(191));
    setCaption(windowCaption());

    // A picture-and-sound game hides that output form if it is loaded, then shows itself.
    if (layout_.media == Media::PicSound) {
        if (Forms::exists("frmPicSoundOut") && Forms::get("frmPicSoundOut").loaded())
            Forms::get("frmPicSoundOut").Hide();
        Show();
    }
    // The editor only loads the text game: it shows itself.
    if (pieces())
        Show();
}

// Only the Create program with a named exercise file gets the long caption: unit, banner and file
// name.
QString TowerScreen::windowCaption() const
{
    const auto& m = RORozoModule;
    if (pieces() && App::program() == App::Program::Create && !m.ExerciseFileName.isEmpty())
        return LangString(249) + " - Unit " + QString::number(m.DemoUnit) + " - " + m.CaptionBanner + " - " +
               m.ExerciseFileName;
    return ActivityCaption(249);
}

// ---- Refusal ------------------------------------------------------------------------------------

// Content the game cannot ask: back where the launcher expects it, and the load ends.
void TowerScreen::refuse()
{
    // The launch code chooses where control goes back. Non-numeric text converts to 0, so it takes
    // the default branches.
    const int code = RORozoModule.LaunchCode.toInt();
    auto show = [](const char* name) { Forms::get(QString::fromLatin1(name)).Show(); };
    auto close = [](const char* name) {
        if (name && Forms::exists(QString::fromLatin1(name)))
            Forms::get(QString::fromLatin1(name)).Unload();
    };
    // Pieces and picture-and-sound games unload at once and return, without the Hide below.
    switch (layout_.media) {
    case Media::Pieces:
        Unload();
        show(layout_.frontPage);
        return;
    case Media::PicSound:
        // Launch code 2 stops the clip and unloads without showing the front page.
        if (code == 2) {
            parts_.player->Stop();
            Unload();
        } else {
            Unload();
            show(layout_.frontPage);
        }
        return;
    default:
        break;
    }
    // Hidden first, so the editor or front page comes up before the unload.
    Hide();
    // Code 122 with an editor configured writes the exercise back into that editor instead of
    // going to the front page.
    if (code == 122 && layout_.editor) {
        writeBackToEditor();
    } else if (layout_.media == Media::Sound) {
        close(layout_.matchScreen);
        show(layout_.frontPage);
    } else {
        show(layout_.frontPage);
        if (layout_.media == Media::Picture)
            close(layout_.matchScreen);
    }
    Unload();
}

// The editor that launched the game shows the exercise again from the shared state, by its
// controls' names.
void TowerScreen::writeBackToEditor()
{
    const auto& m = RORozoModule;
    // The editor is loaded before its controls are looked up by name.
    Form& editor = Forms::get(QString::fromLatin1(layout_.editor));
    editor.Load();
    const int n = m.itemCount();
    // A control the editor lacks is skipped. Index -1 looks up a control that is not in an array.
    auto setText = [&](const char* box, int index, const QString& text) {
        if (TextBox* t = editor.find<TextBox>(box, index))
            t->setText(text);
    };
    // Each item's fields go back into the editor's controls for its medium.
    for (int i = 0; i < n; ++i) {
        switch (layout_.media) {
        case Media::Text:
            setText("Text1", i, itemText(m.FixedItems, i));
            setText("Text2", i, itemText(m.JumbledItems, i));
            break;
        case Media::Picture:
            if (Image* image = editor.find<Image>("Image1", i))
                showPicture(*image, m.PicturePaths[i].toString());
            setText("Text1", i, itemText(m.JumbledItems, i));
            break;
        default:
            if (Label* name = editor.find<Label>("Label2", i))
                name->setCaption(m.SoundNames[i]);
            setText("Text1", i, itemText(m.JumbledItems, i));
            if (CommandButton* edit = editor.find<CommandButton>("Command1", i))
                edit->setTag("used");
            break;
        }
    }
    // Instructions land in Text3 for text and in Text2 otherwise; only the sound editor also gets
    // the check box.
    switch (layout_.media) {
    case Media::Text:
        setText("Text3", -1, m.MatchInstructions.toString());
        break;
    case Media::Picture:
        setText("Text2", -1, m.MatchInstructions.toString());
        break;
    default:
        if (CheckBox* check = editor.find<CheckBox>("Check1"))
            check->setValue(m.JumbledWordsAvailable);
        setText("Text2", -1, m.MatchInstructions.toString());
        break;
    }
    editor.Show();
}

// ---- Questions ----------------------------------------------------------------------------------

void TowerScreen::showQuestion()
{
    // The four alternatives of the asked item, in slot order A..D.
    const QStringList alts = quiz_.alternatives();
    for (int s = 0; s < TowerQuiz::kSlots; ++s) {
        if (parts_.pictures) {
            showPicture((*parts_.pictures)(s), alts[s]);
        } else {
            Label& label = (*parts_.texts)(s);
            if (pieces()) {
                // From the size its length gives, smaller while it does not show whole.
                textfit::fitInBox(label, alts[s], TowerQuiz::pieceSize(alts[s]));
            } else {
                fitAlternative(label, alts[s]);
            }
        }
    }
}

void TowerScreen::showPrompt()
{
    const auto& m = RORozoModule;
    // The prompt shows the asked item's fixed text, or its picture.
    const int item = quiz_.askedItem();
    if (parts_.prompt)
        textfit::fitInBox(*parts_.prompt, itemText(m.FixedItems, item) + "\r", 20);
    if (parts_.promptPicture)
        showPicture(*parts_.promptPicture, m.PicturePaths[item].toString());
}

// From 20 points on one line; a longer text from 18 points down takes the largest size at which
// it shows whole in its box, broken at blanks.
void TowerScreen::fitAlternative(Label& label, const QString& text)
{
    // The design size of a text alternative's label when the game is not cut into pieces.
    constexpr double kWidth = 3825, kHeight = 855;
    // Kept so that the Move after the font change only restores the size.
    const double left = label.Left(), top = label.Top();
    const double size = textfit::twoStageSize(text, {.oneLine = 3650,
                                                     .nearLimit = 3800,
                                                     .wordLimit = 3700,
                                                     .wrapWidth = 0,
                                                     .heightLimit = 0,
                                                     .boxWidth = kWidth,
                                                     .boxHeight = kHeight});
    label.setFont(font("Arial", size, true));
    // With auto-size off, the label keeps the box's size and wraps inside it.
    label.setAutoSize(false);
    label.Move(left, top, kWidth, kHeight);
    // A text too long even at the smallest size is cut, whole as its tooltip.
    textfit::fitInBox(label, text);
}

void TowerScreen::setFacesEnabled(bool enabled)
{
    for (Image& face : Image1)
        face.setEnabled(enabled);
}

// ---- Answering ----------------------------------------------------------------------------------

void TowerScreen::Alternative_Click(int index)
{
    // A visible frame means the last click is still being handled: the storey is moving, or the
    // answer is being confirmed.
    for (Shape& frame : Shape2)
        if (frame.Visible())
            return;
    // Stored for Command3_Click, which clears it after acting on it.
    outcome_ = quiz_.answer(index);
    if (outcome_ == Outcome::Ignored)
        return;
    // Only the clicked slot's frame shows.
    for (int s = 0; s < TowerQuiz::kSlots; ++s)
        Shape2(s).setVisible(s == index);
    // The confirm step runs at once, within the same click.
    Command3_Click();
    // Puts back the pointer that Image1_Click set while play safe was armed.
    setMousePointer(vbDefault);
}

// The confirm step: a right answer places the storey, a forgiven one takes the alternative
// away, any other drops the storey.
void TowerScreen::Command3_Click()
{
    // Does nothing without a selected slot or an outcome waiting.
    const int slot = quiz_.selectedSlot();
    if (slot < 0 || outcome_ == Outcome::Ignored)
        return;
    // Remembers the box's grey so Command2_Click can restore it after Timer6 paints the box green.
    savedSlot_ = slot;
    savedFill_ = Shape1(slot).FillColor();
    switch (outcome_) {
    case Outcome::Right:
        // No face can be armed while the storey moves; Command2_Click turns them back on.
        setFacesEnabled(false);
        Timer6.setEnabled(true);
        break;
    case Outcome::Forgiven:
        // The taken-away slot hides box, frame, alternative and letter; Command2_Click shows them
        // all again.
        Shape1(slot).setVisible(false);
        Shape2(slot).setVisible(false);
        alternative(slot).setVisible(false);
        Label4(slot).setVisible(false);
        break;
    case Outcome::Wrong:
        setFacesEnabled(false);
        Timer7.setEnabled(true);
        break;
    case Outcome::Ignored:
        break;
    }
    // A second call without a new answer does nothing.
    outcome_ = Outcome::Ignored;
}

void TowerScreen::Image1_Click(int index)
{
    // The quiz refuses a crossed face, a second armed face, or any click outside asking.
    if (!quiz_.playSafe(index))
        return;
    // The cross marks the face as used for the rest of the game.
    Image2(index).setVisible(true);
    // The custom pointer shows play safe is armed until the next answer.
    setMouseIcon(LoadResPointer());
    setMousePointer(vbCustom);
}

// The next question, after a placed storey.
void TowerScreen::Command2_Click()
{
    // Acts only once a storey has been placed, and never after the last question.
    if (quiz_.lastQuestion() || quiz_.phase() != TowerQuiz::Phase::Placing)
        return;
    quiz_.nextQuestion();
    const int q = quiz_.question();
    // The heading shows the question as q + 1.
    Label5.setCaption(LangString(173) + QString::number(q + 1));
    // A fresh storey hangs at the hook, with the windows of storey q.
    hook().setTop(kHookTop);
    hook().setCaption(storeyCaption(q));
    hook().setVisible(true);
    for (int s = 0; s < TowerQuiz::kSlots; ++s) {
        alternative(s).setVisible(true);
        Label4(s).setVisible(true);
        Shape1(s).setVisible(true);
        Shape2(s).setVisible(false);
    }
    setFacesEnabled(true);
    showQuestion();
    // In the text game the answered piece goes onto the text; otherwise the new prompt shows.
    if (pieces())
        appendPiece(q);
    else
        showPrompt();
    // The box that Timer6 painted green gets its remembered fill back.
    if (savedSlot_ >= 0)
        Shape1(savedSlot_).setFillColor(savedFill_);
}

// The piece just answered goes onto the end of the text, which scrolls to it.
void TowerScreen::appendPiece(int piece)
{
    // Only reached in the text game, where parts_.text exists.
    TextBox& text = *parts_.text;
    text.setText(text.Text() + pieces_[piece]);
    // The caret goes to the end, which scrolls the box to the new piece.
    text.setSelStart(int(text.Text().size()));
}

void TowerScreen::Command5_Click()
{
    const auto& m = RORozoModule;
    MediaPlayer& player = *parts_.player;
    player.Stop();
    // After a wrong answer, the failed question's clip plays, not the asked one's.
    const int item = quiz_.playedItem();
    // Picture-and-sound games take their clips from their own path list.
    playClip(player, layout_.media == Media::PicSound ? m.PSSoundPaths[item] : m.SoundPaths[item]);
}

// ---- Buttons ------------------------------------------------------------------------------------

void TowerScreen::Command1_Click()
{
    // Puts back the pointer play safe may have left before restarting.
    setMousePointer(vbDefault);
    restartScreen(false);
}

void TowerScreen::Command4_Click()
{
    // Resets the running character count that Form_Load adds to.
    if (pieces())
        RORozoModule.TextLength = 0;
    if (layout_.media == Media::PicSound) {
        parts_.player->Stop();
        Hide();
    }
    returnToFront(layout_.frontPage, parts_.player, layout_.matchScreen);
}

void TowerScreen::HelpPic_Click() { showHelp(layout_.helpId, parts_.player); }

// ---- The scene ----------------------------------------------------------------------------------

void TowerScreen::fitFrame(int storey)
{
    // The frame reaches from storey's top to 7500: 60 twips tall at storey 0, 6780 at storey 14.
    const double top = TowerQuiz::storeyTop(storey);
    Shape10.Move(Shape10.Left(), top, Shape10.Width(), 7500 - top);
}

// Lowering the storey onto the tower.
void TowerScreen::Timer6_Timer()
{
    // At question 0 the step is int((7440 - 600) / 25) = 273. The storey reaches 7425 after 25
    // ticks and passes 7440 on the 26th, so it lands.
    const int q = quiz_.question();
    Label& storey = hook();
    storey.setTop(storey.Top() + TowerQuiz::craneStep(q));
    Line5.setY2(storey.Top());
    if (storey.Top() <= TowerQuiz::storeyTop(q))
        return;
    // The moving storey hides and the fixed label q shows at its exact top, so the overshoot never
    // shows.
    storey.setVisible(false);
    Label3(q).setVisible(true);
    fitFrame(q);
    Timer6.setEnabled(false);
    const int slot = quiz_.selectedSlot();
    // The chosen box turns green and its frame goes, which lets Alternative_Click take clicks
    // again.
    Shape1(slot).setFillColor(kGreen);
    Shape2(slot).setVisible(false);
    // The sun's face moves back beside the disc, with a random height from 855.
    Image5.Move(Shape13.Left() + 240, Image5.Top(), Image5.Width(), 855 + RandomBelow(360));
    Image5.setVisible(true);
    // The alternatives stay enabled and take no answer (the rules ignore them) until the next
    // question: a disabled label would paint its text in the grey of its box.
    if (quiz_.lastQuestion()) {
        // Nothing follows the last question, so the last piece is appended here and the
        // celebration starts.
        if (pieces())
            appendPiece(TowerQuiz::kPieces - 1);
        Timer1.setEnabled(true);
    }
    // The cable always goes back up, whether or not this was the last question.
    Timer8.setEnabled(true);
}

// Raising the empty cable, then the next question.
void TowerScreen::Timer8_Timer()
{
    // The cable rises by the storey's own step each tick until it reaches the hook.
    if (Line5.Y2() > kHookTop) {
        Line5.setY2(Line5.Y2() - TowerQuiz::craneStep(quiz_.question()));
        return;
    }
    // Pinned to the hook, since the last step may go past it.
    Line5.setY2(kHookTop);
    Timer8.setEnabled(false);
    if (!quiz_.lastQuestion()) {
        // direction_ is read only by Timer1, and this makes its bounce start upwards.
        direction_ = "up";
        Command2_Click();
    }
}

// Dropping the storey after a wrong answer: it breaks loose halfway down.
void TowerScreen::Timer7_Timer()
{
    // At question 0, the storey rides the cable for 12 steps of 273, to 3876. Past half of 7440,
    // it falls 600 per tick and the cable stays, landing past 7440 after 6 more ticks.
    const int q = quiz_.question();
    const double bottom = TowerQuiz::storeyTop(q);
    Label& storey = hook();
    if (storey.Top() < bottom / 2) {
        storey.setTop(storey.Top() + TowerQuiz::craneStep(q));
        Line5.setY2(storey.Top());
    } else {
        storey.setTop(storey.Top() + 600);
    }
    if (storey.Top() <= bottom)
        return;
    // The dropped storey shows in place before the collapse begins.
    storey.setVisible(false);
    Label3(q).setVisible(true);
    fitFrame(q);
    Timer7.setEnabled(false);
    const int slot = quiz_.selectedSlot();
    Shape2(slot).setVisible(false);
    Shape1(slot).setFillColor(kRed);
    Image5.setVisible(false);
    // level_ starts at the fallen storey, and the collapse counts it down.
    level_ = q;
    // Below question 5 everything falls; below 10, five storeys stand; from 10 on, ten stand.
    switch (TowerQuiz::standingAfterFall(q)) {
    case 0:
        Timer2.setEnabled(true);
        break;
    case 5:
        Timer3.setEnabled(true);
        break;
    default:
        Timer4.setEnabled(true);
        break;
    }
}

void TowerScreen::Timer2_Timer()
{
    // Hides storeys q down to 0, including 0, before the rubble shows.
    Label3(level_).setVisible(false);
    if (level_ <= 0) {
        Timer2.setEnabled(false);
        if (parts_.rubble)
            parts_.rubble->setVisible(true);
        Timer5.setEnabled(true);
        return;
    }
    --level_;
    fitFrame(level_);
}

void TowerScreen::Timer3_Timer()
{
    // Stops with storeys 0..4 standing; it removes q down to 5.
    if (level_ < 5) {
        Timer3.setEnabled(false);
        Timer5.setEnabled(true);
        return;
    }
    Label3(level_).setVisible(false);
    --level_;
    fitFrame(level_);
}

void TowerScreen::Timer4_Timer()
{
    // Stops with storeys 0..9 standing; it removes q down to 10.
    if (level_ < 10) {
        Timer4.setEnabled(false);
        Timer5.setEnabled(true);
        return;
    }
    Label3(level_).setVisible(false);
    --level_;
    fitFrame(level_);
}

// After the collapse: the right alternative flashes and the sun sets.
void TowerScreen::Timer5_Timer()
{
    // The right slot is found by the answer's text among the failed item's alternatives. With no
    // match, slot is -1 and nothing flashes.
    const int item = quiz_.askedItem(quiz_.failedQuestion());
    const int slot = int(quiz_.alternativesOf(item).indexOf(quiz_.answerOf(item)));
    if (slot >= 0) {
        // Every 500 ms the right box's border swaps between white and green.
        Shape1(slot).setBorderColor(borderToggle_ ? vbWhite : kGreen);
        borderToggle_ = !borderToggle_;
    }
    auto paintSky = [this](OleColor sky, OleColor cloud) {
        setBackColor(sky);
        for (Shape& puff : Shape5)
            puff.setFillColor(cloud);
        const QColor behind = toQColor(sky);
        // The heading keeps whichever of navy or white has the higher contrast against the new
        // sky.
        Label5.setForeColor(contrastRatio(toQColor(kHeadingNavy), behind) >= contrastRatio(Qt::white, behind) ? kHeadingNavy
                                                                                                           : vbWhite);
    };
    // From -1200 on, the sky stays dark and the sun stops, but the border flash goes on.
    if (Shape13.Left() <= -1200) {
        paintSky(0x404040, 0x808080);
        return;
    }
    // From 120, at 30 twips a tick, the sun reaches -1200 after 44 ticks.
    const double left = Shape13.Left() - 30;
    Shape13.setLeft(left);
    if (left > -600 && left < -200)
        paintSky(0xC0C000, 0xE0E0E0);
    else if (left > -1200 && left < -600)
        paintSky(0x808000, 0xC0C0C0);
}

// The finished tower: storeys in party colours and the sun's face bouncing.
void TowerScreen::Timer1_Timer()
{
    // Every 75 ms, each of the fifteen storeys gets a random party colour.
    for (int i = 0; i < TowerQuiz::kQuestions; ++i)
        Label3(i).setBackColor(TowerQuiz::kPartyColours[RandomBelow(8)]);
    // The height keeps within 855 and 1215 whatever height the placement gave it.
    double height = Image5.Height();
    // The height moves 30 per tick. At a limit, direction_ flips, and the other branch moves on
    // the same tick.
    if (direction_ == "up") {
        if (height > 855)
            height = std::max(855.0, height - 30);
        else
            direction_ = "down";
    }
    if (direction_ == "down") {
        if (height < 1215)
            height = std::min(1215.0, height + 30);
        else
            direction_ = "up";
    }
    Image5.setHeight(height);
}
