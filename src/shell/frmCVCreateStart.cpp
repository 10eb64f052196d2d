/*
 * Builds the authoring program's start page: a dark banner, a welcome note and seven exercise-type
 * cards laid out four over three, each a picture above a coloured name label that opens that
 * type's editor. Form_Load resets the shared module state, checks the display, reads the last
 * folder, hides this page, shows the password form and enables Timer1. The timer's single tick
 * registers the file types and paints the cards. PaintCards may also be reached from
 * Form_Activate, and cardsPainted_ makes whichever comes first do the work. Exit stores the
 * exercise folder before ending.
 */
#include "shell/frmCVCreateStart.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/StartUp.h"
#include "shell/frmPassEnter.h"

#include <QImage>

using namespace rt;

namespace {

constexpr double kCardWidth = 2520;
constexpr double kPictureHeight = 1500;   // the picture above the band's lower part
constexpr double kBandHeight = 360;
constexpr double kCardGap = 300;
constexpr double kRow1Top = 2760;
// Second row's top: 2760 + 1500 + 360 + 360 = 4980, leaving 360 twips between the first row's
// bands and the second row's pictures.
constexpr double kRow2Top = kRow1Top + kPictureHeight + kBandHeight + 360;

// The type picture without its own name band, scaled to the card; the band's colour.
struct Card {
    Picture picture;
    OleColor band = 0;
};

// A picture that fails to load gives an empty card whose band colour stays 0.
Card cardFor(int pictureId)
{
    const QImage source = LoadResPicture(pictureId).toImage();
    Card card;
    if (source.isNull())
        return card;
    // The picture's name band starts 112 pixels down; a few of its rows stay as the
    // top of the card's band.
    const int keep = std::min(source.height(), 119);
    // The band colour is sampled 4 pixels in from the left and 4 up from the bottom, inside the
    // source's own name band.
    card.band = fromQColor(source.pixelColor(4, source.height() - 4));
    const QImage top = source.copy(0, 0, source.width(), keep);
    card.picture = QPixmap::fromImage(
        top.scaled(int(px(kCardWidth)), int(px(kPictureHeight)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return card;
}

// The seven type cards in the order they are laid out.
struct CardEntry {
    Label frmCVCreateStart::*label;
    const char* caption;
    int picture;
    void (frmCVCreateStart::*click)();
};
// The first four entries fill the top row and the rest the second, so this order sets the layout;
// the picture ids need not follow it (106 comes before 105).
const CardEntry kCards[] = {
    {&frmCVCreateStart::Label3, "Text Match", 101, &frmCVCreateStart::Label3_Click},
    {&frmCVCreateStart::Label4, "Picture Match", 102, &frmCVCreateStart::Label4_Click},
    {&frmCVCreateStart::Label7, "Sound Match", 103, &frmCVCreateStart::Label7_Click},
    {&frmCVCreateStart::Label12, "Pic-Sound", 104, &frmCVCreateStart::Label12_Click},
    {&frmCVCreateStart::Label6, "Mix + Gap", 106, &frmCVCreateStart::Label6_Click},
    {&frmCVCreateStart::Label9, "Dialogues", 105, &frmCVCreateStart::Label9_Click},
    {&frmCVCreateStart::Label5, "Multi Choice", 107, &frmCVCreateStart::Label5_Click},
};

} // namespace

frmCVCreateStart::frmCVCreateStart() : Form(FormName)
{
    setCaption("Corvandel Create : Front Page");
    setClientSize(11880, 8205);
    setBackColor(RGB(242, 245, 250));

    Shape1.Move(0, 0, 11880, 1620);
    Shape1.setFillStyle(0);
    Shape1.setFillColor(RGB(28, 53, 94));
    Shape1.setBorderStyle(0);

    Label1.Move(600, 240, 8000, 780);
    Label1.setCaption("Corvandel");
    Label1.setFont(font("Arial", 30, true));
    Label1.setForeColor(vbWhite);
    Label1.setBackStyle(0);

    Label2.Move(630, 1020, 8000, 420);
    Label2.setCaption("Exercise Creator");
    Label2.setFont(font("Arial", 15.75));
    Label2.setForeColor(RGB(186, 206, 238));
    Label2.setBackStyle(0);

    Label11.Move(600, 1830, 10680, 600);
    Label11.setCaption("Welcome to Corvandel Create. Click on one of the seven exercise types below to create a new "
                       "exercise or edit an existing one.");
    Label11.setFont(font("Arial", 11.25));
    Label11.setForeColor(RGB(45, 52, 64));
    Label11.setBackStyle(0);
    Label11.setWordWrap(true);

    // The panel behind the cards.
    Shape2.add(0);
    // The panel runs from 240 above row 1 to 240 below row 2's bands: 4980 + 1500 + 360 + 240 -
    // 2520 = 4560 twips high.
    Shape2(0).Move(240, kRow1Top - 240, 11400, kRow2Top + kPictureHeight + kBandHeight + 240 - (kRow1Top - 240));
    Shape2(0).setFillStyle(0);
    Shape2(0).setFillColor(vbWhite);
    Shape2(0).setBorderColor(RGB(210, 217, 228));
    // Both shapes are sent to the back so the cards' images and labels draw over them.
    Shape2(0).ZOrder(1);
    Shape1.ZOrder(1);

    // Cards: four types of pairs on the first row, the three text types below.
    const QCursor hand(Qt::PointingHandCursor);
    for (int i = 0; i < 7; ++i) {
        const CardEntry& e = kCards[i];
        const int row = i < 4 ? 0 : 1;
        const int col = i < 4 ? i : i - 4;
        const int perRow = row == 0 ? 4 : 3;
        const double rowWidth = perRow * kCardWidth + (perRow - 1) * kCardGap;
        // Each row is centred: the top row is 4 × 2520 + 3 × 300 = 10980 wide, so its first card
        // starts at 450; the bottom row is 8160 wide and starts at 1860.
        const double left = (11880 - rowWidth) / 2 + col * (kCardWidth + kCardGap);
        const double top = row == 0 ? kRow1Top : kRow2Top;
        // The image and the label share this handler, so a click on either part of a card opens
        // the same editor.
        const auto click = [this, f = e.click] { (this->*f)(); };

        Image& image = Image1.add(i);
        image.Move(left, top, kCardWidth, kPictureHeight);
        image.setMousePointer(vbCustom);
        image.setMouseIcon(hand);
        image.Click = click;

        Label& label = this->*e.label;
        label.Move(left, top + kPictureHeight, kCardWidth, kBandHeight);
        label.setCaption(e.caption);
        label.setFont(font("Arial", 12, true));
        label.setAlignment(vbCenter);
        label.setForeColor(vbWhite);
        label.setMousePointer(vbCustom);
        label.setMouseIcon(hand);
        label.Click = click;
    }

    Command1.Move(10080, 7500, 1335, 495);
    Command1.setCaption("Exit");
    Command1.setFont(font("Arial", 9.75));
    Command1.Click = [this] { Command1_Click(); };
    closeBoxClicks(Command1);

    Timer1.setEnabled(false);
    Timer1.setInterval(250);   // the first window is mapped and painted by then
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

void frmCVCreateStart::PaintCards()
{
    if (cardsPainted_)
        return;
    cardsPainted_ = true;
    for (int i = 0; i < 7; ++i) {
        // Loading and scaling the seven pictures waits until this first call, keeping the
        // constructor quick.
        const Card card = cardFor(kCards[i].picture);
        Image1(i).setPicture(card.picture);
        (this->*kCards[i].label).setBackColor(card.band);
    }
}

void frmCVCreateStart::Form_Activate()
{
    PaintCards();
}

QString frmCVCreateStart::PlayerPath() { return startup::playerPath(); }

QStringList frmCVCreateStart::RegisteredExtensions() { return registeredExtensions(); }

void frmCVCreateStart::Form_Load()
{
    try {
        // Each start clears the shared module fields: no exercise file or image, teacher audience,
        // no password accepted yet.
        RORozoModule.LanguageOffset = 0;
        RORozoModule.ExerciseFileName.clear();
        RORozoModule.ExerciseImage = QString();
        RORozoModule.AudienceMode = "teacher";
        RORozoModule.PasswordAccepted = 0;
        CommonDialog1.setFileName(QString());
        RORozoModule.CaptionBanner = QStringLiteral("Corvandel Create");

        startup::refuseSmallDisplay();
        RORozoModule.DefaultFolder = startup::readLastFolder();

        // The file types are registered and the cards painted once the access screen
        // shows (Timer1).
        Timer1.setEnabled(true);
        // This page stays hidden while the password form is up.
        Hide();
        F<frmPassEnter>().Show();
    } catch (const RuntimeError& e) {
        // A path or file access error gets the install-on-the-hard-drive message; any other error
        // shows its number and description. Either way the program ends.
        if (e.number() == err::PathFileAccessError)
            MsgBox("You need to install Corvandel Create on your computer's hard drive.\r"
                   "Installation needs to be carried out by someone with full read / write permissions to your PC, "
                   "laptop or network.",
                   vbExclamation, "Cannot Access Corvandel Create.");
        else
            MsgBox(QStringLiteral("Corvandel Create cannot start.\r\rRun-time error '%1': %2")
                       .arg(e.number())
                       .arg(e.description()),
                   vbCritical, "Cannot Access Corvandel Create.");
        End();
    }
}

bool frmCVCreateStart::ScreenIsLargeEnough() { return startup::screenIsLargeEnough(); }

void frmCVCreateStart::Timer1_Timer()
{
    // Disabled first so the timer fires only once.
    Timer1.setEnabled(false);
    startup::registerFileTypes();
    // The cards are ready long before the teacher is admitted.
    PaintCards();
}

void frmCVCreateStart::openEditor(const QString& name)
{
    // A name with no registered form does nothing, and this page stays shown.
    if (!Forms::exists(name))
        return;
    Form& editor = Forms::get(name);
    // The editor is loaded before this page hides, then shown.
    editor.Load();
    Hide();
    editor.Show();
}

void frmCVCreateStart::Label3_Click() { openEditor(exerciseType(ExerciseType::TextMatch).editor); }
void frmCVCreateStart::Label4_Click() { openEditor(exerciseType(ExerciseType::PictureMatch).editor); }
void frmCVCreateStart::Label7_Click() { openEditor(exerciseType(ExerciseType::SoundMatch).editor); }
void frmCVCreateStart::Label12_Click() { openEditor(exerciseType(ExerciseType::PicSound).editor); }
void frmCVCreateStart::Label6_Click() { openEditor(exerciseType(ExerciseType::MixGap).editor); }
void frmCVCreateStart::Label5_Click() { openEditor(exerciseType(ExerciseType::MultiChoice).editor); }

void frmCVCreateStart::Label9_Click()
{
    // The Dialogue editor shows itself during its load.
    const QString editor = QLatin1String(exerciseType(ExerciseType::Dialogue).editor);
    // Same unknown-name check as openEditor, but no Show call follows the load.
    if (!Forms::exists(editor))
        return;
    Forms::get(editor).Load();
    Hide();
}

void frmCVCreateStart::Command1_Click()
{
    // The exercise folder is stored before the program ends, so the next start's readLastFolder
    // can pick it up as the default folder.
    startup::storeLastFolder(RORozoModule.ExerciseFolder.toString());
    End();
}

RT_REGISTER_FORM(frmCVCreateStart)
