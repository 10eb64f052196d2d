#include "editors/text/TextEditorFrame.h"

#include "editors/match/MediaChooser.h"
#include "formats/ExerciseFile.h"
#include "formats/OpenFailure.h"
#include "formats/TextFormat.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

const QString kStartPage = QStringLiteral("frmCVCreateStart");
const QString kAccents = QStringLiteral("frmAccents");

// A file that is not an exercise of the editor's type, or is cut short.
void reportDamaged(const QString& fileName, const QString& why)
{
    MsgBox(openfailure::prompt(fileName, why), vbOKOnly + vbExclamation, openfailure::title());
}

} // namespace

TextEditorFrame::TextEditorFrame(const char* name, Params params) : Form(name), params_(std::move(params))
{
    mnuFile.setCaption("File");
    mnuNewItem.setCaption("New");
    mnuOpenItem.setCaption("Open");
    mnuSaveItem.setCaption("Save");
    mnuSaveAsItem.setCaption("Save As");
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

    mnuNewItem.Click = [this] { mnuNewItem_Click(); };
    mnuOpenItem.Click = [this] { mnuOpenItem_Click(); };
    mnuSaveItem.Click = [this] { mnuSaveItem_Click(); };
    mnuSaveAsItem.Click = [this] { mnuSaveAsItem_Click(); };
    mnuReturnItem.Click = [this] { mnuReturnItem_Click(); };
    mnuHelp.Click = [this] { mnuHelp_Click(); };
    mnuAccentsItem.Click = [this] { mnuAccentsItem_Click(); };
    mnuEnglishItem.Click = [this] { mnuEnglishItem_Click(); };
    mnuWelshItem.Click = [this] { mnuWelshItem_Click(); };
    mnuFrenchItem.Click = [this] { mnuFrenchItem_Click(); };
    mnuItalianItem.Click = [this] { mnuItalianItem_Click(); };
}

TextEditorFrame& TextEditorFrame::current() { return static_cast<TextEditorFrame&>(Forms::get(Name())); }

QString TextEditorFrame::startFolder() const
{
    const QString folder = RORozoModule.ExerciseFolder.toString();
    return folder.isEmpty() ? RORozoModule.DefaultFolder : folder;
}

QString TextEditorFrame::mediaFolderOf(const QString& exerciseFolder, const QString& fileName) const
{
    return MatchMedia::folderOf(exerciseFolder, fileName, params_.mediaSuffix);
}

// ---- Load, caption and language ------------------------------------------------------------

void TextEditorFrame::Form_Load()
{
    CommonDialog1.setInitDir(startFolder());
    mnuFrenchItem.setVisible(false);
    mnuItalianItem.setVisible(false);
    if (RORozoModule.LanguageOffset > 300)
        RORozoModule.LanguageOffset = 0;
    setLanguageCaption();
    setTitleCaption();
    loadContent();
}

void TextEditorFrame::setTitleCaption()
{
    const QString& name = RORozoModule.ExerciseFileName;
    setCaption(params_.caption + (name.isEmpty() ? QStringLiteral("Untitled") : name));
}

void TextEditorFrame::setLanguageCaption()
{
    mnuLang.setCaption(ExerciseFile::languageMenuCaption());
}

void TextEditorFrame::setLanguage(int offset)
{
    RORozoModule.LanguageOffset = offset;
    setLanguageCaption();
    languageChanged();
}

void TextEditorFrame::mnuHelp_Click()
{
    if (Forms::exists(params_.helpForm))
        Forms::get(params_.helpForm).Show();
}

void TextEditorFrame::mnuAccentsItem_Click()
{
    if (Forms::exists(kAccents))
        Forms::get(kAccents).Show();
}

// ---- Shared steps --------------------------------------------------------------------------

void TextEditorFrame::beginCommand(bool stopPlayer)
{
    if (Form* ws = ExerciseFile::loadedForm(params_.worksheetForm))
        ws->Unload();
    if (stopPlayer && params_.stopsPlayer)
        if (MediaPlayer* p = player())
            ignoreFailure([&] { p->Stop(); });
    if (params_.initDirAtEveryCommand)
        CommonDialog1.setInitDir(startFolder());
}

void TextEditorFrame::reportFileError(const RuntimeError& e)
{
    switch (e.number()) {
    case err::DeviceUnavailable:
        MsgBox("Device not available", vbOKOnly, "Please Try Again");
        return;
    case err::PathFileAccessError:
        MsgBox("Cannot save to the specified location.", vbOKOnly, "Path/File Access Error");
        return;
    case err::FileNotFound:
        if (!CommonDialog1.FileName().isEmpty())
            MsgBox("File Not Found", vbOKOnly, "");
        return;
    case err::PermissionDenied:   // the exercise file itself is held by another program
        return;
    default:
        // A full disk or a vanished folder must not pass for a finished save.
        MsgBox(QStringLiteral("Run-time error '%1':\r\r%2").arg(e.number()).arg(e.description()), vbCritical);
        return;
    }
}

void TextEditorFrame::setIdentity(const QString& path, const QString& fileName)
{
    auto& m = RORozoModule;
    m.ExercisePath = path;
    m.ExerciseFileName = fileName;
    m.ExerciseFolder = path.left(path.size() - fileName.size());
    m.ExerciseBaseName = ExerciseFile::baseName(fileName);
}

bool TextEditorFrame::writeTo(const QString& path, const QString& fileName)
{
    if (!ExerciseFile::confirmUnkeptCharacters(savedTexts()))
        return false;
    const QString folder = path.left(path.size() - fileName.size());
    std::vector<MatchMedia::Result> copied;
    try {
        copied = writeExercise(path, mediaFolderOf(folder, fileName));
    } catch (const RuntimeError& e) {
        reportFileError(e);
        return false;
    }
    QStringList missing;
    for (const MatchMedia::Result& r : copied)
        if (r.missing)
            missing << r.name;
    ExerciseFile::reportMissingMedia(missing);
    reportUnopenedMedia(copied);
    return true;
}

bool TextEditorFrame::saveThroughDialog()
{
    const QString path = ExerciseFile::chooseSaveFile(CommonDialog1, params_.filter, startFolder());
    if (path.isEmpty()) {
        CommonDialog1.setFileName(QString());
        return false;
    }
    const QString fileName = CommonDialog1.FileTitle();
    // The name is taken only once the file is written, so a failed save leaves the
    // exercise under the name it had.
    if (!writeTo(path, fileName))
        return false;
    setIdentity(path, fileName);
    setTitleCaption();
    return true;
}

bool TextEditorFrame::confirmLeftOut(int count)
{
    return ExerciseFile::confirmLeftOut(leftOut(count), !hasContent(count));
}

bool TextEditorFrame::askSaveChanges(int count)
{
    auto& m = RORozoModule;
    if (count == 0 && leftOut(count).isEmpty())   // nothing typed
        return true;
    const QString name = m.ExerciseFileName.isEmpty() ? QStringLiteral("untitled") : m.ExerciseFileName;
    const int answer =
        MsgBox("Do you want to save changes to " + name + " ?", vbYesNoCancel + vbExclamation, "Save Changes?");
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    // Content too short to save gets the checks of Save with their messages.
    if (!confirmLeftOut(count) || !checkSave(count, hasContent(count)))
        return false;
    const bool saved = m.ExerciseFileName.isEmpty() ? saveThroughDialog()
                                                    : writeTo(m.ExercisePath.toString(), m.ExerciseFileName);
    if (params_.emptyNameAfterSave)
        CommonDialog1.setFileName(QString());
    return saved;
}

// ---- File menu -----------------------------------------------------------------------------

void TextEditorFrame::mnuSaveItem_Click()
{
    beginCommand();
    if (params_.emptyNameBeforeCommand)
        CommonDialog1.setFileName(QString());
    const int count = collect();
    if (!confirmLeftOut(count) || !checkSave(count, false))
        return;
    auto& m = RORozoModule;
    if (m.ExerciseFileName.isEmpty())
        saveThroughDialog();
    else
        writeTo(m.ExercisePath.toString(), m.ExerciseFileName);
    if (params_.emptyNameAfterSave)
        CommonDialog1.setFileName(QString());
}

void TextEditorFrame::mnuSaveAsItem_Click()
{
    beginCommand();
    if (params_.emptyNameBeforeCommand)
        CommonDialog1.setFileName(QString());
    const int count = collect();
    if (!confirmLeftOut(count) || !checkSave(count, false))
        return;
    saveThroughDialog();
    if (params_.emptyNameAfterSave)
        CommonDialog1.setFileName(QString());
}

void TextEditorFrame::mnuNewItem_Click()
{
    beginCommand();
    ExerciseFile::leaveExercise(params_.choosers);
    if (!askSaveChanges(collect()))
        return;
    RORozoModule.ExerciseFileName.clear();
    clearExercise(false);
    if (params_.reloadOnNew) {
        Unload();
        current().Show();
        return;
    }
    setTitleCaption();
}

void TextEditorFrame::mnuOpenItem_Click()
{
    beginCommand();
    ExerciseFile::leaveExercise(params_.choosers);
    if (!askSaveChanges(collect()))
        return;
    if (params_.emptyNameBeforeCommand)
        CommonDialog1.setFileName(QString());
    CommonDialog1.setFilter(params_.filter);
    CommonDialog1.setInitDir(startFolder());
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName();
    if (path.isEmpty())
        return;
    const QString fileName = CommonDialog1.FileTitle();
    const QString folder = path.left(path.size() - fileName.size());

    // The whole file is read and checked before anything changes, so a file that fails
    // half-way leaves the editor, its content and its file name as they were.
    std::function<void()> commit;
    try {
        commit = readExercise(path, mediaFolderOf(folder, fileName));
    } catch (const RuntimeError& e) {
        // A folder, a pipe, a device, a damaged or huge file, or one that may not be read.
        if (openfailure::isRefusal(e))
            reportDamaged(fileName, openfailure::reason(e, path));
        else
            reportFileError(e);
    }
    if (!commit) {
        CommonDialog1.setFileName(QString());
        return;
    }
    setIdentity(path, fileName);
    commit();
    if (RORozoModule.LanguageOffset > 300)
        RORozoModule.LanguageOffset = 0;

    Unload();
    TextEditorFrame& editor = current();
    editor.Load();
    editor.showExercise();
    editor.setTitleCaption();
    editor.setLanguageCaption();
    editor.CommonDialog1.setFileName(QString());
    editor.Show();
    editor.opened();
}

void TextEditorFrame::mnuReturnItem_Click()
{
    beginCommand();
    ExerciseFile::leaveExercise(params_.choosers);
    if (!askSaveChanges(collect()))
        return;
    auto& m = RORozoModule;
    ExerciseFile::pointStartPageBack(startFolder());
    m.DemoExercisePath.clear();
    clearExercise(true);
    for (const QString& form : {params_.helpForm, kAccents})
        if (Form* f = ExerciseFile::loadedForm(form))
            f->Unload();
    Unload();
    if (Forms::exists(kStartPage))
        Forms::get(kStartPage).Show();
}
