/*
 * Runs the sound clip dialog. callerOf turns the tag saved in PickerCaller into the caller's
 * editor form and pointers to its clip name and path in the shared module state. prepare records
 * that tag, the current exercise and the caller's clip when the dialog loads or is reopened.
 * Browsing goes through lists_, which fills chosenPath_. OK writes chosenPath_ back into the
 * caller's state and updates the caller's name label, Edit button tag or player when that form is
 * loaded. Delete Clip empties them, and for Sound Match it removes the row. Both only close the
 * dialog once another exercise has become current.
 */
#include "editors/match/frmSoundInput.h"

#include "editors/FileCommands.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "shell/ExerciseMedia.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

const QString kSoundInputNameTip = soundNameTip();
const QString kSeriesTip = QStringLiteral("Displays the name of the sound file currently linked to this series of exercises.");
const QString kRowTip = QStringLiteral("Displays the name of the current sound clip.");

// The editor form of a caller tag, where its clip lives in the exercise state, and the
// tooltip of the editor's clip-name box.
struct Caller {
    QString form;
    QString* name = nullptr;
    QString* path = nullptr;
    QString tip;
};

// The tag is resolved at call time, so a SepSoundIn caller uses EditRow as it stands then. For
// example, EditRow "3" points at SoundNames[3] and SoundPaths[3]. A row outside 0 to
// kMaxMatchItems-1 gives null pointers, which every later step tests before writing. An unknown
// tag gives an empty Caller with no form and null pointers.
Caller callerOf(const QString& tag)
{
    auto& m = RORozoModule;
    if (tag == QLatin1String("SoundMatchIn"))
        return {editorOf(ExerciseType::TextMatch), &m.TextMatchSoundName, &m.TextMatchSoundPath,
                QStringLiteral("Displays the name of the sound file linked to this exercise.")};
    if (tag == QLatin1String("LongTextIn"))
        return {editorOf(ExerciseType::MixGap), &m.MixGapSoundName, &m.MixGapSoundPath, kSeriesTip};
    if (tag == QLatin1String("DialogueIn"))
        return {editorOf(ExerciseType::Dialogue), &m.DialogueSoundName, &m.DialogueSoundPath, kSeriesTip};
    if (tag == QLatin1String("SepSoundIn")) {
        const int row = m.EditRow.toInt();
        if (row >= 0 && row < kMaxMatchItems)
            return {editorOf(ExerciseType::SoundMatch), &m.SoundNames[row], &m.SoundPaths[row], kRowTip};
        return {editorOf(ExerciseType::SoundMatch), nullptr, nullptr, kRowTip};
    }
    return {};
}

// A control of a loaded caller, reached by name and index; none when the form is not loaded.
template <class T>
T* callerControl(const QString& form, const QString& name, int index = -1)
{
    // Controls are looked up only on a form that exists and is loaded, so an editor that is closed
    // gets no control updates; only its module state changes.
    if (form.isEmpty() || !Forms::exists(form))
        return nullptr;
    Form& f = Forms::get(form);
    return f.loaded() ? f.find<T>(name, index) : nullptr;
}

void setCallerCaption(const Caller& caller, const QString& name, int index, const QString& text)
{
    if (Label* l = callerControl<Label>(caller.form, name, index))
        NameBox::show(*l, text, caller.tip);
}

void giveClip(const QString& form, const QString& path)
{
    // A failure to load the clip into the caller's player is swallowed, so OK and Delete Clip
    // still finish and unload the dialog.
    if (MediaPlayer* p = callerControl<MediaPlayer>(form, QStringLiteral("MediaPlayer1")))
        ignoreFailure([&] { p->setFileName(ExerciseMedia::editorMediaFile(path)); });
}

} // namespace

frmSoundInput::frmSoundInput() : Form(FormName)
{
    setCaption("Input Sound Clip");
    designSoundChooser(*this);
}

void frmSoundInput::OpenFor(const QString& caller)
{
    // PickerCaller is set before the form is fetched because Form_Load, on first load, and prepare
    // both read it from the module state.
    RORozoModule.PickerCaller = caller;
    frmSoundInput& dialog = F<frmSoundInput>();
    // An already loaded dialog gets no second Form_Load, so prepare is called directly to pick up
    // the new caller and row.
    if (dialog.loaded())
        dialog.prepare();
    dialog.Show();
}

void frmSoundInput::Form_Load() { prepare(); }

// Every step runs even when an earlier one fails.
void frmSoundInput::prepare()
{
    auto& m = RORozoModule;
    // The lists start at the drive and folder that OK saved the last time a clip was chosen.
    lists_.startIn(m.MediaDrive, m.MediaFolder);

    caller_ = m.PickerCaller;
    // This snapshot is what forItsExercise compares against when OK or Delete Clip is pressed.
    exercise_ = FileCommands::currentExercise();
    const Caller caller = callerOf(caller_);
    const QString path = caller.path ? *caller.path : QString();
    const QString name = caller.name ? *caller.name : QString();
    // chosenPath_ starts as the caller's current clip, so OK without a new pick reapplies that
    // clip. With an empty path, OK changes nothing for SepSoundIn and clears the clip for the
    // other callers.
    chosenPath_ = path;
    if (!path.isEmpty())
        lists_.openOn(path);
    NameBox::show(Label2, name, kSoundInputNameTip);
    ignoreFailure([&] { MediaPlayer1.setFileName(ExerciseMedia::editorMediaFile(chosenPath_)); });
}

bool frmSoundInput::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

// ---- Lists ----------------------------------------------------------------------------------

void frmSoundInput::Drive1_Click() { lists_.driveClicked(); }

void frmSoundInput::Drive1_Change() { lists_.driveChanged(); }

void frmSoundInput::Dir1_Change() { lists_.folderChanged(); }

void frmSoundInput::File1_Click() { lists_.pickClip(chosenPath_, Label2, kSoundInputNameTip, MediaPlayer1); }

// ---- OK, Cancel, Delete Clip ---------------------------------------------------------------

void frmSoundInput::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    const QString tag = caller_;
    // The caller is resolved again here rather than taken from prepare. The playability checks
    // below are skipped when chosenPath_ is empty or equals the stored path, so only a new clip is
    // tested. A refused clip returns with the dialog still open.
    const Caller caller = callerOf(tag);
    // A new clip is taken only when it can be played.
    if (!chosenPath_.isEmpty() && (!caller.path || chosenPath_ != *caller.path) &&
        (!keepableChoice(chosenPath_, Caption()) || !playableChoice(chosenPath_, Caption())))
        return;
    QString newPath, newName;
    if (!chosenPath_.isEmpty()) {
        // The name is always the last part of the path it names.
        newPath = chosenPath_;
        newName = rt::pathtext::fileName(chosenPath_);
        // The browsing location is saved only for a non-empty choice, so the next opening starts
        // in this clip's folder.
        m.MediaDrive = Drive1.Drive();
        m.MediaFolder = Dir1.Path();
        m.MediaFileName = File1.FileName();
    }
    if (tag == QLatin1String("SepSoundIn")) {
        const int row = m.EditRow.toInt();
        // For a Sound Match row, an empty choice or an out-of-range row (null path) changes
        // nothing. A filled row gets its Edit button tagged "used".
        if (!newPath.isEmpty() && caller.path) {
            *caller.path = newPath;
            *caller.name = newName;
            m.SoundSeconds = 0;   // the clips' total is measured again
            setCallerCaption(caller, QStringLiteral("Label2"), row, newName);
            if (auto* edit = callerControl<CommandButton>(caller.form, QStringLiteral("Command1"), row))
                edit->setTag("used");
        }
    } else if (caller.path) {
        *caller.name = newName;
        *caller.path = newPath;
        // The other callers show "None" when the clip was cleared, and their player is reloaded
        // with the new path, which may be empty.
        setCallerCaption(caller, QStringLiteral("Label22"), -1, newName.isEmpty() ? QStringLiteral("None") : newName);
        giveClip(caller.form, newPath);
    }
    Unload();
}

void frmSoundInput::Command2_Click() { Unload(); }

void frmSoundInput::Command3_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    // The dialog's own choice and preview are cleared first, so answering No below leaves the
    // dialog open with no clip chosen.
    chosenPath_.clear();
    NameBox::show(Label2, QString(), kSoundInputNameTip);
    MediaPlayer1.setFileName(QString());

    const QString tag = caller_;
    const Caller caller = callerOf(tag);
    if (tag == QLatin1String("SepSoundIn")) {
        // Only a row that holds a clip is removed, and only after confirmation; an empty row just
        // closes the dialog.
        if (caller.name && !caller.name->isEmpty()) {
            const int answer = MsgBox("If you remove the clip from the exercise, any clips or text below the removed "
                                      "clip will be shifted up to fill the space. Do you want to continue?",
                                      vbYesNo, "Remove Sound Clip From Exercise?");
            if (answer != vbYes)
                return;
            removeSoundMatchRow(m.EditRow.toInt());
        }
    } else if (caller.path) {
        caller.name->clear();
        caller.path->clear();
        setCallerCaption(caller, QStringLiteral("Label22"), -1, QStringLiteral("None"));
        giveClip(caller.form, QString());
    } else {
        // An unknown tag leaves the dialog open.
        return;
    }
    chosenPath_.clear();
    Unload();
}

// Row `row` of the Sound Match editor goes; the rows below move up with their texts.
void frmSoundInput::removeSoundMatchRow(int row)
{
    auto& m = RORozoModule;
    const QString form = editorOf(ExerciseType::SoundMatch);
    const Caller rows = callerOf(QStringLiteral("SepSoundIn"));
    auto text = [&](int i) { return callerControl<TextBox>(form, QStringLiteral("Text1"), i); };
    // Each row from `row` onward takes the clip and the Text1 text of the row below. Removing row
    // 2 copies rows 3 to 15 into rows 2 to 14, and row 15 is then emptied. Texts move only when
    // both boxes are found on the loaded editor.
    for (int i = row; i < 15; ++i) {
        m.SoundNames[i] = m.SoundNames[i + 1];
        m.SoundPaths[i] = m.SoundPaths[i + 1];
        setCallerCaption(rows, QStringLiteral("Label2"), i, m.SoundNames[i]);
        if (text(i) && text(i + 1))
            text(i)->setText(text(i + 1)->Text());
    }
    m.SoundNames[15].clear();
    m.SoundPaths[15].clear();
    m.SoundSeconds = 0;   // the clips' total is measured again
    // filled counts the leading run of rows that have clip names. Every row from there on has its
    // Edit tag cleared, its name label set to "None" and its text emptied.
    int filled = 0;
    while (filled < kMaxMatchItems && !m.SoundNames[filled].isEmpty())
        ++filled;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        auto* edit = callerControl<CommandButton>(form, QStringLiteral("Command1"), i);
        if (i < filled) {
            if (edit)
                edit->setTag("used");
            continue;
        }
        if (edit)
            edit->setTag(QString());
        setCallerCaption(rows, QStringLiteral("Label2"), i, QStringLiteral("None"));
        if (text(i))
            text(i)->setText(QString());
    }
}

RT_REGISTER_FORM(frmSoundInput)
