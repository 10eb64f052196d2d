#pragma once
// What the four match editors share: window load and caption, the File menu (the editors'
// FileCommands) with the steps a match editor takes in it, the output-language menu, HELP and
// Accents+, the media copy into the exercise media folder and the launch of the front page and
// worksheets. An editor adds its rows, its media and its file.
#include "editors/EditorWindow.h"
#include "formats/MatchMedia.h"

#include <QStringList>

#include <functional>
#include <vector>

class MatchEditorFrame : public EditorWindow {
public:
    // The File menu's (caption "Text Match - Edit/Create Exercises - ", the exercise type ...)
    // and the match editor's own.
    struct Params : FileCommands::Params {
        int instructionId = 0;  // default instruction, + LanguageOffset
        QString matchScreen;    // unloaded by New
    };
    MatchEditorFrame(const char* name, Params params);

    void Form_Load() override;

    const Params& params() const { return params_; }

protected:
    // ---- What each editor supplies ----
    // Recounts ItemCount and copies the rows (and the jumbled-words flag) into the exercise
    // state; the instruction box too when asked. Returns the count.
    virtual int gather(bool withInstructions) = 0;
    // Save, Save As and the save that New, Open and Close and Return offer: false ends the
    // command (after any message of its own).
    virtual bool canSave(int count, bool saveAs);
    virtual rt::TextBox& instructionBox() = 0;
    virtual QString instructions() const;
    virtual void setInstructions(const QString& text);
    // Load: the type's media display, check box and the like.
    virtual void loadContent() {}
    // Every writer runs this first (a notice before a slow save, for instance).
    virtual void aboutToWrite() {}
    // The texts the file will hold, the first part of savedContent: by default the
    // instructions and the gathered FixedItems and JumbledItems.
    virtual QStringList savedTexts() const;
    std::vector<MatchMedia::Medium> savedMedia() const override { return media(); }
    // The media to copy into the media folder, and what to store after the copy.
    virtual std::vector<MatchMedia::Medium> media() const = 0;
    virtual void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) = 0;
    // Save and Save As point the media at their copies.
    virtual void pointAtCopies(const std::vector<MatchMedia::Result>& media) = 0;
    // Reads and checks the whole file (throws rt::RuntimeError) and returns what puts its
    // content into the exercise state; that runs once the file's name is taken. An empty
    // result refuses the file quietly (the editor has said why).
    virtual std::function<void()> readExercise(const QString& path) = 0;
    // A file that arrived as one line (its reader's arrivedAsOneLine) cannot be read: says so
    // and returns true.
    static bool refusedAsAltered(bool arrivedAsOneLine);
    // After Open reloaded the editor: the rows and the media display from the state.
    virtual void fillRows() = 0;
    // New and Close and Return: the type's content in the exercise state.
    virtual void clearExercise(bool closing) = 0;

    // ---- The frame's steps ----
    // A language chosen through the menu gives the instruction box that language's default.
    void languageChanged() override;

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

    // ---- The File menu's steps ----
    const FileCommands::Params& fileParams() const override { return params_; }
    int takeContent() override { return gather(true); }
    bool nothingToSave(int count) const override { return count == 0; }
    bool maySave(int count, SaveKind kind) override { return canSave(count, kind == SaveKind::SaveAs); }
    std::vector<MatchMedia::Result> writeFiles(const QString& path, const QString& mediaFolder, bool pointAt) override;
    std::function<void()> readFile(const QString& path, const QString& mediaFolder) override;
    void showOpened() override;
    FileCommands& shownEditor() override { return current(); }
    // The texts the file will hold, the jumbled-words flag, the language, the exercise image
    // and each medium's name and where it comes from.
    QStringList savedContent(int count) override;
    void startNew() override;
    void clearForReturn() override;

private:
    Params params_;
};
