#pragma once
// The teacher's side of saving an exercise, shared by every editor: the Save dialog, the
// questions before a save (media names an exercise file cannot keep, what a save leaves out)
// and the messages after it (media not found, a save that failed).
#include "formats/MatchMedia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace rt {
class CommonDialog;
class RuntimeError;
}

class ExerciseSaving {
public:
    // The Save dialog of an exercise: shows it with `filter`, starting in `initDir`, appends
    // the filter's extension and asks before replacing a file; No shows the dialog again.
    // Returns the full path ("" when cancelled) and leaves the dialog's FileName and
    // FileTitle naming the file that will be written.
    static QString chooseSaveFile(rt::CommonDialog& dialog, const QString& filter, const QString& initDir);

    // Before a save: when some of `media` will be stored under plain names
    // (MatchMedia::storedName), names every medium that will be written under another name
    // than the one chosen with the name it will have in `mediaFolder` (MatchMedia::namesIn:
    // "_.ogg", "_2.ogg", "ty_2.png") and lets the teacher go on or cancel. True when the save
    // may go on.
    static bool confirmUnkeptCharacters(const std::vector<MatchMedia::Medium>& media, const QString& mediaFolder);

    // ---- What a save leaves out ----
    // What the teacher typed that an exercise file cannot hold, as an editor names it.
    struct LeftOut {
        QString what;   // "Rows 3 and 5", "Line B2", "Question 4"; empty: nothing is left out
        QString why;    // one sentence: the editor's rule ("A row counts only when ...")
        bool isEmpty() const { return what.isEmpty(); }
    };
    // "Row 3", "Rows 3 and 5", "Rows 3 to 6", "Rows 2, 4 and 7 to 9": 1-based numbers in
    // rising order, runs of three or more as a range.
    static QString listRows(const QString& one, const QString& many, const QList<int>& numbers);
    // "A, B and C".
    static QString listOf(const QStringList& items);
    // Before a save that would leave out what the teacher typed: names it and asks whether to
    // save the rest. When nothing would be left to save (`nothingLeft`), Yes says so and why.
    // True when the save may go on (nothing left out, or Yes with something to save).
    static bool confirmLeftOut(const LeftOut& leftOut, bool nothingLeft);

    // After a save: the media that could not be found, and so were not copied into the media
    // folder, named in one message (nothing when `names` is empty).
    static void reportMissingMedia(const QStringList& names);
    // After a save: the media that do not open as the picture or clip they stand for, and so
    // were not copied into the media folder, named in one message (nothing when empty).
    static void reportUnopenedMedia(const QStringList& names);
    // After a save: the clips the media library gave no answer on in time, copied into the
    // media folder all the same, named in one message (nothing when empty).
    static void reportUncheckedMedia(const QStringList& names);
    // After a save: the media whose folder gave no answer within the safety net, or whose wait
    // the teacher `cancelled`, and so were not copied into the media folder, named in one
    // message (nothing when empty).
    static void reportUnreachedMedia(const QStringList& names, bool cancelled = false);
    // After a save that failed: "<fileName> could not be saved." and, after a blank line, why
    // (the disk is full, another program is using the file ...), titled "Cannot save
    // exercise.", as an Open that fails says it. A file whose group this account may not give
    // it (rt::GroupNotKept) is named with its group, and Save As is offered as the way on.
    static void reportSaveFailure(const QString& fileName, const rt::RuntimeError& e);
};
