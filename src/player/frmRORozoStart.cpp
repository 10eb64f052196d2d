/*
 * Runs the player's start page. The constructor lays out a title, seven exercise-type labels from
 * the kTypeLabels table, an oval "all types" label and an Exit button, and the gradient background
 * is painted once. Form_Load clears the module's exercise state, checks the display, restores the
 * last folder and arms Timer1 to register file types. If the command line names an exercise,
 * openCommandLine reads it and opens its window without showing this page. Otherwise each label
 * click goes through openFromLabel, which asks for a file in CommonDialog1, reads it with
 * ExerciseReaders and hands over to openWindow; FileAlreadyChosen lets Label11's choice skip a
 * second dialog.
 */
#include "player/frmRORozoStart.h"

#include "player/CommandLine.h"
#include "player/ExerciseReaders.h"
#include "player/PlayerMessages.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "shell/StartUp.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

using namespace rt;

namespace {

// What a form's Load raises when the form unloaded itself in its own load.
constexpr int kRORozoStartObjectUnloaded = 364;


// One row per exercise-type label: a pointer to the member label, its caption, tooltip, place and
// size in form units, ink colour, and the member handler its click calls. The constructor applies
// every row the same way, so another type needs only one more row and its handler.
struct TypeLabel {
    Label frmRORozoStart::*label;
    const char* caption;
    const char* tooltip;
    double left, top, width, height;
    OleColor colour;
    void (frmRORozoStart::*click)();
};

// Seven rows, one for each LabelN_Click handler that opens a single type; each row carries its own
// position, so the order only sets the order of setup.
const TypeLabel kTypeLabels[] = {
    {&frmRORozoStart::Label2, "Text Match", "Click here to browse for all available Text Match exercises.", 2760,
     3240, 2745, 600, RGB(112, 0, 0), &frmRORozoStart::Label2_Click},
    {&frmRORozoStart::Label4, "Multi Choice", "Click here to browse for all available Multiple Choice exercises.",
     6720, 3480, 3075, 600, RGB(128, 36, 0), &frmRORozoStart::Label4_Click},
    {&frmRORozoStart::Label3, "Picture Match", "Click here to browse for all available Picture Match exercises.",
     720, 4200, 3435, 600, RGB(128, 0, 0), &frmRORozoStart::Label3_Click},
    {&frmRORozoStart::Label5, "Mix and Gap", "Click here to browse for all available Mix & Gap exercises.", 7920,
     4680, 3105, 600, RGB(128, 0, 0), &frmRORozoStart::Label5_Click},
    {&frmRORozoStart::Label7, "Sound Match", "Click here to browse for all available Sound Match exercises.", 1080,
     5520, 3285, 600, RGB(136, 40, 0), &frmRORozoStart::Label7_Click},
    {&frmRORozoStart::Label9, "Dialogues", "Click here to browse for all available Dialogue exercises.", 7440, 5880,
     2445, 600, RGB(150, 0, 0), &frmRORozoStart::Label9_Click},
    {&frmRORozoStart::Label10, "Pic-Sound", "Click here to browse for all available Pic-Sound Match exercises.",
     4200, 6720, 2565, 600, RGB(128, 0, 0), &frmRORozoStart::Label10_Click},
};

} // namespace

frmRORozoStart::frmRORozoStart() : Form(FormName)
{
    setCaption("Corvandel Play : Front Page");
    setClientSize(11880, 8205);
    setBackColor(RGB(86, 120, 170));

    Image1.Move(0, 0, 11895, 8295);
    Image1.setStretch(true);

    Label1.Move(1275, 360, 9345, 2010);
    Label1.setCaption("Corvandel");
    Label1.setFont(font("Arial", 90, false, true));
    Label1.setForeColor(RGB(255, 255, 192));
    Label1.setBackStyle(0);
    Label1.setAlignment(vbCenter);

    const QCursor hand(Qt::PointingHandCursor);
    for (const TypeLabel& t : kTypeLabels) {
        // Applying the member pointer to this form yields this form's own label for the row.
        Label& label = this->*t.label;
        label.Move(t.left, t.top, t.width, t.height);
        label.setCaption(t.caption);
        label.setToolTipText(t.tooltip);
        label.setFont(font("Arial", 26.25, true, true));
        label.setForeColor(t.colour);
        label.setBackStyle(0);
        // The whole name on one line: the fonts here run wider than the names' boxes.
        label.setWordWrap(false);
        // With word wrap off, AutoSize sizes the box to the one-line caption rather than keeping
        // the table's width.
        label.setAutoSize(true);
        label.setMousePointer(vbCustom);
        label.setMouseIcon(hand);
        // The handler pointer is captured by value, so each label keeps its own handler after the
        // loop's row reference has gone.
        label.Click = [this, f = t.click] { (this->*f)(); };
    }

    Shape1.Move(4920, 4320, 2175, 1935);
    Shape1.setShape(2);   // an oval
    Shape1.setFillStyle(0);
    Shape1.setFillColor(RGB(255, 236, 170));
    Shape1.setBorderColor(RGB(128, 0, 0));
    Shape1.setBorderWidth(2);

    // Label11 has the same left and width as Shape1 and sits inside its height, so its caption
    // reads as written within the oval.
    Label11.Move(4920, 4680, 2175, 1440);
    Label11.setCaption("View All Exercise Types");
    Label11.setToolTipText("Click here to browse for all available Corvandel exercises of all types.");
    Label11.setFont(font("Arial", 18, true, true));
    Label11.setForeColor(RGB(64, 0, 0));
    Label11.setBackStyle(0);
    Label11.setAlignment(vbCenter);
    Label11.setWordWrap(true);
    Label11.setMousePointer(vbCustom);
    Label11.setMouseIcon(hand);
    Label11.Click = [this] { Label11_Click(); };

    Command1.Move(10920, 7560, 615, 375);
    Command1.setCaption("Exit");
    Command1.Click = [this] { Command1_Click(); };
    closeBoxClicks(Command1);

    // Timer1 starts off; Form_Load enables it and Timer1_Timer turns it off at its first tick, so
    // registration runs once per start.
    Timer1.setEnabled(false);
    Timer1.setInterval(250);   // the first window is mapped and painted by then
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

void frmRORozoStart::paintStartBackground()
{
    // Both Form_Load and Form_Activate call this, and backgroundPainted_ stops any later call from
    // building the image again.
    if (backgroundPainted_)
        return;
    backgroundPainted_ = true;
    // A sky over a warm field, with a soft light where the name stands. The sky stays dark under
    // the pale name and turns light above the field, under the dark names of the exercise types
    // that stand across the horizon: every name keeps 4.5:1 on each pixel behind it.
    QImage image(793, 553, QImage::Format_RGB32);
    // The image is drawn small; Image1's Stretch, set in the constructor, scales it over the whole
    // form.
    QPainter p(&image);
    // The gradient runs top to bottom over the image's height; the stops at 0.45 and 0.46 almost
    // touch, which gives a sharp horizon between the light sky and the warm field.
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(30, 58, 112));
    sky.setColorAt(0.29, QColor(60, 92, 146));
    sky.setColorAt(0.37, QColor(140, 178, 222));
    sky.setColorAt(0.45, QColor(160, 195, 232));
    sky.setColorAt(0.46, QColor(236, 214, 160));
    sky.setColorAt(1.0, QColor(214, 170, 100));
    p.fillRect(image.rect(), sky);
    // A radial light centred across the width, 80 pixels down, with a radius of half the width,
    // fading from faint white to transparent over the sky.
    QRadialGradient light(image.width() / 2.0, 80, image.width() / 2.0);
    light.setColorAt(0.0, QColor(255, 255, 255, 32));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), light);
    // The painter is ended before the image becomes a pixmap, so every fill is in it.
    p.end();
    Image1.setPicture(QPixmap::fromImage(image));
}

void frmRORozoStart::Form_Activate()
{
    // Covers the path where Form_Load returned early without painting, and this page is shown
    // later.
    paintStartBackground();
}

void frmRORozoStart::Form_Load()
{
    auto& m = RORozoModule;
    try {
        // Clears what an earlier exercise left in the shared module, so a fresh start carries no
        // stale file, image, language offset or audience.
        m.LanguageOffset = 0;
        m.ExerciseFileName.clear();
        m.ExerciseImage = QString();
        m.AudienceMode = "pupil";
        CommonDialog1.setFileName(QString());
        FileAlreadyChosen = 0;
        m.CaptionBanner = QStringLiteral("Corvandel Play");

        startup::refuseSmallDisplay();
        m.DefaultFolder = startup::readLastFolder();
        CommonDialog1.setInitDir(m.DefaultFolder);
        // The file types are registered once the first window shows (Timer1).
        Timer1.setEnabled(true);

        // When a command-line exercise opened and its window left this page hidden, the page is
        // neither painted nor shown here.
        if (openCommandLine())
            return;
    } catch (const RuntimeError& e) {
        // For a single game whose file is missing, reportCommandLineError ends the program; any
        // other error falls through to painting and showing the page.
        reportCommandLineError(e);
    }
    paintStartBackground();
    Show();
}

// Returns true only when an exercise named on the command line was read and its window left this
// page hidden; false tells Form_Load to show the start page.
bool frmRORozoStart::openCommandLine()
{
    auto& m = RORozoModule;
    // The file manager passes the path unquoted; a desktop launch gives it as one argument,
    // and arguments split at blanks are joined again.
    const CommandLineFile file = CommandLine::parse(System().commandLine());
    // A missing type means the command line gives nothing to open, so any file name in the dialog
    // is cleared.
    if (!file.type) {
        CommonDialog1.setFileName(QString());
        return false;
    }
    // The module keeps folder, name, single-game code and path for the windows that open next.
    m.ExerciseFolder = file.exerciseFolder;
    m.ExerciseFileName = file.exerciseFileName;
    m.SingleGameCode = file.singleGameCode;
    m.ExercisePath = file.exercisePath();

    // read carries both the file to read and the names used once it is read; fromCommandLine marks
    // where it came from.
    ExerciseToRead read;
    read.fromCommandLine = true;
    read.path = file.fileToRead;
    read.exerciseFolder = file.exerciseFolder;
    read.exerciseFileName = file.exerciseFileName;
    read.exercisePath = file.exercisePath();
    read.mediaFolder = file.mediaFolder();
    read.nameAfterReading = file.nameAfterReading();
    read.nameIfLfOnly = file.ownName;
    try {
        // A reader that returns false leaves the start page to show, with no window opened.
        if (!ExerciseReaders::read(file.type->type, read))
            return false;
    } catch (const RuntimeError& e) {
        // A single game whose companion is missing says so; a file that cannot be read says
        // what the labels say, and the start page offers the types.
        if (e.number() == err::FileNotFound && !m.SingleGameCode.isEmpty())
            throw;
        // Not-found and path-not-found give the plain prompt naming the path; any other error gets
        // the fuller report with the file's name and path.
        if (e.number() == err::FileNotFound || e.number() == err::PathNotFound)
            MsgBox(CommandLine::notFoundPrompt(read.path), vbOKOnly, CommandLine::notFoundTitle());
        else
            reportUnopened(e, pathtext::fileName(read.path), read.path);
        CommonDialog1.setFileName(QString());
        return false;
    }
    openWindow(file.type->type);
    // openWindow hides this page before loading; when the target refused its exercise and put this
    // page back, Visible() is true, so this returns false and Form_Load shows the page as usual.
    return !Visible();
}

void frmRORozoStart::reportCommandLineError(const RuntimeError& e)
{
    // Three outcomes: an unavailable device gets its own message, a single game's missing file
    // gets its message and ends the program, and anything else shows the error number and
    // description.
    if (e.number() == err::DeviceUnavailable)
        showPlayerMessage(PlayerMessage::DeviceNotAvailable);
    else if (e.number() == err::FileNotFound && !RORozoModule.SingleGameCode.isEmpty()) {
        showPlayerMessage(PlayerMessage::IndividualGame);
        End();
    } else
        showPlayerMessage(PlayerMessage::RunTimeError, QString::number(e.number()), e.description());
    CommonDialog1.setFileName(QString());
}

void frmRORozoStart::openWindow(ExerciseType type)
{
    // The window is looked up by the name held for the type; a type whose window does not exist
    // leaves this page as it is.
    const QString window = QString::fromLatin1(exerciseType(type).window);
    if (!Forms::exists(window))
        return;
    // Hidden before the load, so a window that shows itself during its load is not left behind
    // this page.
    Hide();
    // The window lays itself out and shows itself (or, for a single game, the game). A page
    // that refuses its exercise goes again in its load and puts this page back.
    try {
        Forms::get(window).Load();
    } catch (const RuntimeError& e) {
        // Only the self-unload error, and only when the target has shown this page again, is
        // absorbed; any other error, or that one with the page still hidden, goes to the caller.
        if (e.number() != kRORozoStartObjectUnloaded || !Visible())
            throw;
    }
}

void frmRORozoStart::openFromLabel(ExerciseType type)
{
    // FileAlreadyChosen at -1 means Label11 already filled CommonDialog1, so the dialog is skipped
    // and its file reused; otherwise the type's filter is set and the dialog opens.
    if (FileAlreadyChosen != -1) {
        CommonDialog1.setFilter(QString::fromLatin1(exerciseType(type).playerFilter));
        CommonDialog1.ShowOpen();
        // An empty file name after ShowOpen means the choice was cancelled, and nothing is read.
        if (CommonDialog1.FileName().isEmpty()) {
            CommonDialog1.setFileName(QString());
            return;
        }
    }
    // Reset before reading, so a failed read never lets the next label click skip its dialog.
    FileAlreadyChosen = 0;
    // The title is taken before the dialog's name is cleared, since the error report needs it
    // afterwards.
    const QString fileTitle = CommonDialog1.FileTitle();
    bool read = false;
    try {
        read = ExerciseReaders::read(type, ExerciseToRead::chosen(type, CommonDialog1.FileName(), fileTitle));
        CommonDialog1.setFileName(QString());
        if (read)
            openWindow(type);
    } catch (const RuntimeError& e) {
        // read is still false only when the reader itself threw, before the dialog's name was
        // cleared, so the dialog still holds the path to report; a true read means the error came
        // from opening the window.
        if (!read)
            reportUnopened(e, fileTitle, CommonDialog1.FileName());
        else if (e.number() == err::DeviceUnavailable)
            showPlayerMessage(PlayerMessage::DeviceNotAvailable);
        CommonDialog1.setFileName(QString());
        // A front page that could not be laid out leaves the start page to choose again.
        Show();
    }
}

void frmRORozoStart::Label2_Click() { openFromLabel(ExerciseType::TextMatch); }
void frmRORozoStart::Label3_Click() { openFromLabel(ExerciseType::PictureMatch); }
void frmRORozoStart::Label4_Click() { openFromLabel(ExerciseType::MultiChoice); }
void frmRORozoStart::Label5_Click() { openFromLabel(ExerciseType::MixGap); }
void frmRORozoStart::Label7_Click() { openFromLabel(ExerciseType::SoundMatch); }
void frmRORozoStart::Label9_Click() { openFromLabel(ExerciseType::Dialogue); }
void frmRORozoStart::Label10_Click() { openFromLabel(ExerciseType::PicSound); }

void frmRORozoStart::Label11_Click()
{
    // All-types flow: choose with the combined filter, take the type from the file title, then
    // hand over to openFromLabel with FileAlreadyChosen at -1, so the same file is read without a
    // second dialog.
    CommonDialog1.setFilter(allExercisesFilter());
    CommonDialog1.ShowOpen();
    if (CommonDialog1.FileName().isEmpty()) {
        CommonDialog1.setFileName(QString());
        return;
    }
    FileAlreadyChosen = -1;
    const QString title = CommonDialog1.FileTitle();
    // Titles of four characters or fewer are refused before typeOfTitle is asked; for example
    // "a.tm" has four and is refused. A title with no known type clears the choice and resets the
    // flag.
    const ExerciseTypeInfo* type = title.size() > 4 ? typeOfTitle(title) : nullptr;
    if (!type) {
        CommonDialog1.setFileName(QString());
        FileAlreadyChosen = 0;
        return;
    }
    openFromLabel(type->type);
}

void frmRORozoStart::Command1_Click()
{
    // Saves the current exercise folder, which Form_Load reads back through readLastFolder as the
    // dialog's starting folder.
    startup::storeLastFolder(RORozoModule.ExerciseFolder.toString());
    End();
}

void frmRORozoStart::Timer1_Timer()
{
    // Turned off first, so the registration runs once, one interval after Form_Load enabled the
    // timer.
    Timer1.setEnabled(false);
    startup::registerFileTypes();
}

RT_REGISTER_FORM(frmRORozoStart)
