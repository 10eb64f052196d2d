#pragma once
// What the three text editors share: the window load and caption, the File menu (the editors'
// FileCommands) with the steps a text editor takes in it, the media copy into the exercise
// media folder, the output-language menu, HELP and Accents+.
#include "editors/EditorWindow.h"
#include "formats/MatchMedia.h"

#include <QStringList>

#include <functional>
#include <vector>

class TextEditorFrame : public EditorWindow {
public:
    // What differs from one text editor to the next: the File menu's (caption "Mix & Gap -
    // Text Input : ", the exercise type ...) and the text editor's own.
    struct Params : FileCommands::Params {
        // New loads the window again instead of clearing it in place.
        bool reloadOnNew = false;
    };
    TextEditorFrame(const char* name, Params params);

    void Form_Load() override;

    const Params& params() const { return params_; }

protected:
    // ---- What each editor supplies ----
    // Takes its controls into the exercise state and counts the content.
    virtual int collect() = 0;
    // Whether that content can be saved.
    virtual bool hasContent(int count) const = 0;
    // The checks before writing; a failing one shows its message and returns false. `offered`
    // is the save offered before New, Open and Close and Return for content that can be saved.
    virtual bool checkSave(int count, bool offered) = 0;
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
    // The window's load: the editor's own controls.
    virtual void loadContent() {}

    // ---- The frame's steps ----
    void setTitleCaption();
    // The current instance of this editor (a fresh one after Unload).
    TextEditorFrame& current();

    // ---- The File menu's steps ----
    const FileCommands::Params& fileParams() const override { return params_; }
    int takeContent() override { return collect(); }
    bool nothingToSave(int count) const override { return !hasContent(count); }
    bool maySave(int count, SaveKind kind) override
    {
        return checkSave(count, kind == SaveKind::Offered && hasContent(count));
    }
    std::vector<MatchMedia::Result> writeFiles(const QString& path, const QString& mediaFolder, bool) override
    {
        return writeExercise(path, mediaFolder);
    }
    std::function<void()> readFile(const QString& path, const QString& mediaFolder) override
    {
        return readExercise(path, mediaFolder);
    }
    void showOpened() override;
    FileCommands& shownEditor() override { return current(); }
    void startNew() override;
    void clearForReturn() override;

private:
    Params params_;
};
