#include "editors/FileCommands.h"

#include "formats/ExerciseFile.h"
#include "formats/OpenFailure.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileWaits.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/SharedFiles.h"
#include "runtime/TextFile.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"


#include <algorithm>
#include <optional>

using namespace rt;

namespace {

const QString kStartPage = QStringLiteral("frmCVCreateStart");
const QString kAccents = QStringLiteral("frmAccents");

int g_exercise = 0;
std::vector<int> g_windowsLines;   // of the file being opened (noteWindowsLines)

// What was last opened or saved, in which editor and as which file.
struct Kept {
    QString editor;
    QString path;
    QStringList content;
};
std::optional<Kept> g_kept;

// A save refused its place (error 75): "Cannot save to the specified location."; for a file of
// another account, in a class folder whose files the teachers do not all may change (set up
// without its default access list), also whose it is and the way on.
void reportRefusedLocation(const RuntimeError& e)
{
    const QString prompt = QStringLiteral("Cannot save to the specified location.");
    const QString title = QStringLiteral("Path/File Access Error");
    if (const auto* other = dynamic_cast<const FileOfAnotherAccount*>(&e)) {
        MsgBox(prompt + QStringLiteral("\r\r%1 belongs to the account %2, which has not let this account change it. "
                                       "It has been left as it was: please use Save As to save the exercise "
                                       "somewhere else.")
                            .arg(rt::pathtext::shown(other->path()), other->owner()),
               vbOKOnly + vbExclamation, title);
        return;
    }
    MsgBox(prompt, vbOKOnly, title);
}

// rt::removeStaleTemporaries of `folder` on the job layer: it may lie on a share that stalls. A
// folder that gives no answer is cleaned another time.
void removeStaleTemporariesOnFiles(const QString& folder)
{
    rt::runOnFiles(withTrailingSeparator(folder), [folder] { rt::removeStaleTemporaries(folder); });
}

// The media folders in `folder` whose exercise is not there beside them (made by a Save As that
// was killed before it wrote the exercise), but for `own`: the temporaries the save left there
// go, and the folder with them when it holds nothing else (rt::removeFoldersLeftBySaves). One
// listing of `folder` on the job layer, links not followed; the media folders of the exercises
// there are cleaned when those are saved or opened.
void removeLeftMediaFolders(const QString& folder, const QString& own)
{
    const QString ownName = rt::pathtext::fileName(rt::pathtext::clean(own));
    rt::runOnFiles(withTrailingSeparator(folder), [folder, ownName] {
        rt::removeFoldersLeftBySaves(folder, [&ownName](const QString& name, const QSet<QString>& names) {
            if (name == ownName)
                return false;
            bool left = false;
            for (const ExerciseTypeInfo& type : exerciseTypes()) {
                const QString suffix = QLatin1String(type.mediaSuffix);
                if (suffix.isEmpty() || name.size() <= suffix.size() || !name.endsWith(suffix))
                    continue;
                const QString exercise = name.chopped(suffix.size()) + QLatin1String(type.extension);
                const bool there = std::any_of(names.begin(), names.end(), [&exercise](const QString& n) {
                    return n.compare(exercise, Qt::CaseInsensitive) == 0;
                });
                if (there)
                    return false;
                left = true;
            }
            return left;
        });
    });
}

} // namespace

// ---- The steps ---------------------------------------------------------------------------------

void FileCommands::beginCommand(bool stopPlayer)
{
    const Params& p = fileParams();
    if (Form* ws = loadedForm(p.worksheetForm))
        ws->Unload();
    if (stopPlayer && p.stopsPlayer)
        if (MediaPlayer* mp = player())
            ignoreFailure([&] { mp->Stop(); });
    if (p.initDirAtEveryCommand)
        fileDialog().setInitDir(startFolder());
}

QString FileCommands::startFolder() const
{
    const QString folder = RORozoModule.ExerciseFolder.toString();
    return folder.isEmpty() ? RORozoModule.DefaultFolder : folder;
}

QString FileCommands::mediaFolderOf(const QString& exerciseFolder, const QString& fileName) const
{
    return MatchMedia::folderOf(exerciseFolder, fileName, QLatin1String(exerciseType(fileParams().type).mediaSuffix));
}

void FileCommands::removeStaleMediaTemporaries(const QString& exerciseFolder, const QString& fileName) const
{
    removeStaleTemporariesOnFiles(mediaFolderOf(exerciseFolder, fileName));
}

QString FileCommands::mediaFolder() const
{
    return mediaFolderOf(RORozoModule.ExerciseFolder.toString(), RORozoModule.ExerciseFileName);
}

void FileCommands::setIdentity(const QString& path, const QString& fileName)
{
    auto& m = RORozoModule;
    m.ExercisePath = path;
    m.ExerciseFileName = fileName;
    m.ExerciseFolder = path.left(path.size() - fileName.size());
    m.ExerciseBaseName = ExerciseFile::baseName(fileName);
}

void FileCommands::reportFileError(const RuntimeError& e, const QString& fileName, const QString& path, bool saving)
{
    switch (e.number()) {
    case err::DeviceUnavailable:
        MsgBox("Device not available", vbOKOnly, "Please Try Again");
        return;
    case err::PathFileAccessError:
        // A file system mounted read-only is told as such, with the other reasons a save fails.
        if (saving && !dynamic_cast<const GroupNotKept*>(&e) && e.osError() != EROFS) {
            reportRefusedLocation(e);
            return;
        }
        break;
    case err::FileNotFound:
        if (!fileDialog().FileName().isEmpty()) {
            MsgBox("File Not Found", vbOKOnly, "");
            return;
        }
        break;
    default:
        break;
    }
    if (saving)
        ExerciseSaving::reportSaveFailure(fileName, e);
    else
        MsgBox(openfailure::prompt(fileName, openfailure::reason(e, path)), vbOKOnly + vbExclamation,
               openfailure::title());
}

bool FileCommands::writeTo(const QString& path, const QString& fileName, bool pointAt)
{
    const rt::FileAction action;
    const QString folder = path.left(path.size() - fileName.size());
    std::vector<MatchMedia::Result> copied;
    try {
        if (!ExerciseSaving::confirmUnkeptCharacters(savedMedia(), mediaFolderOf(folder, fileName)))
            return false;
        // What killed saves left in the media folder goes, as in the exercise's folder when its
        // file is written, and so does a media folder a killed Save As left there.
        removeStaleMediaTemporaries(folder, fileName);
        removeLeftMediaFolders(folder, mediaFolderOf(folder, fileName));
        // A save that fails takes back the media folder and copies it made.
        rt::SaveUndo undo;
        copied = writeFiles(path, mediaFolderOf(folder, fileName), pointAt);
        undo.keep();
    } catch (const NotReached& e) {
        // The exercise's own folder is named for its share, whichever of its folders was waited
        // on; a folder that leads to another share (its media folder a link into it) by the
        // folder on that share where the wait stopped, as the wait's strip named it.
        reportFileError(rt::onOneShare(e.path(), folder)
                            ? NotReached(path, e.why())
                            : NotReached(rt::folderNamedByWait(e.path()), e.why()),
                        fileName, path, true);
        return false;
    } catch (const RuntimeError& e) {
        reportFileError(e, fileName, path, true);
        return false;
    }
    QStringList missing;
    for (const MatchMedia::Result& r : copied)
        if (r.missing)
            missing << r.name;
    ExerciseSaving::reportMissingMedia(missing);
    ExerciseSaving::reportUnopenedMedia(MatchMedia::unopenedNames(copied));
    ExerciseSaving::reportUncheckedMedia(MatchMedia::uncheckedNames(copied));
    // Told as cancelled only when the teacher ended every wait that left media out.
    const std::vector<FileAction::Unreached> out = action.unreached();
    const bool cancelled = !out.empty() && std::all_of(out.begin(), out.end(), [](const FileAction::Unreached& u) {
        return u.why == FileWait::Cancelled;
    });
    ExerciseSaving::reportUnreachedMedia(MatchMedia::unreachedNames(copied), cancelled);
    return true;
}

bool FileCommands::saveThroughDialog(bool pointAt)
{
    const Params& p = fileParams();
    rt::CommonDialog& dialog = fileDialog();
    const QString path = ExerciseSaving::chooseSaveFile(dialog, QLatin1String(exerciseType(p.type).editorFilter), startFolder());
    if (path.isEmpty()) {
        dialog.setFileName(QString());
        return false;
    }
    const QString fileName = dialog.FileTitle();
    // The name is taken only once the file is written, so a failed save leaves the
    // exercise under the name it had.
    if (!writeTo(path, fileName, pointAt))
        return false;
    setIdentity(path, fileName);
    editorForm().setCaption((p.savedCaption.isEmpty() ? p.caption : p.savedCaption) + fileName);
    return true;
}

bool FileCommands::confirmLeftOut(int count)
{
    return ExerciseSaving::confirmLeftOut(leftOut(count), nothingToSave(count));
}

bool FileCommands::askSaveChanges()
{
    const rt::FileAction action;
    auto& m = RORozoModule;
    const int count = takeContent();
    if (count == 0 && leftOut(count).isEmpty())   // nothing typed
        return true;
    if (unchanged(count))
        return true;
    const QString name = m.ExerciseFileName.isEmpty() ? QStringLiteral("untitled") : m.ExerciseFileName;
    const int answer =
        MsgBox("Do you want to save changes to " + name + " ?", vbYesNoCancel + vbExclamation, "Save Changes?");
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    // Content that cannot be saved gets the checks of Save with their messages.
    if (!confirmLeftOut(count) || !maySave(count, SaveKind::Offered))
        return false;
    const bool saved = m.ExerciseFileName.isEmpty() ? saveThroughDialog(false)
                                                    : writeTo(m.ExercisePath.toString(), m.ExerciseFileName, false);
    if (fileParams().emptyNameAfterSave)
        fileDialog().setFileName(QString());
    if (saved)
        noteKept();   // a cancelled Open then leaves the editor as it was saved
    return saved;
}

// ---- What the file holds -------------------------------------------------------------------

void FileCommands::noteKept()
{
    const int count = takeContent();
    QStringList content = savedContent(count);
    content << leftOut(count).what;
    g_kept = Kept{editorForm().Name(), RORozoModule.ExercisePath.toString(), content};
}

void FileCommands::forgetKept() { g_kept.reset(); }

bool FileCommands::unchanged(int count)
{
    const auto& m = RORozoModule;
    if (!g_kept || g_kept->editor != editorForm().Name() || m.ExerciseFileName.isEmpty() ||
        g_kept->path != m.ExercisePath.toString())
        return false;
    QStringList content = savedContent(count);
    content << leftOut(count).what;
    return content == g_kept->content;
}

void FileCommands::takeOpened(const QString& path, const QString& fileName, const std::function<void()>& commit)
{
    setIdentity(path, fileName);
    commit();
    keepEditorLanguage();
    showOpened();
    shownEditor().noteKept();
    shownEditor().opened();
}

// ---- The commands ------------------------------------------------------------------------------

void FileCommands::saveExercise() { save(SaveKind::Save); }

void FileCommands::saveExerciseAs() { save(SaveKind::SaveAs); }

void FileCommands::save(SaveKind kind)
{
    // One action: a folder that gives no answer is waited for once.
    const rt::FileAction action;
    beginCommand();
    if (fileParams().emptyNameBeforeCommand)
        fileDialog().setFileName(QString());
    const int count = takeContent();
    if (!confirmLeftOut(count) || !maySave(count, kind))
        return;
    auto& m = RORozoModule;
    const bool saved = kind == SaveKind::SaveAs || m.ExerciseFileName.isEmpty()
                           ? saveThroughDialog(true)
                           : writeTo(m.ExercisePath.toString(), m.ExerciseFileName, true);
    if (fileParams().emptyNameAfterSave)
        fileDialog().setFileName(QString());
    if (saved) {
        takeContent();
        noteKept();
    }
}

void FileCommands::newExercise()
{
    beginCommand();
    leaveExercise(fileParams().choosers);
    if (!askSaveChanges())
        return;
    RORozoModule.ExerciseFileName.clear();
    forgetKept();
    startNew();
}

void FileCommands::openExercise()
{
    const Params& p = fileParams();
    rt::CommonDialog& dialog = fileDialog();
    const rt::FileAction action;
    beginCommand();
    leaveExercise(p.choosers);
    if (!askSaveChanges())
        return;
    if (p.emptyNameBeforeCommand)
        dialog.setFileName(QString());
    dialog.setFilter(QLatin1String(exerciseType(p.type).editorFilter));
    dialog.setInitDir(startFolder());
    dialog.ShowOpen();
    const QString path = dialog.FileName();
    if (path.isEmpty())
        return;
    const QString fileName = dialog.FileTitle();
    const QString folder = path.left(path.size() - fileName.size());
    // What killed saves left beside the exercise and in its media folder goes when it is opened:
    // both folders are looked at side by side with the file's read, which does not depend on
    // them.
    const QString media = mediaFolderOf(folder, fileName);
    std::vector<rt::FileLook> sweeps;
    sweeps.push_back({withTrailingSeparator(folder), [folder] { rt::removeStaleTemporaries(folder); }});
    sweeps.push_back({withTrailingSeparator(media), [media] { rt::removeStaleTemporaries(media); }});

    // The whole file is read and checked before anything changes, so a file that fails
    // half-way leaves the editor, its content and its file name as they were. It is read on
    // the job layer, the window drawing: it may lie on a share that stalls.
    std::function<void()> commit;
    g_windowsLines.clear();
    try {
        const rt::FileReadAhead ahead(path, std::move(sweeps));
        commit = readFile(path, media);
    } catch (const RuntimeError& e) {
        // A folder, a pipe, a device, a damaged or huge file, or one that may not be read.
        if (openfailure::isRefusal(e))
            MsgBox(openfailure::prompt(fileName, openfailure::reason(e, path)), vbOKOnly + vbExclamation,
                   openfailure::title());
        else
            reportFileError(e, fileName, path, false);
    }
    if (!commit) {
        dialog.setFileName(QString());
        return;
    }
    takeOpened(path, fileName, commit);
    if (!g_windowsLines.empty())
        MsgBox(windowsLinesMessage(fileName, g_windowsLines), vbOKOnly + vbExclamation);
}

void FileCommands::closeAndReturn()
{
    beginCommand();
    leaveExercise(fileParams().choosers);
    if (!askSaveChanges())
        return;
    pointStartPageBack(startFolder());
    forgetKept();
    clearForReturn();
    // The editor's windows go with it; the palette comes back on the next Accents+.
    for (const QString& form : {fileParams().helpForm, kAccents})
        if (Form* f = loadedForm(form))
            f->Unload();
    editorForm().Unload();
    if (Forms::exists(kStartPage))
        Forms::get(kStartPage).Show();
}

// ---- The exercise the editors hold ---------------------------------------------------------

int FileCommands::currentExercise() { return g_exercise; }

void FileCommands::noteWindowsLines(const std::vector<int>& lines) { g_windowsLines = lines; }

QString FileCommands::windowsLinesMessage(const QString& fileName, const std::vector<int>& lines)
{
    // A file read whole in the wrong form would name every line: the first ten are enough to
    // look at.
    constexpr size_t kNamed = 10;
    QStringList named;
    for (size_t i = 0; i < lines.size() && i < kNamed; ++i)
        named << QString::number(lines[i]);
    QString which = lines.size() == 1 ? QStringLiteral("Line ") + named.front()
                                      : QStringLiteral("Lines ") + named.join(QStringLiteral(", "));
    if (lines.size() > kNamed)
        which += QStringLiteral(" and %1 more").arg(lines.size() - kNamed);
    return QStringLiteral("%1 of %2 %3 not in the UTF-8 form of the file's other lines, and %4 read as "
                          "Windows-1252 text. Please check that %5 letters are right before you save.")
        .arg(which, fileName, lines.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             lines.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"),
             lines.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"));
}

void FileCommands::leaveExercise(const QStringList& choosers)
{
    ++g_exercise;
    for (const QString& name : choosers) {
        if (!Forms::exists(name))
            continue;
        Form& chooser = Forms::get(name);
        if (chooser.loaded())
            chooser.Unload();
    }
}

void FileCommands::pointStartPageBack(const QString& exerciseFolder)
{
    auto& m = RORozoModule;
    rt::CommonDialog* dialog = nullptr;
    if (rt::Forms::exists(kStartPage))
        dialog = rt::Forms::get(kStartPage).find<rt::CommonDialog>(QStringLiteral("CommonDialog1"));
    const QString& name = m.ExerciseFileName;
    if (!name.isEmpty()) {
        QString first = exerciseFolder;
        if (leaving::isBrowserCacheName(name)) {
            m.ExerciseFolder = m.DefaultFolder;
            first = m.DefaultFolder;
        }
        if (dialog)
            dialog->setInitDir(first);
    }
    m.ExerciseFileName.clear();
    if (dialog)
        dialog->setFileName(QString());
}

rt::Form* FileCommands::loadedForm(const QString& name)
{
    if (name.isEmpty() || !rt::Forms::exists(name))
        return nullptr;
    rt::Form& f = rt::Forms::get(name);
    return f.loaded() ? &f : nullptr;
}

void FileCommands::keepEditorLanguage()
{
    RORozoModule.LanguageOffset = ExerciseFile::editorLanguage(RORozoModule.LanguageOffset);
}

QString FileCommands::languageMenuCaption()
{
    const int offset = ExerciseFile::outputLanguage(RORozoModule.LanguageOffset);
    QString name = QStringLiteral("English");
    if (offset == 300)
        name = QStringLiteral("Welsh");
    else if (offset == 600)
        name = QStringLiteral("French");
    else if (offset == 900)
        name = QStringLiteral("Italian");
    return QStringLiteral("[Output Language = %1]").arg(name);
}
