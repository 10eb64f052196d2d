#pragma once
// The File menu that every exercise editor shares: New, Open, Save, Save As and Close and
// Return, the save-changes question, the reports of a file that cannot be opened or saved,
// and the exercise the editors hold. An editor frame takes it in and supplies the steps that
// differ: how it takes its content, checks and writes it, reads a file and shows what it read.
#include "editors/ExerciseSaving.h"
#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace rt {
class CommonDialog;
class Form;
class MediaPlayer;
class RuntimeError;
}

class FileCommands {
public:
    // What differs from one editor's File menu to the next.
    struct Params {
        QString caption;          // the titled caption before the file name ("Dialogue Input - ")
        QString savedCaption;     // after a save that chose a name; empty = caption
        ExerciseType type = ExerciseType::TextMatch; // its Open and Save As filter, its media folder
        QString worksheetForm;    // closed at the start of every command; empty = none
        QString helpForm;         // closed by Close and Return
        // The editor's media choosers: New, Open and Close and Return unload any that is
        // open, and one left open applies nothing to the next exercise.
        QStringList choosers;
        bool stopsPlayer = true;  // the media player stops at the start of every command
        // The dialogs' folder is set again at the start of every file command, not only at
        // the window's load and at Open.
        bool initDirAtEveryCommand = false;
        // When the dialog's file name is emptied, so that the next dialog proposes none.
        bool emptyNameAfterSave = false;      // the end of Save and Save As, also after an error
        bool emptyNameBeforeCommand = false;  // the start of Save, Save As and Open
    };
    // The save an editor checks its content for.
    enum class SaveKind { Save, SaveAs, Offered };   // Offered: before New, Open, Close and Return

    virtual ~FileCommands() = default;

    // ---- The commands ----
    void newExercise();
    void openExercise();
    void saveExercise();
    void saveExerciseAs();
    void closeAndReturn();

    // ---- The exercise the editors hold ----
    // The exercise the editors hold now. A chooser (sound clip, picture) notes it when it
    // opens and applies nothing once another exercise has begun.
    static int currentExercise();
    // New, Open and Close and Return: the loaded choosers among `choosers` (form names)
    // are unloaded and another exercise begins.
    static void leaveExercise(const QStringList& choosers);
    // An editor's read of the file being opened: the lines it read as Windows-1252 in a file
    // whose other lines were UTF-8, which Open then names for the teacher to check.
    static void noteWindowsLines(const std::vector<int>& lines);
    // What Open then says of them (`lines`, counted from 1) in the file `fileName`.
    static QString windowsLinesMessage(const QString& fileName, const std::vector<int>& lines);

    // Closing an exercise for the start page: the start page's Open dialog begins in
    // `exerciseFolder` (the default folder for a browser-cache name such as "lesson[1].QXL",
    // which names a folder nobody chose) and names no file; the exercise's name is forgotten.
    static void pointStartPageBack(const QString& exerciseFolder);

    // The loaded form of that name, or none (nothing is loaded by asking).
    static rt::Form* loadedForm(const QString& name);

    // The editors' language menu caption for the output language now chosen, e.g.
    // "[Output Language = Welsh]".
    static QString languageMenuCaption();
    // The editors offer English and Welsh: an exercise state in any other language (French,
    // Italian, or a line naming none of the four) turns to English (ExerciseFile::editorLanguage).
    // Every editor's load and open take the language through this.
    static void keepEditorLanguage();

protected:
    // ---- What the editor frame supplies ----
    virtual rt::Form& editorForm() = 0;
    virtual rt::CommonDialog& fileDialog() = 0;
    virtual const Params& fileParams() const = 0;
    // The window that plays the editor's exercise: its front page, or the quiz.
    QString playWindow() const { return QString::fromLatin1(exerciseType(fileParams().type).window); }
    virtual rt::MediaPlayer* player() { return nullptr; }
    // Takes the editor's controls into the exercise state and counts the content.
    virtual int takeContent() = 0;
    // What a save of that content would keep, from the exercise state it was taken into: the
    // fields the file would hold and where each medium would be copied from. The same list
    // means the same exercise.
    virtual QStringList savedContent(int count) = 0;
    // What the teacher typed that a save of that content leaves out (what lies after the end
    // the file can hold), and the rule that leaves it out; empty when nothing.
    virtual ExerciseSaving::LeftOut leftOut(int /*count*/) { return {}; }
    // Whether nothing of that content could be saved.
    virtual bool nothingToSave(int count) const = 0;
    // The checks before writing; a failing one shows its message (or none) and returns false.
    virtual bool maySave(int count, SaveKind kind) = 0;
    // The media a save copies, whose names are stored as plain letters where the file cannot
    // keep them (MatchMedia::storedName).
    virtual std::vector<MatchMedia::Medium> savedMedia() const = 0;
    // Copies the media into `mediaFolder` and writes the file at `path`; the media then point
    // at their copies when `pointAt` asks it (or the editor always does). Returns what the
    // copy did. Throws rt::RuntimeError.
    virtual std::vector<MatchMedia::Result> writeFiles(const QString& path, const QString& mediaFolder,
                                                       bool pointAt) = 0;
    // Reads and checks the whole file (throws rt::RuntimeError) and returns what puts its
    // content into the exercise state; that runs once the file's name is taken. An empty
    // result refuses the file quietly (the editor has said why).
    virtual std::function<void()> readFile(const QString& path, const QString& mediaFolder) = 0;
    // After Open put the file into the exercise state: the editor shows it afresh.
    virtual void showOpened() = 0;
    // After an Open showed the exercise: what the read leaves to tell (clips that cannot be
    // played, ...).
    virtual void opened() {}
    // The instance of the editor that shows the exercise now (a fresh one after showOpened).
    virtual FileCommands& shownEditor() = 0;
    // New, once the name is gone: the editor clears its content and shows itself empty.
    virtual void startNew() = 0;
    // Close and Return: the editor's content leaves the exercise state.
    virtual void clearForReturn() = 0;

    // ---- The steps ----
    // First step of every file command and launcher: the worksheet window closes and the
    // player stops (when asked and the editor stops it at all).
    void beginCommand(bool stopPlayer = true);
    // The save-changes question, asked when the content could be saved and differs from what
    // was last opened or saved, and the save it offers; false ends the command.
    bool askSaveChanges();
    // The content now is what the file holds (after an Open or a save): the save-changes
    // question waits for a change.
    void noteKept();
    // The exercise was never opened or saved (New, Close and Return).
    static void forgetKept();
    // Whether the content, once taken, is what was last opened or saved in this editor.
    bool unchanged(int count);
    // After a reader took the file at `path`: its name, its content in the editor, shown afresh.
    void takeOpened(const QString& path, const QString& fileName, const std::function<void()>& commit);
    // Before every save: the question about what it leaves out; false ends the command.
    bool confirmLeftOut(int count);
    // Writes the exercise to `path`; false after a reported failure.
    bool writeTo(const QString& path, const QString& fileName, bool pointAt);
    // Save and Save As: the content taken and checked, then written under the exercise's name
    // (Save of a titled exercise) or one the Save dialog gives.
    void save(SaveKind kind);
    // The Save dialog, the writing, the new name and caption; false when cancelled or failed.
    bool saveThroughDialog(bool pointAt);
    void setIdentity(const QString& path, const QString& fileName);
    // What a file command says when the file at `path` cannot be read (`saving` false) or
    // written: the messages of the common errors, else "<name> could not be opened." or
    // "<name> could not be saved." with the reason.
    void reportFileError(const rt::RuntimeError& e, const QString& fileName, const QString& path, bool saving);
    // The dialogs' folder: the exercise's, or the default one while it has none.
    QString startFolder() const;
    QString mediaFolderOf(const QString& exerciseFolder, const QString& fileName) const;
    // Removes the temporaries that killed saves left in the media folder of that exercise file
    // (rt::removeStaleTemporaries).
    void removeStaleMediaTemporaries(const QString& exerciseFolder, const QString& fileName) const;
    // The media folder of the exercise under its present name.
    QString mediaFolder() const;
};
