/*
 * Gathers the messages and dialogs around saving an exercise: choosing the file to write, warning
 * about media names that will change or content that cannot be kept, and reporting failed saves
 * and media that could not be found, reached, opened or checked. chooseSaveFile checks the chosen
 * place inside waitOnFiles; any wait that does not end as Done is reported as a failed save. The
 * confirm functions return true when the save should go on. The report functions only show a
 * message, and those taking a list of names show nothing for an empty list.
 */
#include "editors/ExerciseSaving.h"

#include "formats/ExerciseFile.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/FileWaits.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"

#include "runtime/PathText.h"

#include <algorithm>
#include <memory>

using namespace rt;

namespace {

// What the teacher typed in a Save dialog: the path from below its last existing folder on.
QString typedName(const QString& path)
{
    // Starts at the name and walks back one folder at a time until a folder exists. For example,
    // with "/home/t/" existing, "/home/t/leçon 1/2.exr" steps back from "leçon 1/" and returns
    // "leçon 1/2.exr". With no earlier "/", cut becomes 0 and the whole path comes back.
    qsizetype cut = ExerciseFile::nameStart(path);
    while (cut > 1 && !dirExists(path.left(cut)))
        cut = path.lastIndexOf(u'/', cut - 2) + 1;
    return path.mid(cut);
}

} // namespace

// ---- The Save dialog -------------------------------------------------------------------------

QString ExerciseSaving::chooseSaveFile(CommonDialog& dialog, const QString& filter, const QString& initDir)
{
    // The loop goes round again only after a name with a missing folder or a No to replacing. It
    // ends empty on a cancelled dialog or an unreached place.
    for (;;) {
        dialog.setFilter(filter);
        dialog.setInitDir(initDir);
        dialog.ShowSave();
        const QString typed = dialog.FileName();
        if (typed.isEmpty())
            return QString();
        // The extension comes from the filter the teacher picked.
        const QString path = ExerciseFile::withSaveExtension(typed, filter, dialog.FilterIndex());
        // The place chosen, looked at on the job layer: the folder may lie on a share that stalls.
        struct Place {
            bool folderMissing = false;
            QString typedName;   // what was typed below the last folder there, when one is missing
            bool fileThere = false;
        };
        // The job and this loop share one Place, so the loop reads what the job found.
        const auto place = std::make_shared<Place>();
        const FileWait wait = waitOnFiles(path, [place, path, typed] {
            // The dialog shows existing folders only: a folder that is not there came from a "/"
            // typed in the name ("leçon 1/2").
            const QString folder = path.left(ExerciseFile::nameStart(path));
            // A bare name with no folder part counts as no missing folder.
            place->folderMissing = !folder.isEmpty() && !dirExists(folder);
            if (place->folderMissing)
                place->typedName = typedName(typed);
            else
                place->fileThere = fileExists(path);
        });
        if (wait != FileWait::Done) {
            // The failure names only the file part of the path.
            reportSaveFailure(path.mid(ExerciseFile::nameStart(path)), NotReached(path, wait));
            return QString();
        }
        if (place->folderMissing) {
            MsgBox(place->typedName + " : A file name cannot hold \"/\". Please choose another name.",
                   vbOKOnly + vbExclamation, "Cannot save exercise.");
            // Cleared, so the dialog opens again with no name in it.
            dialog.setFileName(QString());
            continue;
        }
        // The full path with its extension goes back into the dialog, whose title then names the
        // file in the replace question.
        dialog.setFileName(path);
        dialog.setFileTitle(path.mid(ExerciseFile::nameStart(path)));
        if (!place->fileThere)
            return path;
        const int answer = MsgBox(dialog.FileTitle() +
                                      " : This file already exists. Do you want to replace the existing file?",
                                  vbYesNo + vbExclamation, "Replace exisiting file?");
        if (answer == vbYes)
            return path;
        // No: the name is cleared and the dialog is shown again.
        dialog.setFileName(QString());
    }
}

// ---- Before and after a save ----------------------------------------------------------------

bool ExerciseSaving::confirmUnkeptCharacters(const std::vector<MatchMedia::Medium>& media, const QString& mediaFolder)
{
    constexpr qsizetype kShown = 20;   // named one by one, at most this many
    // A name that only needs composing (an accent typed apart) is no change.
    const auto chosen = [](const MatchMedia::Medium& m) {
        return MatchMedia::chosenName(m).normalized(QString::NormalizationForm_C);
    };
    // A quick pass: when no medium's NFC name differs from its plain form, no folder is read and
    // the save goes on.
    const bool anyUnkept = std::any_of(media.begin(), media.end(), [&chosen](const MatchMedia::Medium& m) {
        return !m.path.isEmpty() && MatchMedia::plainName(chosen(m)) != chosen(m);
    });
    if (!anyUnkept)
        return true;
    // Every medium that will be written under another name than the one chosen: one made of
    // plain letters, and one numbered beside it.
    QStringList renamed;
    // written holds, by medium index, the name each one will be written under; value() gives an
    // empty name past its end.
    const QStringList written = MatchMedia::namesIn(mediaFolder, media);
    for (size_t i = 0; i < media.size(); ++i) {
        const MatchMedia::Medium& m = media[i];
        // Media with no path, or written under their chosen name, are left out.
        if (m.path.isEmpty() || written.value(qsizetype(i)) == chosen(m))
            continue;
        const QString name = MatchMedia::chosenName(m);
        const QString shown = ExerciseFile::holdsControlCharacter(name) ? ExerciseFile::shownName(name) : name;
        const QString line = shown + QStringLiteral("  as  ") + written.value(qsizetype(i));
        // Media that produce the same line are listed once.
        if (!renamed.contains(line))
            renamed << line;
    }
    if (renamed.isEmpty())
        return true;
    // At most 20 lines are shown. For example, 23 renamed media show 20 lines followed by "...".
    QString list = renamed.mid(0, kShown).join(u'\r');
    if (renamed.size() > kShown)
        list += QStringLiteral("\r...");
    const QString prompt = "These pictures and sound clips will be copied into the exercise's media folder under names "
                           "the exercise file can keep:\r\r" +
                           list;
    // A question answered as it is asked: Yes or No.
    const int answer = MsgBox(prompt + "\r\rDo you want to save anyway?", vbYesNo + vbExclamation,
                              "Characters Not Kept");
    // Only Yes lets the save go on.
    return answer == vbYes;
}

// ---- What a save leaves out ------------------------------------------------------------------

QString ExerciseSaving::listOf(const QStringList& items)
{
    // An empty list gives an empty string, and one item gives itself. For example, a, b, c gives
    // "a, b and c".
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString ExerciseSaving::listRows(const QString& one, const QString& many, const QList<int>& numbers)
{
    if (numbers.isEmpty())
        return QString();
    if (numbers.size() == 1)
        return one + u' ' + QString::number(numbers.first());
    QStringList parts;
    // Runs of three or more numbers in a row become "x to y", while pairs stay apart. For example,
    // 1, 2, 3, 5, 6, 9 gives many + " 1 to 3, 5, 6 and 9"; a single 7 gives one + " 7".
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

bool ExerciseSaving::confirmLeftOut(const LeftOut& leftOut, bool nothingLeft)
{
    // Nothing left out: saving goes on without a question.
    if (leftOut.isEmpty())
        return true;
    const QString title = QStringLiteral("Not Everything Can Be Saved");
    const int answer = MsgBox(leftOut.what + " will not be saved. " + leftOut.why + "\r\rDo you want to save anyway?",
                              vbYesNo + vbQuestion, title);
    if (answer != vbYes)
        return false;
    // Even after Yes, the save stops when nothing at all could be written, and a second message
    // says why.
    if (nothingLeft) {
        MsgBox("Nothing can be saved yet. " + leftOut.why, vbOKOnly + vbExclamation, title);
        return false;
    }
    return true;
}

void ExerciseSaving::reportMissingMedia(const QStringList& names)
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

void ExerciseSaving::reportSaveFailure(const QString& fileName, const RuntimeError& e)
{
    QString prompt = fileName + QStringLiteral(" could not be saved.");
    // Saved by this account, a file shared in a class folder would leave its group's other
    // members out.
    if (const auto* shared = dynamic_cast<const GroupNotKept*>(&e)) {
        prompt += QStringLiteral("\r\r%1 belongs to the group %2, which this account may not give the file, so "
                                 "the other members of that group could no longer open it. It has been left as it "
                                 "was: please use Save As to save the exercise somewhere else.")
                      .arg(rt::pathtext::shown(shared->path()), shared->group());
        MsgBox(prompt, vbOKOnly + vbExclamation, "Cannot save exercise.");
        return;
    }
    // Other errors add whyNotSaved's reason when it gives one.
    const QString why = whyNotSaved(e);
    if (!why.isEmpty())
        prompt += QStringLiteral("\r\r") + why;
    MsgBox(prompt, vbOKOnly + vbExclamation, "Cannot save exercise.");
}

namespace {

// One medium named after `one`, or several listed after `many`.
void reportMedia(const QStringList& names, const QString& one, const QString& many, const QString& title)
{
    if (names.isEmpty())
        return;
    // One name is followed by the one text, which starts with its own space. Several names follow
    // the many heading after a blank line, one name per line.
    const QString prompt = names.size() == 1 ? names.first() + one : many + "\r\r" + names.join(u'\r');
    MsgBox(prompt, vbOKOnly + vbExclamation, title);
}

} // namespace

void ExerciseSaving::reportUnopenedMedia(const QStringList& names)
{
    reportMedia(names,
                " could not be opened as a picture or a sound clip, so it was not copied into the exercise's "
                "media folder.",
                "These files could not be opened as pictures or sound clips, so they were not copied into the "
                "exercise's media folder:",
                "File Not Copied");
}

void ExerciseSaving::reportUnreachedMedia(const QStringList& names, bool cancelled)
{
    // The wording depends on whether the wait was cancelled or ran out of time.
    if (cancelled) {
        reportMedia(names,
                    " was not copied into the exercise's media folder: the wait for the folder it lies in was "
                    "cancelled. Please save again once it can be reached.",
                    "These files were not copied into the exercise's media folder: the wait for the folders they "
                    "lie in was cancelled. Please save again once they can be reached:",
                    "File Not Copied");
        return;
    }
    reportMedia(names,
                " was not copied into the exercise's media folder: the folder it lies in gave no answer for too "
                "long. Please save again once it can be reached.",
                "These files were not copied into the exercise's media folder: the folders they lie in gave no "
                "answer for too long. Please save again once they can be reached:",
                "File Not Copied");
}

void ExerciseSaving::reportUncheckedMedia(const QStringList& names)
{
    reportMedia(names,
                " could not be checked as a sound clip: it took too long to open. It was copied into the "
                "exercise's media folder; please play it to make sure it works.",
                "These files could not be checked as sound clips: they took too long to open. They were copied "
                "into the exercise's media folder; please play them to make sure they work:",
                "File Not Checked");
}
