#include "editors/match/frmPicMatchIn.h"

#include "editors/ExerciseSaving.h"
#include "formats/ExerciseFile.h"
#include "formats/PictureMatchFile.h"
#include "editors/match/frmPicInput.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileWaits.h"
#include "runtime/Picture.h"
#include "runtime/Services.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

MatchEditorFrame::Params pictureMatchParams()
{
    MatchEditorFrame::Params p;
    p.caption = QStringLiteral("Picture Match - Edit/Create Picture Exercise - ");
    p.savedCaption = QStringLiteral("Picture Match - Edit/Create Pic Match Exercise - ");
    p.type = ExerciseType::PictureMatch;
    p.instructionId = 238;
    p.worksheetForm = QStringLiteral("frmPicWS");
    p.helpForm = QStringLiteral("frmHelpPMatch");
    p.choosers = {QStringLiteral("frmPicInput")};
    p.matchScreen = QStringLiteral("frmNewPicOut");
    return p;
}

const QString kPicMatchInUsed = QStringLiteral("used");

// The rows from row 0 up to the first one without a picture or without a text: a picture
// without its text would give pupils an empty answer.
int rowsCounted(frmPicMatchIn& e)
{
    int n = 0;
    while (n < kMaxMatchItems && !RORozoModule.PicturePaths[n].toString().isEmpty() && !e.Text1(n).Text().isEmpty())
        ++n;
    return n;
}

} // namespace

frmPicMatchIn::frmPicMatchIn() : MatchEditorFrame(FormName, pictureMatchParams())
{
    mnuView.Click = [this] { mnuView_Click(); };
    mnuWorksheets.Click = [this] { mnuWorksheets_Click(); };

    Label2.Move(960, 120, 1455, 255);
    Label2.setCaption("Instructions:");
    Label2.setFont(font("MS Sans Serif", 9.75, true));
    Label2.setForeColor(0x3C3C);
    Label2.setAlignment(vbRightJustify);
    Label2.setBackStyle(0);
    Text2.Move(2400, 120, 6615, 405);
    Text2.setMaxLength(instructionlimit::kMatchChars);
    Text2.setText("Match the pictures with the text by clicking on them in any order.");
    Text2.setTabIndex(0);   // Tab goes from the instructions through the texts to the buttons

    for (int i = 0; i < kMaxMatchItems; ++i) {
        const bool odd = i % 2 == 1;
        const double line = 840.0 * (i / 2);
        Label& number = Label1.add(i);
        number.Move(odd ? 5760 : 240, 840 + line, 375, 495);
        number.setCaption(QString::number(i + 1));
        number.setFont(font("Arial", 12, true));
        number.setForeColor(0x80);
        number.setAlignment(vbRightJustify);
        number.setBackStyle(0);

        Image& picture = Image1.add(i);
        picture.Move(odd ? 6240 : 720, 720 + line, 855, 855);
        picture.setStretch(true);
        picture.setBorderStyle(1);
        picture.setToolTipText("Click here to add, change or remove a picture.");
        picture.Click = [this](int index) { Image1_Click(index); };

        TextBox& text = Text1.add(i);
        text.Move(odd ? 7200 : 1680, 840 + line, 3855, 375);
        text.setFont(font("Arial", 9));
        text.setToolTipText("Text items will be jumbled when you start an exercise.");
        text.setTabIndex(1 + i);
        text.setMaxLength(PictureMatchFile::kMaxTextChars);
    }

    Command2.Move(10080, 120, 975, 495);
    Command2.setCaption("View Exercises");
    Command2.setToolTipText("Click here to see what your exercise will look like.");
    Command2.setTabIndex(17);
    Command2.Click = [this] { Command2_Click(); };
    Command1.Move(10080, 7200, 975, 495);
    Command1.setCaption("Close and Return");
    Command1.setTabIndex(18);
    Command1.Click = [this] { Command1_Click(); };
    closeBoxClicks(Command1);
}

// ---- Rows ---------------------------------------------------------------------------------

// A refused click leaves EditRow alone, so that a chooser open for another row still
// works on that row.
void frmPicMatchIn::Image1_Click(int index)
{
    if (index != 0 && Image1(index - 1).Tag() != kPicMatchInUsed) {
        MsgBox("You must start with the first available picture box.", vbOKOnly,
               "Cannot add picture at this point in the exercise.");
        return;
    }
    frmPicInput::OpenFor(index);
}

// ---- Frame parts --------------------------------------------------------------------------

void frmPicMatchIn::loadContent()
{
    const int n = RORozoModule.itemCount();
    for (int i = 0; i < n; ++i)
        Image1(i).setTag(kPicMatchInUsed);
}

int frmPicMatchIn::gather(bool withInstructions)
{
    auto& m = RORozoModule;
    const int n = rowsCounted(*this);
    m.ItemCount = n;
    m.JumbledItems = QVector<Variant>(n + 1);
    m.ShuffledItems = QVector<Variant>(n + 1);
    for (int i = 0; i < n; ++i)
        m.JumbledItems[i] = Text1(i).Text();
    if (withInstructions)
        m.MatchInstructions = Text2.Text();
    return n;
}

ExerciseSaving::LeftOut frmPicMatchIn::leftOut(int count)
{
    QList<int> rows;
    for (int i = count; i < kMaxMatchItems; ++i)
        if (!Text1(i).Text().isEmpty() || !RORozoModule.PicturePaths[i].toString().isEmpty())
            rows << i + 1;
    return {ExerciseSaving::listRows("Row", "Rows", rows),
            "A row counts only when it and every row above it have a picture and a text."};
}

std::vector<MatchMedia::Medium> frmPicMatchIn::media() const
{
    const auto& m = RORozoModule;
    std::vector<MatchMedia::Medium> out;
    const int n = m.itemCount();
    for (int i = 0; i < n; ++i)
        out.push_back({m.PictureNames[i].toString(), m.PicturePaths[i].toString(), MatchMedia::Kind::Picture});
    return out;
}

void frmPicMatchIn::writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media)
{
    PictureMatchExercise ex = ExerciseState::pictureMatchOf(RORozoModule);
    for (qsizetype i = 0; i < ex.pictureNames.size() && i < qsizetype(media.size()); ++i)
        ex.pictureNames[i] = media[size_t(i)].name;
    PictureMatchFile::write(path, ex);
}

void frmPicMatchIn::pointAtCopies(const std::vector<MatchMedia::Result>& media)
{
    auto& m = RORozoModule;
    for (size_t i = 0; i < media.size() && i < kMaxMatchItems; ++i) {
        m.PictureNames[i] = media[i].name;
        m.PicturePaths[i] = media[i].path;
    }
}

std::function<void()> frmPicMatchIn::readExercise(const QString& path)
{
    const PictureMatchExercise ex = PictureMatchFile::read(path);
    noteWindowsLines(ex.windowsLines);
    if (refusedAsAltered(ex.arrivedAsOneLine))
        return {};
    return [this, ex] { ExerciseState::store(ex, mediaFolder(), RORozoModule); };
}

void frmPicMatchIn::fillRows()
{
    const auto& m = RORozoModule;
    const int n = m.itemCount();
    const QString folder = mediaFolder();
    // One action, joining the Open's: each picture is looked at by its own path, side by side
    // within each share's bound, so that a picture linked into a share that gives no answer
    // waits on, and is named by, that share, and the pictures that lie elsewhere are shown.
    const FileAction action;
    const auto readable = std::make_shared<std::vector<char>>(size_t(n), char(0));
    std::vector<FileLook> looks;
    std::vector<int> rowOf;
    for (int i = 0; i < n; ++i) {
        const QString name = m.PictureNames[i].toString();
        if (m.PicturePaths[i].toString().isEmpty())
            continue;
        rowOf.push_back(i);
        looks.push_back({m.PicturePaths[i].toString(), [folder, name, readable, i] {
                             (*readable)[size_t(i)] = PictureMatchFile::mayRead(folder, name) ? 1 : 0;
                         }});
    }
    std::vector<FileWait> looked(size_t(n), FileWait::Done);
    const std::vector<FileWait> waits = waitOnEach(std::move(looks));
    for (size_t k = 0; k < rowOf.size(); ++k)
        looked[size_t(rowOf[k])] = waits[k];
    std::vector<std::pair<QString, QSize>> ahead;
    for (int i = 0; i < n; ++i)
        if (looked[size_t(i)] == FileWait::Done && (*readable)[size_t(i)])
            ahead.emplace_back(m.PicturePaths[i].toString(), pictureFileBox(Image1(i)));
    readPicturesAhead(ahead);

    QStringList missing, unkept, unreached;
    for (int i = 0; i < n; ++i) {
        // A picture that is gone, is no picture or lies outside the media folder shows empty;
        // the row keeps its place. So does one whose name holds a line break or another
        // control character, which is told as a name that cannot be kept, and one whose share
        // gave no answer, which is told with that share.
        Picture picture;
        const QString name = m.PictureNames[i].toString();
        try {
            if (ExerciseFile::holdsControlCharacter(name))
                unkept << name;
            else if (looked[size_t(i)] != FileWait::Done)
                unreached << name;
            else if (!(*readable)[size_t(i)])
                throw RuntimeError(err::FileNotFound);
            else
                picture = LoadPictureFile(m.PicturePaths[i].toString(), Image1(i));
        } catch (const RuntimeError& e) {
            (e.number() == err::DeviceUnavailable ? unreached : missing) << name;
        }
        Image1(i).setPicture(picture);
        Image1(i).setTag(kPicMatchInUsed);
        Text1(i).setText(m.JumbledItems.value(i).toString());
    }
    instructionlimit::showInBox(Text2, m.MatchInstructions.toString(), instructionlimit::kMatchChars);
    for (const QString& name : unkept)
        MsgBox(ExerciseFile::unkeptNameMessage(true, name), vbOKOnly + vbExclamation);
    // Each picture by its name, all in one message.
    if (missing.size() == 1)
        MsgBox("The picture file " + missing.first() + " attached to this exercise could not be opened.",
               vbOKOnly + vbExclamation);
    else if (!missing.isEmpty())
        MsgBox("These picture files attached to this exercise could not be opened:\r\r" + missing.join(u'\r'),
               vbOKOnly + vbExclamation);
    reportNotReached(unreached, QStringLiteral(" attached to this exercise could not be opened."),
                     QStringLiteral("These picture files attached to this exercise could not be opened:"),
                     action.unreached(), QStringLiteral("Pictures Not Shown"));
}

void frmPicMatchIn::clearExercise(bool)
{
    auto& m = RORozoModule;
    // Every row goes, also one left behind a row without a picture, so that no old path
    // comes back when rows move up.
    for (auto& path : m.PicturePaths)
        path = QString();
    for (QVector<Variant>* items : {&m.JumbledItems, &m.ShuffledItems})
        for (Variant& item : *items)
            item = Variant();
}

// ---- View Exercises and Worksheets ----------------------------------------------------------

void frmPicMatchIn::mnuView_Click()
{
    launch(viewLaunch(playWindow()));
}

void frmPicMatchIn::mnuWorksheets_Click()
{
    launch(worksheetLaunch(QStringLiteral("frmPicWS"), QStringLiteral("You need at least 2 matching items to print a worksheet.")));
}

RT_REGISTER_FORM(frmPicMatchIn)
