#pragma once
// The window every exercise editor is: its menus (File, View Exercises, HELP, Accents+, the
// output language and Worksheets), the dialog of its File menu, and the File menu's commands
// (FileCommands) run from them. The match and text editor frames build on it.
#include "editors/FileCommands.h"
#include "runtime/Form.h"

class EditorWindow : public rt::Form, protected FileCommands {
public:
    explicit EditorWindow(const char* name);

    // The File menu in this order: New, Save, Save As, Open, Close and Return (a frame may
    // move an item with setPosition).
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

    void mnuNewItem_Click() { newExercise(); }
    void mnuSaveItem_Click() { saveExercise(); }
    void mnuSaveAsItem_Click() { saveExerciseAs(); }
    void mnuOpenItem_Click() { openExercise(); }
    void mnuReturnItem_Click() { closeAndReturn(); }   // the editor's button runs it too
    void mnuHelp_Click();
    void mnuAccentsItem_Click();
    void mnuEnglishItem_Click() { setLanguage(0); }
    void mnuWelshItem_Click() { setLanguage(300); }
    void mnuFrenchItem_Click() { setLanguage(600); }
    void mnuItalianItem_Click() { setLanguage(900); }

protected:
    // The output language chosen through the menu: the exercise's language and the menu's
    // caption, then the editor's own step.
    void setLanguage(int offset);
    void setLanguageCaption();
    virtual void languageChanged() {}
    // The window's load: the language menu offers English and Welsh and shows the exercise's
    // language, kept as the editors keep it.
    void loadLanguageMenu();

    rt::Form& editorForm() override { return *this; }
    rt::CommonDialog& fileDialog() override { return CommonDialog1; }
};
