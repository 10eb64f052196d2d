#pragma once
// What the three text editors share: the window load and caption, the File menu (New, Open,
// Save, Save As, Close and Return) with its questions and file errors, the media copy into
// the exercise media folder, the output-language menu, HELP and Accents+.
#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Form.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace rt {
class RuntimeError;
}

class TextEditorFrame : public rt::Form {
public:
    // What differs from one text editor to the next.
    struct Params {
        QString caption;          // "Mix & Gap - Text Input : ", followed by the file name
        QString filter;           // "Mix & Gap Files (*.QTX)|*.QTX", Open and Save As alike
        QString mediaSuffix;      // "_sounds"
        QString worksheetForm;    // closed at the start of every command
        QString helpForm;         // closed by Close and Return
        QStringList choosers;     // media choosers that end with their exercise
        bool stopsPlayer = true;  // the media player stops at the start of every command
        // The dialogs' folder is set again at the start of every file command, not only at
        // the window's load and at Open.
        bool initDirAtEveryCommand = false;
        // When the dialog's file name is emptied, so that the next dialog proposes none.
        bool emptyNameAfterSave = false;      // the end of Save and Save As, also after an error
        bool emptyNameBeforeCommand = false;  // the start of Save, Save As and Open
        // New loads the window again instead of clearing it in place.
        bool reloadOnNew = false;
    };
    TextEditorFrame(const char* name, Params params);

    rt::Menu mnuFile{this, "mnuFile"};
    rt::Menu mnuNewItem{&mnuFile, "mnuNewItem"};
    rt::Menu mnuOpenItem{&mnuFile, "mnuOpenItem"};
    rt::Menu mnuSaveItem{&mnuFile, "mnuSaveItem"};
    rt::Menu mnuSaveAsItem{&mnuFile, "mnuSaveAsItem"};
    rt::Menu mnuReturnItem{&mnuFile, "mnuReturnItem"};
    rt::Menu mnuView{this, "mnuView"};
    rt::Menu mnuHelp{this, "mnuHelp"};
    rt::Menu mnuAccentsItem{this, "mnuAccentsItem"};
    rt::Menu mnuLang{this, "mnuLang"};
    rt::Menu mnuEnglishItem{&mnuLang, "mnuEnglishItem"};
    rt::Menu mnuWelshItem{&mnuLang, "mnuWelshItem"};
    rt::Menu mnuFrenchItem{&mnuLang, "mnuFrenchItem"};
    rt::Menu mnuItalianItem{&mnuLang, "mnuItalianItem"};
    rt::Menu mnuWorksheets{this, "mnuWorksheets"};
    rt::CommonDialog CommonDialog1{this, "CommonDialog1"};

    void Form_Load() override;
    void mnuNewItem_Click();
    void mnuOpenItem_Click();
    void mnuSaveItem_Click();
    void mnuSaveAsItem_Click();
    void mnuReturnItem_Click();   // Close and Return; the editor's button runs it too
    void mnuHelp_Click();
    void mnuAccentsItem_Click();
    void mnuEnglishItem_Click() { setLanguage(0); }
    void mnuWelshItem_Click() { setLanguage(300); }
    void mnuFrenchItem_Click() { setLanguage(600); }
    void mnuItalianItem_Click() { setLanguage(900); }

    const Params& params() const { return params_; }

protected:
    // ---- What each editor supplies ----
    // Takes its controls into the exercise state and counts the content.
    virtual int collect() = 0;
    // Whether that content can be saved.
    virtual bool hasContent(int count) const = 0;
    // What the teacher typed that a save of that content leaves out (what lies after the end
    // the file can hold), and the rule that leaves it out; empty when nothing.
    virtual ExerciseFile::LeftOut leftOut(int /*count*/) { return {}; }
    // The checks before writing; a failing one shows its message and returns false. `offered`
    // is the save offered before New, Open and Close and Return for content that can be saved.
    virtual bool checkSave(int count, bool offered) = 0;
    // The texts the file will hold, checked for characters Windows-1252 cannot keep.
    virtual QStringList savedTexts() const = 0;
    // Copies the media into `mediaFolder`, points the exercise state at the copies and writes
    // the file at `path`. Throws rt::RuntimeError.
    virtual std::vector<MatchMedia::Result> writeExercise(const QString& path, const QString& mediaFolder) = 0;
    // Reads and checks the whole file (throws rt::RuntimeError) and returns what puts its
    // content into the exercise state; that runs once the file's name is taken.
    virtual std::function<void()> readExercise(const QString& path, const QString& mediaFolder) = 0;
    // New and Close and Return: the type's fields of the exercise state and, for New, the
    // controls. `closing` for Close and Return.
    virtual void clearExercise(bool closing) = 0;
    // After Open loaded the window again: the controls from the exercise state.
    virtual void showExercise() = 0;
    // After Open showed the window again (what the read left to tell).
    virtual void opened() {}
    // The window's load: the editor's own controls.
    virtual void loadContent() {}
    // The output language changed through the menu.
    virtual void languageChanged() {}
    virtual rt::MediaPlayer* player() { return nullptr; }

    // ---- The frame's steps ----
    // First step of every file command and launcher: the worksheet window closes and the
    // player stops (when asked and the editor stops it at all).
    void beginCommand(bool stopPlayer = true);
    // The save-changes question, asked whenever something was typed, and the save it offers;
    // false ends the command.
    bool askSaveChanges(int count);
    // Before every save: the question about what it leaves out; false ends the command.
    bool confirmLeftOut(int count);
    // Writes the exercise to `path`; false after a reported failure.
    bool writeTo(const QString& path, const QString& fileName);
    // The Save dialog, the writing, the new name and caption; false when cancelled or failed.
    bool saveThroughDialog();
    void setIdentity(const QString& path, const QString& fileName);
    void reportFileError(const rt::RuntimeError& e);
    void setLanguage(int offset);
    void setLanguageCaption();
    void setTitleCaption();
    QString startFolder() const;
    QString mediaFolderOf(const QString& exerciseFolder, const QString& fileName) const;
    // The current instance of this editor (a fresh one after Unload).
    TextEditorFrame& current();

private:
    Params params_;
};
