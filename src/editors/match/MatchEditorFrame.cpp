/*
 * Supplies the behaviour that every match editor shares on top of EditorWindow. That covers the
 * File menu steps (gather, check, copy media then write, read, reopen, new, close and return), the
 * instruction box defaults and the launches of the front page and worksheets. The exercise content
 * lives in the shared RORozoModule state: gather fills it, savedTexts and savedContent read it
 * back, and startNew and clearForReturn reset it. Open and New unload this instance and show
 * current(), so anything that must survive, such as the instructions read from a file, is taken
 * before Unload.
 */
#include "editors/match/MatchEditorFrame.h"

#include "formats/ExerciseFile.h"
#include "runtime/Services.h"
#include "shell/InstructionLimit.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

MatchEditorFrame::MatchEditorFrame(const char* name, Params params) : EditorWindow(name), params_(std::move(params))
{
    setClientSize(11880, 7905);
    setBackColor(0x8080FF);
    // The worksheets menu shows only when a worksheet form is named in the params.
    mnuWorksheets.setVisible(!params_.worksheetForm.isEmpty());
}

// Looks the form up by name, so after Unload this yields the freshly made instance rather than
// this one.
MatchEditorFrame& MatchEditorFrame::current() { return static_cast<MatchEditorFrame&>(Forms::get(Name())); }

QString MatchEditorFrame::instructions() const { return RORozoModule.MatchInstructions.toString(); }

void MatchEditorFrame::setInstructions(const QString& text) { RORozoModule.MatchInstructions = text; }

// Instructions first, then the fixed and jumbled text of each row up to ItemCount; for ItemCount 2
// the list is [instructions, F0, J0, F1, J1]. value(i) never indexes past a vector's end.
QStringList MatchEditorFrame::savedTexts() const
{
    const auto& m = RORozoModule;
    QStringList texts{instructions()};
    const int n = m.ItemCount.toInt();
    for (int i = 0; i < n; ++i)
        texts << m.FixedItems.value(i).toString() << m.JumbledItems.value(i).toString();
    return texts;
}

QStringList MatchEditorFrame::savedContent(int count)
{
    const auto& m = RORozoModule;
    QStringList content = savedTexts();
    // After the texts come the count passed in, the jumbled-words flag, the language offset and
    // the exercise image, followed by one name and path pair per medium.
    content << QString::number(count) << QString::number(m.JumbledWordsAvailable) << m.LanguageOffset.toString()
            << m.ExerciseImage.toString();
    for (const MatchMedia::Medium& medium : media())
        content << medium.name << medium.path;
    return content;
}

// ---- Load -------------------------------------------------------------------------------

void MatchEditorFrame::Form_Load()
{
    auto& m = RORozoModule;
    CommonDialog1.setInitDir(startFolder());
    // The language default goes in only when the state holds no instructions, so instructions
    // carried over from Open or an earlier session stay.
    if (instructions().isEmpty())
        setInstructions(LangString(params_.instructionId));
    instructionlimit::showInBox(instructionBox(), instructions(), instructionlimit::kMatchChars);
    setCaption(params_.caption + (m.ExerciseFileName.isEmpty() ? QStringLiteral("Untitled") : m.ExerciseFileName));
    loadContent();
    loadLanguageMenu();
}

void MatchEditorFrame::languageChanged()
{
    setInstructions(LangString(params_.instructionId));
    instructionlimit::showInBox(instructionBox(), instructions(), instructionlimit::kMatchChars);
}

// ---- The File menu's steps -----------------------------------------------------------------

bool MatchEditorFrame::canSave(int count, bool)
{
    // No rows ends the command with no message; exactly one row says why before refusing.
    if (count == 0)
        return false;
    if (count == 1) {
        MsgBox("You need to input more than one item.", vbOKOnly, "Too few items");
        return false;
    }
    return true;
}

std::vector<MatchMedia::Result> MatchEditorFrame::writeFiles(const QString& path, const QString& mediaFolder,
                                                             bool pointAt)
{
    aboutToWrite();
    // Media are copied before the exercise is written, so writeExercise stores the names copyInto
    // settled on, including free names given on a clash.
    const std::vector<MatchMedia::Result> copied = MatchMedia::copyInto(mediaFolder, media());
    writeExercise(path, copied);
    if (pointAt)
        pointAtCopies(copied);
    return copied;
}

std::function<void()> MatchEditorFrame::readFile(const QString& path, const QString&) { return readExercise(path); }

void MatchEditorFrame::showOpened()
{
    // The box shows the file's instructions, also when they are empty.
    const QString instructionsRead = instructions();

    Unload();
    MatchEditorFrame& editor = current();
    editor.Load();
    // Set after Load because the new instance's Form_Load replaces empty instructions with the
    // language default.
    editor.setInstructions(instructionsRead);
    editor.CommonDialog1.setFileName(QString());
    // Up before its rows fill: their pictures and clips may lie on a share that is slow to
    // answer, and a wait for them shows along the foot of this window, where Escape ends it.
    editor.Show();
    editor.fillRows();
    editor.setLanguageCaption();
}

void MatchEditorFrame::startNew()
{
    if (Form* screen = loadedForm(params_.matchScreen))
        screen->Unload();
    auto& m = RORozoModule;
    m.MatchInstructions = QString();
    // The item arrays are left as they are; with ItemCount 0, savedTexts and clearForReturn read
    // no rows from them.
    m.ItemCount = 0;
    m.JumbledWordsAvailable = 0;
    clearExercise(false);
    Unload();
    current().Show();
}

void MatchEditorFrame::clearForReturn()
{
    auto& m = RORozoModule;
    const int n = m.ItemCount.toInt();
    // Clears only the first ItemCount entries of each array, bounded by its size: with ItemCount 5
    // and three shuffled entries, only those three are cleared there.
    for (QVector<Variant>* items : {&m.FixedItems, &m.JumbledItems, &m.ShuffledItems})
        for (int i = 0; i < n && i < items->size(); ++i)
            (*items)[i] = Variant();
    m.MatchInstructions = QString();
    m.ItemCount = 0;
    m.JumbledWordsAvailable = 0;
    clearExercise(true);
}

// ---- HELP, Accents+ and launching ---------------------------------------------------------

bool MatchEditorFrame::refusedAsAltered(bool arrivedAsOneLine)
{
    if (arrivedAsOneLine)
        MsgBox(ExerciseFile::kAlteredMessage, vbOKOnly, ExerciseFile::kAlteredTitle);
    // Returns its argument, showing the message only when it is true.
    return arrivedAsOneLine;
}

MatchEditorFrame::Launch MatchEditorFrame::viewLaunch(const QString& frontPage)
{
    Launch l;
    l.tooFew = QStringLiteral("You need to input more than one item.");
    // The default minimum of 2 and nothingWhenEmpty apply, so a launch with no rows ends silently.
    l.copyInstructions = true;
    l.target = frontPage;
    return l;
}

MatchEditorFrame::Launch MatchEditorFrame::worksheetLaunch(const QString& worksheetForm, const QString& tooFew)
{
    Launch l;
    l.nothingWhenEmpty = false;
    l.tooFew = tooFew;
    l.stopPlayer = false;
    l.shuffle = true;
    l.audienceMode = QStringLiteral("teacher");
    l.target = worksheetForm;
    return l;
}

void MatchEditorFrame::launch(const Launch& l)
{
    beginCommand(l.stopPlayer);
    if (!l.audienceMode.isEmpty())
        RORozoModule.AudienceMode = l.audienceMode;
    // The instruction box is not gathered here; it is copied only after the count check passes,
    // and only when copyInstructions is set.
    const int n = gather(false);
    if (n < l.minimum) {
        // Typed rows that cannot be used get the message too, with the rule they miss.
        const ExerciseSaving::LeftOut out = leftOut(n);
        // Silent only with no rows, nothingWhenEmpty set and no typed row left out; with 1 row the
        // message adds the rule that each left-out row misses.
        if (n == 0 && l.nothingWhenEmpty && out.isEmpty())
            return;
        MsgBox(out.isEmpty() ? l.tooFew : l.tooFew + "\r\r" + out.why, vbOKOnly, l.tooFewTitle);
        return;
    }
    if (l.shuffle)
        DrawShuffledItems();
    if (l.copyInstructions)
        setInstructions(instructionBox().Text());
    // An unknown target ends the launch with the editor still shown, though the state has already
    // been gathered and shuffled.
    if (!Forms::exists(l.target))
        return;
    // Hidden, not unloaded, so the editor and its rows remain for the return.
    Hide();
    Forms::get(l.target).Show();
}
