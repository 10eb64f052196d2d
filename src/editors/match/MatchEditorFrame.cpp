#include "editors/match/MatchEditorFrame.h"

#include "editors/match/MediaChooser.h"
#include "formats/ExerciseFile.h"
#include "formats/OpenFailure.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

const QString kStartPage = QStringLiteral("frmCVCreateStart");
const QString kAccents = QStringLiteral("frmAccents");

} // namespace

MatchEditorFrame::MatchEditorFrame(const char* name, Params params) : Form(name), params_(std::move(params))
{
    setClientSize(11880, 7905);
    setBackColor(0x8080FF);

    mnuFile.setCaption("File");
    mnuNewItem.setCaption("New");
    mnuSaveItem.setCaption("Save");
    mnuSaveAsItem.setCaption("Save As");
    mnuOpenItem.setCaption("Open");
    mnuReturnItem.setCaption("Close and Return to Corvandel front page");
    mnuView.setCaption("View Exercises");
    mnuHelp.setCaption("HELP");
    mnuAccentsItem.setCaption("Accents+");
    mnuLang.setCaption("[Output Language = English]");
    mnuEnglishItem.setCaption("English");
    mnuWelshItem.setCaption("Welsh");
    mnuFrenchItem.setCaption("French");
    mnuItalianItem.setCaption("Italian");
    mnuWorksheets.setCaption("Worksheets");
    mnuWorksheets.setVisible(!params_.worksheetForm.isEmpty());

    mnuNewItem.Click = [this] { mnuNewItem_Click(); };
    mnuSaveItem.Click = [this] { mnuSaveItem_Click(); };
    mnuSaveAsItem.Click = [this] { mnuSaveAsItem_Click(); };
    mnuOpenItem.Click = [this] { mnuOpenItem_Click(); };
    mnuReturnItem.Click = [this] { mnuReturnItem_Click(); };
    mnuHelp.Click = [this] { mnuHelp_Click(); };
    mnuAccentsItem.Click = [this] { mnuAccentsItem_Click(); };
    mnuEnglishItem.Click = [this] { mnuEnglishItem_Click(); };
    mnuWelshItem.Click = [this] { mnuWelshItem_Click(); };
    mnuFrenchItem.Click = [this] { mnuFrenchItem_Click(); };
    mnuItalianItem.Click = [this] { mnuItalianItem_Click(); };
}

MatchEditorFrame& MatchEditorFrame::current() { return static_cast<MatchEditorFrame&>(Forms::get(Name())); }

QString MatchEditorFrame::startFolder() const
{
    const QString folder = RORozoModule.ExerciseFolder.toString();
    return folder.isEmpty() ? RORozoModule.DefaultFolder : folder;
}

QString MatchEditorFrame::mediaFolder() const
{
    return MatchMedia::folderOf(RORozoModule.ExerciseFolder.toString(), RORozoModule.ExerciseFileName,
                                params_.mediaSuffix);
}

QString MatchEditorFrame::instructions() const { return RORozoModule.MatchInstructions.toString(); }

void MatchEditorFrame::setInstructions(const QString& text) { RORozoModule.MatchInstructions = text; }

QStringList MatchEditorFrame::savedTexts() const
{
    const auto& m = RORozoModule;
    QStringList texts{instructions()};
    const int n = m.ItemCount.toInt();
    for (int i = 0; i < n; ++i)
        texts << m.FixedItems.value(i).toString() << m.JumbledItems.value(i).toString();
    for (const MatchMedia::Medium& medium : media())
        texts << medium.name;
    return texts;
}

// ---- Load -------------------------------------------------------------------------------

void MatchEditorFrame::Form_Load()
{
    auto& m = RORozoModule;
    CommonDialog1.setInitDir(startFolder());
    if (instructions().isEmpty())
        setInstructions(LangString(params_.instructionId));
    instructionBox().setText(instructions());
    setCaption(params_.caption + (m.ExerciseFileName.isEmpty() ? QStringLiteral("Untitled") : m.ExerciseFileName));
    loadContent();
    mnuFrenchItem.setVisible(false);
    mnuItalianItem.setVisible(false);
    if (m.LanguageOffset > 300)
        m.LanguageOffset = 0;
    setLanguageCaption();
}

void MatchEditorFrame::setLanguageCaption()
{
    mnuLang.setCaption(ExerciseFile::languageMenuCaption());
}

void MatchEditorFrame::setLanguage(int offset)
{
    RORozoModule.LanguageOffset = offset;
    setLanguageCaption();
    setInstructions(LangString(params_.instructionId));
    instructionBox().setText(instructions());
}

// ---- Shared steps ------------------------------------------------------------------------

void MatchEditorFrame::beginCommand(bool stopPlayer)
{
    if (Form* ws = ExerciseFile::loadedForm(params_.worksheetForm))
        ws->Unload();
    if (stopPlayer)
        if (MediaPlayer* p = player())
            p->Stop();
}

bool MatchEditorFrame::canSave(int count, bool)
{
    if (count == 0)
        return false;
    if (count == 1) {
        MsgBox("You need to input more than one item.", vbOKOnly, "Too few items");
        return false;
    }
    return true;
}

void MatchEditorFrame::reportFileError(const RuntimeError& e)
{
    switch (e.number()) {
    case err::DeviceUnavailable:
        MsgBox("Device not available", vbOKOnly, "Please Try Again");
        return;
    case err::PathFileAccessError:
        MsgBox("Cannot save to the specified location.", vbOKOnly, "Path/File Access Error");
        return;
    case err::FileNotFound:
        if (!CommonDialog1.FileName().isEmpty()) {
            MsgBox("File Not Found", vbOKOnly, "");
            return;
        }
        break;
    default:
        break;
    }
    MsgBox(QStringLiteral("Run-time error '%1':\r\r%2").arg(e.number()).arg(e.description()), vbCritical);
}

void MatchEditorFrame::setIdentity(const QString& path, const QString& fileName)
{
    auto& m = RORozoModule;
    m.ExercisePath = path;
    m.ExerciseFileName = fileName;
    m.ExerciseFolder = path.left(path.size() - fileName.size());
    m.ExerciseBaseName = ExerciseFile::baseName(fileName);
}

QString MatchEditorFrame::chooseSaveFile()
{
    return ExerciseFile::chooseSaveFile(CommonDialog1, params_.filter, startFolder());
}

void MatchEditorFrame::leaveExercise() { ExerciseFile::leaveExercise(params_.choosers); }

bool MatchEditorFrame::writeTo(const QString& path, const QString& fileName, bool pointAt)
{
    const QString folder = path.left(path.size() - fileName.size());
    std::vector<MatchMedia::Result> copied;
    if (!ExerciseFile::confirmUnkeptCharacters(savedTexts()))
        return false;
    aboutToWrite();
    try {
        copied = MatchMedia::copyInto(MatchMedia::folderOf(folder, fileName, params_.mediaSuffix), media());
        writeExercise(path, copied);
    } catch (const RuntimeError& e) {
        reportFileError(e);
        return false;
    }
    if (pointAt)
        pointAtCopies(copied);
    QStringList missing;
    for (const MatchMedia::Result& r : copied)
        if (r.missing)
            missing << r.name;
    ExerciseFile::reportMissingMedia(missing);
    reportUnopenedMedia(copied);
    return true;
}

bool MatchEditorFrame::saveThroughDialog(bool pointAt)
{
    const QString path = chooseSaveFile();
    if (path.isEmpty())
        return false;
    const QString fileName = CommonDialog1.FileTitle();
    if (!writeTo(path, fileName, pointAt))
        return false;
    setIdentity(path, fileName);
    setCaption((params_.savedCaption.isEmpty() ? params_.caption : params_.savedCaption) + fileName);
    return true;
}

bool MatchEditorFrame::confirmLeftOut(int count) { return ExerciseFile::confirmLeftOut(leftOut(count), count == 0); }

bool MatchEditorFrame::askSaveChanges()
{
    auto& m = RORozoModule;
    const int count = gather(true);
    if (count == 0 && leftOut(count).isEmpty())   // nothing typed
        return true;
    const QString name = m.ExerciseFileName.isEmpty() ? QStringLiteral("untitled") : m.ExerciseFileName;
    const int answer =
        MsgBox("Do you want to save changes to " + name + " ?", vbYesNoCancel + vbExclamation, "Save Changes?");
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    if (!confirmLeftOut(count) || !canSave(count, false))
        return false;
    if (!m.ExerciseFileName.isEmpty())
        return writeTo(m.ExercisePath.toString(), m.ExerciseFileName, false);
    return saveThroughDialog(false);
}

// ---- File menu ----------------------------------------------------------------------------

void MatchEditorFrame::mnuSaveItem_Click()
{
    beginCommand();
    const int count = gather(true);
    if (!confirmLeftOut(count) || !canSave(count, false))
        return;
    auto& m = RORozoModule;
    if (m.ExerciseFileName.isEmpty())
        saveThroughDialog(true);
    else
        writeTo(m.ExercisePath.toString(), m.ExerciseFileName, true);
}

void MatchEditorFrame::mnuSaveAsItem_Click()
{
    beginCommand();
    const int count = gather(true);
    if (!confirmLeftOut(count) || !canSave(count, true))
        return;
    saveThroughDialog(true);
}

void MatchEditorFrame::mnuNewItem_Click()
{
    beginCommand();
    leaveExercise();
    if (!askSaveChanges())
        return;
    if (Form* screen = ExerciseFile::loadedForm(params_.matchScreen))
        screen->Unload();
    auto& m = RORozoModule;
    m.MatchInstructions = QString();
    m.ExerciseFileName.clear();
    m.ItemCount = 0;
    m.JumbledWordsAvailable = 0;
    clearExercise(false);
    Unload();
    current().Show();
}

void MatchEditorFrame::mnuOpenItem_Click()
{
    beginCommand();
    leaveExercise();
    if (!askSaveChanges())
        return;
    CommonDialog1.setFilter(params_.filter);
    CommonDialog1.setInitDir(startFolder());
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName();
    if (path.isEmpty())
        return;
    const QString fileName = CommonDialog1.FileTitle();

    // The whole file is read and checked before anything changes, so a file that fails
    // half-way leaves the editor and its file name as they were.
    std::function<void()> commit;
    try {
        commit = readExercise(path);
    } catch (const RuntimeError& e) {
        // A pipe, a device, a folder, a damaged or huge file, or one that may not be read.
        if (openfailure::isRefusal(e))
            MsgBox(openfailure::prompt(fileName, openfailure::reason(e, path)), vbOKOnly + vbExclamation,
                   openfailure::title());
        else
            reportFileError(e);
        CommonDialog1.setFileName(QString());
        return;
    }
    if (!commit) {
        CommonDialog1.setFileName(QString());
        return;
    }
    setIdentity(path, fileName);
    commit();
    auto& m = RORozoModule;
    if (m.LanguageOffset > 300)
        m.LanguageOffset = 0;
    // The box shows the file's instructions, also when they are empty.
    const QString instructionsRead = instructions();

    Unload();
    MatchEditorFrame& editor = current();
    editor.Load();
    editor.setInstructions(instructionsRead);
    editor.fillRows();
    editor.CommonDialog1.setFileName(QString());
    editor.Show();
    editor.setLanguageCaption();
}

void MatchEditorFrame::mnuReturnItem_Click()
{
    beginCommand();
    if (!Forms::exists(kStartPage))
        return;
    leaveExercise();
    if (!askSaveChanges())
        return;
    auto& m = RORozoModule;
    ExerciseFile::pointStartPageBack(startFolder());
    // The editor's windows go with it; the palette comes back on the next Accents+.
    for (const QString& form : {params_.helpForm, kAccents})
        if (Form* f = ExerciseFile::loadedForm(form))
            f->Unload();

    const int n = m.ItemCount.toInt();
    for (QVector<Variant>* items : {&m.FixedItems, &m.JumbledItems, &m.ShuffledItems})
        for (int i = 0; i < n && i < items->size(); ++i)
            (*items)[i] = Variant();
    m.MatchInstructions = QString();
    m.ItemCount = 0;
    m.JumbledWordsAvailable = 0;
    clearExercise(true);
    Unload();
    Forms::get(kStartPage).Show();
}

// ---- HELP, Accents+ and launching ---------------------------------------------------------

void MatchEditorFrame::mnuHelp_Click()
{
    if (Forms::exists(params_.helpForm))
        Forms::get(params_.helpForm).Show();
}

void MatchEditorFrame::mnuAccentsItem_Click() { Forms::get("frmAccents").Show(); }

MatchEditorFrame::Launch MatchEditorFrame::viewLaunch(const QString& frontPage)
{
    Launch l;
    l.tooFew = QStringLiteral("You need to input more than one item.");
    l.copyInstructions = true;
    l.target = frontPage;
    return l;
}

MatchEditorFrame::Launch MatchEditorFrame::worksheetLaunch(const QString& worksheetForm, const QString& tooFew)
{
    Launch l;
    l.nothingWhenEmpty = false;
    l.tooFew = tooFew;
    l.stopPlayer = false;
    l.shuffle = true;
    l.audienceMode = QStringLiteral("teacher");
    l.target = worksheetForm;
    return l;
}

void MatchEditorFrame::launch(const Launch& l)
{
    beginCommand(l.stopPlayer);
    if (!l.audienceMode.isEmpty())
        RORozoModule.AudienceMode = l.audienceMode;
    const int n = gather(false);
    if (n < l.minimum) {
        // Typed rows that cannot be used get the message too, with the rule they miss.
        const ExerciseFile::LeftOut out = leftOut(n);
        if (n == 0 && l.nothingWhenEmpty && out.isEmpty())
            return;
        MsgBox(out.isEmpty() ? l.tooFew : l.tooFew + "\r\r" + out.why, vbOKOnly, l.tooFewTitle);
        return;
    }
    if (l.shuffle)
        DrawShuffledItems();
    if (l.copyInstructions)
        setInstructions(instructionBox().Text());
    if (!Forms::exists(l.target))
        return;
    Hide();
    Forms::get(l.target).Show();
}
