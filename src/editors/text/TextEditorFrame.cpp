/*
 * Shares the window load and the File menu's last steps among the text editors. The load sets the
 * dialog's start folder, fills the language menu, sets the caption and then hands over to the
 * editor's own loadContent. After Unload, showOpened and startNew work on the instance that
 * current() returns and never on `this` again.
 */
#include "editors/text/TextEditorFrame.h"

#include "runtime/Services.h"
#include "shell/RORozoModule.h"

using namespace rt;

TextEditorFrame::TextEditorFrame(const char* name, Params params) : EditorWindow(name), params_(std::move(params))
{
    mnuOpenItem.setPosition(1);   // New, Open, Save, Save As, Close and Return
}

TextEditorFrame& TextEditorFrame::current() { return static_cast<TextEditorFrame&>(Forms::get(Name())); }

// ---- Load, caption and language ------------------------------------------------------------

void TextEditorFrame::Form_Load()
{
    CommonDialog1.setInitDir(startFolder());
    loadLanguageMenu();
    setTitleCaption();
    loadContent();
}

void TextEditorFrame::setTitleCaption()
{
    const QString& name = RORozoModule.ExerciseFileName;
    // An exercise without a name shows "Untitled" after the editor's caption, e.g. "Dialogue Input
    // - Untitled" for the Dialogue editor.
    setCaption(params_.caption + (name.isEmpty() ? QStringLiteral("Untitled") : name));
}

// ---- The File menu's steps -------------------------------------------------------------------

void TextEditorFrame::showOpened()
{
    Unload();
    // From here on every step goes to the instance that Forms gives for this name, because `this`
    // was unloaded on the line before.
    TextEditorFrame& editor = current();
    editor.Load();
    editor.showExercise();
    editor.setTitleCaption();
    editor.setLanguageCaption();
    editor.CommonDialog1.setFileName(QString());
    editor.Show();
}

void TextEditorFrame::startNew()
{
    clearExercise(false);
    // The state is cleared before the reload, so the window shown again starts from an empty
    // exercise; the caption step is then left to that window.
    if (params_.reloadOnNew) {
        Unload();
        current().Show();
        return;
    }
    setTitleCaption();
}

void TextEditorFrame::clearForReturn()
{
    // The demo path goes before the type's fields are cleared, so a returning editor keeps no demo
    // exercise.
    RORozoModule.DemoExercisePath.clear();
    clearExercise(true);
}
