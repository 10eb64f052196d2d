#include "editors/match/frmSoundInput.h"

#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

using namespace rt;

namespace {

// The editor form of a caller tag, and where its clip lives in the exercise state.
struct Caller {
    QString form;
    QString* name = nullptr;
    QString* path = nullptr;
};

Caller callerOf(const QString& tag)
{
    auto& m = RORozoModule;
    if (tag == QLatin1String("SoundMatchIn"))
        return {QStringLiteral("frmSoundMatchIn"), &m.TextMatchSoundName, &m.TextMatchSoundPath};
    if (tag == QLatin1String("LongTextIn"))
        return {QStringLiteral("frmLongTextIn"), &m.MixGapSoundName, &m.MixGapSoundPath};
    if (tag == QLatin1String("DialogueIn"))
        return {QStringLiteral("frmDialogueIn"), &m.DialogueSoundName, &m.DialogueSoundPath};
    if (tag == QLatin1String("SepSoundIn")) {
        const int row = m.EditRow.toInt();
        if (row >= 0 && row < 16)
            return {QStringLiteral("frmSepSoundIn"), &m.SoundNames[row], &m.SoundPaths[row]};
        return {QStringLiteral("frmSepSoundIn")};
    }
    return {};
}

// A control of a loaded caller, reached by name and index; none when the form is not loaded.
template <class T>
T* callerControl(const QString& form, const QString& name, int index = -1)
{
    if (form.isEmpty() || !Forms::exists(form))
        return nullptr;
    Form& f = Forms::get(form);
    return f.loaded() ? f.find<T>(name, index) : nullptr;
}

void setCallerCaption(const QString& form, const QString& name, int index, const QString& text)
{
    if (Label* l = callerControl<Label>(form, name, index))
        l->setCaption(text);
}

void giveClip(const QString& form, const QString& path)
{
    if (MediaPlayer* p = callerControl<MediaPlayer>(form, QStringLiteral("MediaPlayer1")))
        try {
            p->setFileName(path);
        } catch (const RuntimeError&) {
        }
}

template <class F>
void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

} // namespace

frmSoundInput::frmSoundInput() : Form(FormName)
{
    setCaption("Input Sound Clip");
    setClientSize(7095, 5910);

    Drive1.Move(120, 360, 2415, 315);
    Dir1.Move(120, 840, 2415, 2565);
    File1.Move(120, 3480, 2415, 2235);
    File1.setPattern("*.wav;*.mp3;*.wma");
    Label1.Move(2760, 840, 1335, 255);
    Label1.setCaption("Current File :");
    Label1.setFont(font("MS Sans Serif", 9.75, true));
    Label2.Move(2760, 1320, 4215, 795);
    Label2.setWordWrap(true);
    Label2.setBorderStyle(1);
    Label2.setBackColor(vbWindowBackground);
    Label2.setToolTipText("Displays the name of the sound file which is currently selected.");
    MediaPlayer1.Move(2760, 2760, 4215, 615);
    MediaPlayer1.setAutoStart(false);
    Command3.Move(2760, 5160, 1215, 495);
    Command3.setCaption("Delete Clip");
    Command3.setToolTipText("Remove the sound file from the exercise.");
    Command1.Move(4200, 5160, 1215, 495);
    Command1.setCaption("OK");
    Command2.Move(5640, 5160, 1215, 495);
    Command2.setCaption("Cancel");

    Drive1.Click = [this] { Drive1_Click(); };
    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    File1.Click = [this] { File1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    closeBox = [this] { Command2_Click(); };
}

void frmSoundInput::OpenFor(const QString& caller)
{
    RORozoModule.PickerCaller = caller;
    frmSoundInput& dialog = F<frmSoundInput>();
    if (dialog.loaded())
        dialog.prepare();
    dialog.Show();
}

void frmSoundInput::Form_Load() { prepare(); }

// The drive (a volume root of the drive list) that holds a path.
static QString driveOf(const DriveListBox& drives, const QString& path)
{
    QString best;
    for (int i = 0; i < drives.ListCount(); ++i) {
        const QString root = drives.List(i);
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if ((path == root || path.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() ? QStorageInfo(path).rootPath() : best;
}

// Every step runs even when an earlier one fails.
void frmSoundInput::prepare()
{
    auto& m = RORozoModule;
    QString start = m.ExerciseFolder.toString();
    if (start.isEmpty())
        start = m.DefaultFolder.isEmpty() ? QDir::homePath() : m.DefaultFolder;
    ignoringErrors([&] { Drive1.setDrive(driveOf(Drive1, start)); });
    ignoringErrors([&] { Dir1.setPath(start); });
    if (!m.MediaDrive.isEmpty())
        ignoringErrors([&] { Drive1.setDrive(m.MediaDrive); });
    if (!m.MediaFolder.isEmpty()) {
        ignoringErrors([&] { Dir1.setPath(m.MediaFolder); });
        ignoringErrors([&] { File1.setPath(m.MediaFolder); });
    }

    const Caller caller = callerOf(m.PickerCaller);
    const QString path = caller.path ? *caller.path : QString();
    const QString name = caller.name ? *caller.name : QString();
    chosenPath_ = path;
    if (!path.isEmpty()) {
        const QString folder = QFileInfo(path).absolutePath();
        ignoringErrors([&] { Drive1.setDrive(driveOf(Drive1, path)); });
        ignoringErrors([&] { Dir1.setPath(folder); });
        ignoringErrors([&] { File1.setPath(folder); });
    }
    Label2.setCaption(name);
    ignoringErrors([&] { MediaPlayer1.setFileName(chosenPath_); });
}

// ---- Lists ----------------------------------------------------------------------------------

void frmSoundInput::Drive1_Click()
{
    const QString picked = Drive1.Text();
    const QString before = Drive1.Drive();
    if (picked.isEmpty() || picked == before)
        return;
    try {
        Drive1.setDrive(picked);
    } catch (const RuntimeError& e) {
        if (e.number() == err::DeviceUnavailable)
            MsgBox("Device not available", vbOKOnly, "Please Try Again");
        Drive1.Refresh();
        ignoringErrors([&] { Drive1.setDrive(before); });
    }
}

void frmSoundInput::Drive1_Change()
{
    try {
        Dir1.setPath(Drive1.Drive());
    } catch (const RuntimeError& e) {
        if (e.number() == err::DeviceUnavailable) {
            MsgBox("Device not available", vbOKOnly, "Please Try Again");
            Drive1.Refresh();
        }
    }
}

void frmSoundInput::Dir1_Change()
{
    ignoringErrors([&] { File1.setPath(Dir1.Path()); });
}

void frmSoundInput::File1_Click()
{
    const QString folder = File1.Path();
    const QString file = File1.FileName();
    if (file.isEmpty())
        return;
    chosenPath_ = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + file;
    Label2.setCaption(file);
    ignoringErrors([&] { MediaPlayer1.setFileName(chosenPath_); });
}

// ---- OK, Cancel, Delete Clip ---------------------------------------------------------------

void frmSoundInput::Command1_Click()
{
    auto& m = RORozoModule;
    QString newPath, newName;
    if (!chosenPath_.isEmpty()) {
        // The name is always the last part of the path it names.
        newPath = chosenPath_;
        newName = QFileInfo(chosenPath_).fileName();
        m.MediaDrive = Drive1.Drive();
        m.MediaFolder = Dir1.Path();
        m.MediaFileName = File1.FileName();
    }
    const QString tag = m.PickerCaller;
    const Caller caller = callerOf(tag);
    if (tag == QLatin1String("SepSoundIn")) {
        const int row = m.EditRow.toInt();
        if (!newPath.isEmpty() && caller.path) {
            *caller.path = newPath;
            *caller.name = newName;
            setCallerCaption(caller.form, QStringLiteral("Label2"), row, newName);
            if (auto* edit = callerControl<CommandButton>(caller.form, QStringLiteral("Command1"), row))
                edit->setTag("used");
        }
    } else if (caller.path) {
        *caller.name = newName;
        *caller.path = newPath;
        setCallerCaption(caller.form, QStringLiteral("Label22"), -1, newName.isEmpty() ? QStringLiteral("None") : newName);
        giveClip(caller.form, newPath);
    }
    Unload();
}

void frmSoundInput::Command2_Click() { Unload(); }

void frmSoundInput::Command3_Click()
{
    auto& m = RORozoModule;
    chosenPath_.clear();
    Label2.setCaption(QString());
    MediaPlayer1.setFileName(QString());

    const QString tag = m.PickerCaller;
    const Caller caller = callerOf(tag);
    if (tag == QLatin1String("SepSoundIn")) {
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
        setCallerCaption(caller.form, QStringLiteral("Label22"), -1, QStringLiteral("None"));
        giveClip(caller.form, QString());
    } else {
        return;
    }
    chosenPath_.clear();
    Unload();
}

// Row `row` of the Sound Match editor goes; the rows below move up with their texts.
void frmSoundInput::removeSoundMatchRow(int row)
{
    auto& m = RORozoModule;
    const QString form = QStringLiteral("frmSepSoundIn");
    auto text = [&](int i) { return callerControl<TextBox>(form, QStringLiteral("Text1"), i); };
    for (int i = row; i < 15; ++i) {
        m.SoundNames[i] = m.SoundNames[i + 1];
        m.SoundPaths[i] = m.SoundPaths[i + 1];
        setCallerCaption(form, QStringLiteral("Label2"), i, m.SoundNames[i]);
        if (text(i) && text(i + 1))
            text(i)->setText(text(i + 1)->Text());
    }
    m.SoundNames[15].clear();
    m.SoundPaths[15].clear();
    int filled = 0;
    while (filled < 16 && !m.SoundNames[filled].isEmpty())
        ++filled;
    for (int i = 0; i < 16; ++i) {
        auto* edit = callerControl<CommandButton>(form, QStringLiteral("Command1"), i);
        if (i < filled) {
            if (edit)
                edit->setTag("used");
            continue;
        }
        if (edit)
            edit->setTag(QString());
        setCallerCaption(form, QStringLiteral("Label2"), i, QStringLiteral("None"));
        if (text(i))
            text(i)->setText(QString());
    }
}

RT_REGISTER_FORM(frmSoundInput)
