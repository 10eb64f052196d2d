/*
 * Sets the captions of the editor window's menus and wires each item's Click to its handler. A
 * language item stores its offset in the module's LanguageOffset, refreshes the language menu's
 * caption, and then runs the editor's own languageChanged step. HELP and Accents+ open a form only
 * when one by that name exists.
 */
#include "editors/EditorWindow.h"

#include "runtime/Services.h"
#include "shell/RORozoModule.h"

using namespace rt;

EditorWindow::EditorWindow(const char* name) : Form(name)
{
    mnuFile.setCaption("File");
    mnuNewItem.setCaption("New");
    mnuSaveItem.setCaption("Save");
    mnuSaveAsItem.setCaption("Save As");
    mnuOpenItem.setCaption("Open");
    mnuReturnItem.setCaption("Close and Return to Corvandel front page");
    mnuView.setCaption("View Exercises");
    mnuHelp.setCaption("HELP");
    mnuAccentsItem.setCaption("Accents+");
    // A first caption only: loadLanguageMenu and setLanguage replace it with languageMenuCaption.
    mnuLang.setCaption("[Output Language = English]");
    mnuEnglishItem.setCaption("English");
    mnuWelshItem.setCaption("Welsh");
    mnuFrenchItem.setCaption("French");
    mnuItalianItem.setCaption("Italian");
    mnuWorksheets.setCaption("Worksheets");

    // mnuFile, mnuView, mnuLang and mnuWorksheets get no Click here.
    mnuNewItem.Click = [this] { mnuNewItem_Click(); };
    mnuSaveItem.Click = [this] { mnuSaveItem_Click(); };
    mnuSaveAsItem.Click = [this] { mnuSaveAsItem_Click(); };
    mnuOpenItem.Click = [this] { mnuOpenItem_Click(); };
    mnuReturnItem.Click = [this] { mnuReturnItem_Click(); };
    mnuHelp.Click = [this] { mnuHelp_Click(); };
    mnuAccentsItem.Click = [this] { mnuAccentsItem_Click(); };
    mnuEnglishItem.Click = [this] { mnuEnglishItem_Click(); };
    mnuWelshItem.Click = [this] { mnuWelshItem_Click(); };
    mnuFrenchItem.Click = [this] { mnuFrenchItem_Click(); };
    mnuItalianItem.Click = [this] { mnuItalianItem_Click(); };
}

void EditorWindow::loadLanguageMenu()
{
    // Only English and Welsh stay offered. The kept language is settled before the caption is set,
    // so the caption shows it.
    mnuFrenchItem.setVisible(false);
    mnuItalianItem.setVisible(false);
    keepEditorLanguage();
    setLanguageCaption();
}

void EditorWindow::setLanguageCaption() { mnuLang.setCaption(languageMenuCaption()); }

void EditorWindow::setLanguage(int offset)
{
    // The offset is stored first, so the caption and languageChanged both see the new language.
    RORozoModule.LanguageOffset = offset;
    setLanguageCaption();
    languageChanged();
}

void EditorWindow::mnuHelp_Click()
{
    // The help form's name comes from fileParams; when no form by that name exists, the menu does
    // nothing.
    const QString& help = fileParams().helpForm;
    if (Forms::exists(help))
        Forms::get(help).Show();
}

void EditorWindow::mnuAccentsItem_Click()
{
    const QString accents = QStringLiteral("frmAccents");
    if (Forms::exists(accents))
        Forms::get(accents).Show();
}
