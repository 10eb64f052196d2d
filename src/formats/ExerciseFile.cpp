#include "formats/ExerciseFile.h"

#include "formats/MatchMedia.h"
#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFileInfo>

using namespace rt;

namespace {

int g_exercise = 0;

// The name part of a path (after its last separator).
qsizetype nameStart(const QString& path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

// What the teacher typed in a Save dialog: the path from below its last existing folder on.
QString typedName(const QString& path)
{
    qsizetype cut = nameStart(path);
    while (cut > 1 && !dirExists(path.left(cut)))
        cut = qMax(path.lastIndexOf(u'/', cut - 2), path.lastIndexOf(u'\\', cut - 2)) + 1;
    return path.mid(cut);
}

// The pictures read are kept for the exercise open now.
void keepExercisePictures()
{
    const auto& m = RORozoModule;
    rt::keepPicturesFor(m.ExerciseFolder.toString() + m.ExerciseFileName);
}

} // namespace

// ---- Names ----------------------------------------------------------------------------------

QString ExerciseFile::filterExtension(const QString& filter, int filterIndex)
{
    const QStringList parts = filter.split(u'|');
    const int at = 2 * (filterIndex >= 1 ? filterIndex - 1 : 0) + 1;
    if (at >= parts.size())
        return QString();
    const QStringList patterns = parts[at].split(u';', Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return QString();
    const QString pattern = patterns.first().trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    const QString ext = pattern.mid(1);
    if (ext.size() < 2 || ext.contains(u'*') || ext.contains(u'?') || ext.indexOf(u'.', 1) >= 0)
        return QString();
    return ext;
}

QString ExerciseFile::withSaveExtension(const QString& path, const QString& filter, int filterIndex)
{
    const QString ext = filterExtension(filter, filterIndex);
    if (ext.isEmpty() || path.isEmpty())
        return path;
    QString result = path;
    const qsizetype start = nameStart(result);
    while (result.size() > start && result.endsWith(u'.'))
        result.chop(1);
    if (result.size() == start)   // nothing but dots: leave the dialog's answer alone
        return path;
    if (result.endsWith(ext, Qt::CaseInsensitive))
        return result;
    return result + ext;
}

QString ExerciseFile::baseName(const QString& fileName)
{
    const QString name = fileName.mid(nameStart(fileName));
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExerciseFile::chooseSaveFile(CommonDialog& dialog, const QString& filter, const QString& initDir)
{
    for (;;) {
        dialog.setFilter(filter);
        dialog.setInitDir(initDir);
        dialog.ShowSave();
        const QString typed = dialog.FileName();
        if (typed.isEmpty())
            return QString();
        const QString path = withSaveExtension(typed, filter, dialog.FilterIndex());
        // The dialog shows existing folders only: a folder that is not there came from a "/"
        // typed in the name ("leçon 1/2").
        const QString folder = path.left(nameStart(path));
        if (!folder.isEmpty() && !dirExists(folder)) {
            MsgBox(typedName(typed) + " : A file name cannot hold \"/\". Please choose another name.",
                   vbOKOnly + vbExclamation, "Cannot save exercise.");
            dialog.setFileName(QString());
            continue;
        }
        dialog.setFileName(path);
        dialog.setFileTitle(path.mid(nameStart(path)));
        if (!fileExists(path))
            return path;
        const int answer = MsgBox(dialog.FileTitle() +
                                      " : This file already exists. Do you want to replace the existing file?",
                                  vbYesNo + vbExclamation, "Replace exisiting file?");
        if (answer == vbYes)
            return path;
        dialog.setFileName(QString());
    }
}

// ---- Windows-1252 ---------------------------------------------------------------------------

QString ExerciseFile::unkeptCharacters(const QStringList& texts)
{
    QString unkept;
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, width);
            i += width - 1;
            if (fromCp1252(toCp1252(ch)) != ch && !unkept.contains(ch))
                unkept += ch;
        }
    }
    return unkept;
}

bool ExerciseFile::confirmUnkeptCharacters(const QStringList& texts)
{
    const QString unkept = unkeptCharacters(texts);
    if (unkept.isEmpty())
        return true;
    // Named one by one, at most twenty of them.
    QStringList shown;
    for (qsizetype i = 0; i < unkept.size() && shown.size() < 20; ++i) {
        const qsizetype width = unkept[i].isHighSurrogate() && i + 1 < unkept.size() ? 2 : 1;
        shown << unkept.mid(i, width);
        i += width - 1;
    }
    QString list = shown.join(u' ');
    if (shown.join(QString()).size() < unkept.size())
        list += QStringLiteral(" ...");
    const int answer = MsgBox("These characters cannot be kept in the exercise file: " + list +
                                  "\r\rThey will be saved as \"?\". Do you want to save anyway?",
                              vbOKCancel + vbExclamation, "Characters Not Kept");
    return answer == vbOK;
}

// ---- What a save leaves out ------------------------------------------------------------------

QString ExerciseFile::listOf(const QStringList& items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString ExerciseFile::listRows(const QString& one, const QString& many, const QList<int>& numbers)
{
    if (numbers.isEmpty())
        return QString();
    if (numbers.size() == 1)
        return one + u' ' + QString::number(numbers.first());
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (j - i >= 2) {
            parts << QStringLiteral("%1 to %2").arg(numbers[i]).arg(numbers[j]);
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(numbers[k]);
        }
        i = j + 1;
    }
    return many + u' ' + listOf(parts);
}

bool ExerciseFile::confirmLeftOut(const LeftOut& leftOut, bool nothingLeft)
{
    if (leftOut.isEmpty())
        return true;
    const QString title = QStringLiteral("Not Everything Can Be Saved");
    const int answer = MsgBox(leftOut.what + " will not be saved. " + leftOut.why + "\r\rDo you want to save anyway?",
                              vbYesNo + vbQuestion, title);
    if (answer != vbYes)
        return false;
    if (nothingLeft) {
        MsgBox("Nothing can be saved yet. " + leftOut.why, vbOKOnly + vbExclamation, title);
        return false;
    }
    return true;
}

void ExerciseFile::reportMissingMedia(const QStringList& names)
{
    if (names.isEmpty())
        return;
    const QString prompt =
        names.size() == 1
            ? names.first() + " could not be found, so it was not copied into the exercise's media folder."
            : "These files could not be found, so they were not copied into the exercise's media folder:\r\r" +
                  names.join(u'\r');
    MsgBox(prompt, vbOKOnly + vbExclamation, "File Not Found");
}

// ---- Media names ----------------------------------------------------------------------------

QString ExerciseFile::mediaName(const QString& line, bool* rejected)
{
    const bool bad = !line.isEmpty() && !isBareFileName(line);
    if (rejected)
        *rejected = bad;
    return bad ? QString() : line;
}

rt::Variant ExerciseFile::languageOffsetOf(const QString& line)
{
    const double offset = val(line);
    if (offset != 0 && offset != 300 && offset != 600 && offset != 900)
        return 0;
    return isNumeric(line) ? Variant(line) : Variant(offset);
}

// ---- Choosers -------------------------------------------------------------------------------

int ExerciseFile::currentExercise() { return g_exercise; }

void ExerciseFile::leaveExercise(const QStringList& choosers)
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

QByteArray ExerciseFile::readBytes(const QString& path, qint64 maxBytes) { return rt::readFileBytes(path, maxBytes); }

QString ExerciseFile::mediaPath(const QString& mediaFolder, const QString& name)
{
    return rt::regularFileIn(mediaFolder, name);
}

QString ExerciseFile::mediaFile(const QString& path)
{
    const qsizetype start = nameStart(path);
    if (start == 0)
        return QString();
    return mediaPath(path.left(start), path.mid(start));
}

QString ExerciseFile::mediaFile(const QString& mediaFolder, const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype start = nameStart(path);
    if (!mediaFolder.isEmpty() && QDir::cleanPath(path.left(start)) == QDir::cleanPath(mediaFolder))
        return mediaFile(path);
    return rt::isRegularFile(path) ? path : QString();
}

QString ExerciseFile::mediaSuffixOf(const QString& fileName)
{
    static const std::pair<const char*, const char*> kSuffixes[] = {
        {".QXL", "_sounds"}, {".QXS", "_sounds"}, {".QTX", "_sounds"}, {".QXP", "_pics"},
        {".QSS", "_files"},  {".QXM", "_files"},  {".QXD", "_dialsound"},
    };
    for (const auto& [extension, suffix] : kSuffixes)
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return QString::fromLatin1(suffix);
    return QString();
}

QString ExerciseFile::currentMediaFolder()
{
    const auto& m = RORozoModule;
    const QString suffix = mediaSuffixOf(m.ExerciseFileName);
    return suffix.isEmpty() ? QString() : MatchMedia::folderOf(m.ExerciseFolder.toString(), m.ExerciseFileName, suffix);
}

QString ExerciseFile::editorMediaFile(const QString& path) { return mediaFile(currentMediaFolder(), path); }

QString ExerciseFile::fileToOpen(const QString& path)
{
    return rt::App::program() == rt::App::Program::Play ? mediaFile(path) : editorMediaFile(path);
}

rt::Picture ExerciseFile::mediaPicture(const QString& path, QSize shownAt)
{
    try {
        return loadMediaPicture(path, shownAt);
    } catch (const rt::RuntimeError&) {
        return rt::Picture();
    }
}

rt::Picture ExerciseFile::loadMediaPicture(const QString& path, QSize shownAt)
{
    if (path.isEmpty())
        return rt::Picture();
    const QString file = fileToOpen(path);
    if (file.isEmpty())
        throw rt::RuntimeError(rt::err::FileNotFound, QStringLiteral("File not found"));
    keepExercisePictures();
    return rt::LoadPicture(file, shownAt);
}

void ExerciseFile::readPicturesAhead(const std::vector<std::pair<QString, QSize>>& pictures)
{
    std::vector<std::pair<QString, QSize>> files;
    for (const auto& [path, shownAt] : pictures) {
        if (!path.isEmpty())
            files.emplace_back(fileToOpen(path), shownAt);
    }
    keepExercisePictures();
    rt::readPicturesAhead(files);
}

void ExerciseFile::giveClip(rt::MediaPlayer& player, const QString& path)
{
    const QString file = fileToOpen(path);
    rt::ignoreFailure([&] { player.setFileName(file); });
}

void ExerciseFile::pointStartPageBack(const QString& exerciseFolder)
{
    auto& m = RORozoModule;
    rt::CommonDialog* dialog = nullptr;
    if (rt::Forms::exists(QStringLiteral("frmCVCreateStart")))
        dialog = rt::Forms::get(QStringLiteral("frmCVCreateStart")).find<rt::CommonDialog>(QStringLiteral("CommonDialog1"));
    const QString& name = m.ExerciseFileName;
    if (!name.isEmpty()) {
        QString first = exerciseFolder;
        if (name.size() >= 5 && name[name.size() - 5] == u']') {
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

rt::Form* ExerciseFile::loadedForm(const QString& name)
{
    if (name.isEmpty() || !rt::Forms::exists(name))
        return nullptr;
    rt::Form& f = rt::Forms::get(name);
    return f.loaded() ? &f : nullptr;
}

QString ExerciseFile::languageMenuCaption()
{
    const rt::Variant& offset = RORozoModule.LanguageOffset;
    QString name = QStringLiteral("English");
    if (offset == 300)
        name = QStringLiteral("Welsh");
    else if (offset == 600)
        name = QStringLiteral("French");
    else if (offset == 900)
        name = QStringLiteral("Italian");
    return QStringLiteral("[Output Language = %1]").arg(name);
}
