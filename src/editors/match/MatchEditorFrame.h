#pragma once
// What the four match editors share: window load and caption, the File menu (New, Open,
// Save, Save As, Close and Return) with its questions and file errors, the output-language
// menu, HELP and Accents+, the media copy into the exercise media folder and the launch of
// the front page and worksheets. An editor adds its rows, its media and its file.
#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Form.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace rt {
class RuntimeError;
}

class MatchEditorFrame : public rt::Form {
public:
    struct Params {
        QString caption;        // "Text Match - Edit/Create Exercises - "
        QString savedCaption;   // after a save that chose a name; empty = caption
        QString filter;         // "Match Files (*.QXL)|*.QXL"
        int instructionId = 0;  // default instruction, + LanguageOffset
        QString mediaSuffix;    // "_sounds"
        QString worksheetForm;  // empty: none
        QString helpForm;
        QString matchScreen;    // unloaded by New
        // The editor's media choosers ("frmSoundInput", picture choosers): New, Open and
        // Close and Return unload any that is open, and one left open applies nothing to
        // the next exercise.
        QStringList choosers;
    };
    MatchEditorFrame(const char* name, Params params);

    rt::Menu mnuFile{this, "mnuFile"};
    rt::Menu mnuNewItem{&mnuFile, "mnuNewItem"};
    rt::Menu mnuSaveItem{&mnuFile, "mnuSaveItem"};
    rt::Menu mnuSaveAsItem{&mnuFile, "mnuSaveAsItem"};
    rt::Menu mnuOpenItem{&mnuFile, "mnuOpenItem"};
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
    void mnuSaveItem_Click();
    void mnuSaveAsItem_Click();
    void mnuOpenItem_Click();
    void mnuReturnItem_Click();   // Close and Return (the editor's button runs it too)
    void mnuHelp_Click();
    void mnuAccentsItem_Click();
    void mnuEnglishItem_Click() { setLanguage(0); }
    void mnuWelshItem_Click() { setLanguage(300); }
    void mnuFrenchItem_Click() { setLanguage(600); }
    void mnuItalianItem_Click() { setLanguage(900); }

    const Params& params() const { return params_; }

protected:
    // ---- What each editor supplies ----
    // Recounts ItemCount and copies the rows (and the jumbled-words flag) into the exercise
    // state; the instruction box too when asked. Returns the count.
    virtual int gather(bool withInstructions) = 0;
    // What the teacher typed that a save of the `count` gathered rows leaves out (rows after
    // the last one the file can hold), and the rule that leaves it out; empty when nothing.
    virtual ExerciseFile::LeftOut leftOut(int /*count*/) { return {}; }
    // Save, Save As and the save that New, Open and Close and Return offer: false ends the
    // command (after any message of its own).
    virtual bool canSave(int count, bool saveAs);
    virtual rt::TextBox& instructionBox() = 0;
    virtual QString instructions() const;
    virtual void setInstructions(const QString& text);
    virtual rt::MediaPlayer* player() { return nullptr; }
    // Load: the type's media display, check box and the like.
    virtual void loadContent() {}
    // Every writer runs this first (a notice before a slow save, for instance).
    virtual void aboutToWrite() {}
    // The texts the file will hold, checked for characters Windows-1252 cannot keep before
    // anything is written: by default the instructions, the gathered FixedItems and
    // JumbledItems and the names of media().
    virtual QStringList savedTexts() const;
    // The media to copy into the media folder, and what to store after the copy.
    virtual std::vector<MatchMedia::Medium> media() const = 0;
    virtual void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) = 0;
    // Save and Save As point the media at their copies.
    virtual void pointAtCopies(const std::vector<MatchMedia::Result>& media) = 0;
    // Reads and checks the whole file (throws rt::RuntimeError) and returns what puts its
    // content into the exercise state; that runs once the file's name is taken. An empty
    // result refuses the file quietly (the editor has said why).
    virtual std::function<void()> readExercise(const QString& path) = 0;
    // After Open reloaded the editor: the rows and the media display from the state.
    virtual void fillRows() = 0;
    // New and Close and Return: the type's content in the exercise state.
    virtual void clearExercise(bool closing) = 0;

    // ---- The frame's steps ----
    // First step of every file command and launch.
    void beginCommand(bool stopPlayer = true);
    // The save-changes question, asked whenever something was typed; false ends the command.
    bool askSaveChanges();
    // Before every save: the question about what it leaves out; false ends the command.
    bool confirmLeftOut(int count);
    // Writes the exercise to `path` with its media; false after a reported failure.
    bool writeTo(const QString& path, const QString& fileName, bool pointAt);
    // File choice, writing, name and caption; false when cancelled or failed.
    bool saveThroughDialog(bool pointAt);
    // The Save dialog (ExerciseFile::chooseSaveFile: the filter's extension, the replace
    // question); "" when cancelled.
    QString chooseSaveFile();
    // New, Open and Close and Return: the open choosers go, another exercise begins.
    void leaveExercise();
    void setIdentity(const QString& path, const QString& fileName);
    void reportFileError(const rt::RuntimeError& e);
    void setLanguage(int offset);
    void setLanguageCaption();
    QString startFolder() const;
    QString mediaFolder() const;

    struct Launch {
        int minimum = 2;
        bool nothingWhenEmpty = true;     // 0 rows: no message
        QString tooFew;
        QString tooFewTitle = QStringLiteral("Too few items");
        bool stopPlayer = true;
        bool shuffle = false;
        bool copyInstructions = false;
        QString audienceMode;
        QString target;
    };
    void launch(const Launch& l);
    // View Exercises: two rows at least, the instructions copied, the front page shown.
    static Launch viewLaunch(const QString& frontPage);
    // Worksheets: a message even with no rows, a fresh draw, the teacher's audience, the clip
    // left playing.
    static Launch worksheetLaunch(const QString& worksheetForm, const QString& tooFew);

    // The current instance of this editor (a fresh one after Unload).
    MatchEditorFrame& current();

private:
    Params params_;
};
