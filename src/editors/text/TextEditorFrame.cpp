#include "editors/text/TextEditorFrame.h"

#include "runtime/Services.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

const QString kAccents = QStringLiteral("frmAccents");

} // namespace

TextEditorFrame::TextEditorFrame(const char* name, Params params) : Form(name), params_(std::move(params))
{
    mnuFile.setCaption("File");
    mnuNewItem.setCaption("New");
    mnuOpenItem.setCaption("Open");
    mnuSaveItem.setCaption("Save");
    mnuSaveAsItem.setCaption("Save As");
    mnuReturnItem.setCaption("Close and Return to Corvandel front page");
    mnuView.setCaption("View Exercises");
    mnuHelp.setCaption("HELP");
    mnuAccentsItem.setCaption("Accents+");
    mnuLang.setCaption("[Output Language = English]");
    mnuEnglishItem.setCaption("English");
    mnuWelshItem.setCaption("Welsh");
    mnuFrenchItem.setCaption("French");
    mnuItalianItem.setCaption("Italian");
    mnuWorksheets.setCaption("Worksheets");

    mnuNewItem.Click = [this] { mnuNewItem_Click(); };
    mnuOpenItem.Click = [this] { mnuOpenItem_Click(); };
    mnuSaveItem.Click = [this] { mnuSaveItem_Click(); };
    mnuSaveAsItem.Click = [this] { mnuSaveAsItem_Click(); };
    mnuReturnItem.Click = [this] { mnuReturnItem_Click(); };
    mnuHelp.Click = [this] { mnuHelp_Click(); };
    mnuAccentsItem.Click = [this] { mnuAccentsItem_Click(); };
    mnuEnglishItem.Click = [this] { mnuEnglishItem_Click(); };
    mnuWelshItem.Click = [this] { mnuWelshItem_Click(); };
    mnuFrenchItem.Click = [this] { mnuFrenchItem_Click(); };
    mnuItalianItem.Click = [this] { mnuItalianItem_Click(); };
}

TextEditorFrame& TextEditorFrame::current() { return static_cast<TextEditorFrame&>(Forms::get(Name())); }

// ---- Load, caption and language ------------------------------------------------------------

void TextEditorFrame::Form_Load()
{
    CommonDialog1.setInitDir(startFolder());
    mnuFrenchItem.setVisible(false);
    mnuItalianItem.setVisible(false);
    keepEditorLanguage();
    setLanguageCaption();
    setTitleCaption();
    loadContent();
}

void TextEditorFrame::setTitleCaption()
{
    const QString& name = RORozoModule.ExerciseFileName;
    setCaption(params_.caption + (name.isEmpty() ? QStringLiteral("Untitled") : name));
}

void TextEditorFrame::setLanguageCaption()
{
    mnuLang.setCaption(languageMenuCaption());
}

void TextEditorFrame::setLanguage(int offset)
{
    RORozoModule.LanguageOffset = offset;
    setLanguageCaption();
    languageChanged();
}

void TextEditorFrame::mnuHelp_Click()
{
    if (Forms::exists(params_.helpForm))
        Forms::get(params_.helpForm).Show();
}

void TextEditorFrame::mnuAccentsItem_Click()
{
    if (Forms::exists(kAccents))
        Forms::get(kAccents).Show();
}

// ---- The File menu's steps -------------------------------------------------------------------

void TextEditorFrame::showOpened()
{
    Unload();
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
    if (params_.reloadOnNew) {
        Unload();
        current().Show();
        return;
    }
    setTitleCaption();
}

void TextEditorFrame::clearForReturn()
{
    RORozoModule.DemoExercisePath.clear();
    clearExercise(true);
}
