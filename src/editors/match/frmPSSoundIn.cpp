#include "editors/match/frmPSSoundIn.h"

#include "editors/FileCommands.h"
#include "editors/match/frmPicSoundIn.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {
const QString kNameTip = QStringLiteral("Displays the name of the sound file which is currently selected.");
} // namespace

frmPSSoundIn::frmPSSoundIn() : Form(FormName)
{
    setCaption("Pic-Sound - Sound Input - Question 1");
    setClientSize(7245, 5730);

    Drive1.Move(120, 240, 2415, 315);
    Dir1.Move(120, 720, 2415, 2565);
    File1.Move(120, 3360, 2415, 2235);
    File1.setPattern(kClipPattern);
    Label1.Move(2760, 720, 1335, 255);
    Label1.setCaption("Current File :");
    Label1.setFont(font("MS Sans Serif", 9.75, true));
    Label2.Move(2760, 1320, 4095, 615);
    Label2.setWordWrap(true);
    Label2.setToolTipText(kNameTip);
    MediaPlayer1.Move(2760, 2400, 4215, 615);
    MediaPlayer1.setAutoStart(true);
    Command3.Move(2880, 5040, 1095, 495);
    Command3.setCaption("Delete Clip");
    Command3.setToolTipText("Remove the sound file from the exercise.");
    Command1.Move(4320, 5040, 1095, 495);
    Command1.setCaption("OK");
    Command2.Move(5760, 5040, 1095, 495);
    Command2.setCaption("Cancel");

    wireChooserEvents(*this);
}

// Every step runs even when an earlier one fails. A filled question opens on its own
// clip's folder, with the clip loaded but not playing.
void frmPSSoundIn::Form_Load()
{
    const auto& m = RORozoModule;
    row_ = qBound(0, m.PSSoundRow, 15);
    exercise_ = FileCommands::currentExercise();
    lists_.startIn(m.PSSoundDrive.toString(), m.PSSoundFolder.toString());
    setCaption(QStringLiteral("Pic-Sound - Sound Input - Question %1").arg(row_ + 1));

    pending_ = m.PSSoundPaths[row_];
    NameBox::show(Label2, pending_.isEmpty() ? QString() : m.PSSoundNames[row_], kNameTip);
    if (pending_.isEmpty())
        return;
    MediaPlayer1.setAutoStart(false);
    ignoreFailure([&] { MediaPlayer1.setFileName(ExerciseMedia::editorMediaFile(pending_)); });
    MediaPlayer1.setAutoStart(true);
    lists_.openOn(pending_);
}

// The clicked clip plays at once.
void frmPSSoundIn::File1_Click() { lists_.pickClip(pending_, Label2, kNameTip, MediaPlayer1); }

bool frmPSSoundIn::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

void frmPSSoundIn::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    // A new clip is taken only when it can be played.
    if (!pending_.isEmpty() && pending_ != m.PSSoundPaths[row_] &&
        (!keepableChoice(pending_, Caption()) || !playableChoice(pending_, Caption())))
        return;
    // The name is always the last part of the path it names.
    const QString name = pending_.isEmpty() ? QString() : rt::pathtext::fileName(pending_);
    if (!name.isEmpty()) {
        m.PSSoundDrive = Drive1.Drive();
        m.PSSoundFolder = Dir1.Path();
    }
    const QString path = name.isEmpty() ? QString() : pending_;
    if (path != m.PSSoundPaths[row_])
        m.SoundSeconds = 0;   // measured again at the next save
    m.PSSoundNames[row_] = name;
    m.PSSoundPaths[row_] = path;
    if (frmPicSoundIn* editor = frmPicSoundIn::loaded()) {
        editor->showClip(row_);
        if (name.isEmpty())
            ignoreFailure([&] { editor->MediaPlayer1.setFileName(QString()); });
    }
    Unload();
}

void frmPSSoundIn::Command2_Click() { Unload(); }

// With a clip in the next question, the whole question goes and the later ones move up;
// otherwise only this clip goes.
void frmPSSoundIn::Command3_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise() || pending_.isEmpty()) {
        Unload();
        return;
    }
    if (!m.PSSoundPaths[row_ + 1].isEmpty()) {
        const QStringList prompt = {QStringLiteral("If you delete the sound clip for question %1").arg(row_ + 1),
                                    "this will also delete the image for this question",
                                    "and shift all images and sound clips upwards.",
                                    "If you simply want to change the sound clip for",
                                    "this question, you should look for another sound file",
                                    "to replace the existing one.",
                                    "",
                                    "Are you sure you want to delete this sound clip?"};
        if (MsgBox(prompt.join(u'\r'), vbYesNo, "Delete sound and image?") != vbYes)
            return;
        frmPicSoundIn::removeQuestion(row_);
    } else {
        m.PSSoundPaths[row_].clear();
        m.PSSoundNames[row_].clear();
        m.SoundSeconds = 0;   // measured again at the next save
        if (frmPicSoundIn* editor = frmPicSoundIn::loaded())
            editor->showClip(row_);
    }
    Unload();
}

RT_REGISTER_FORM(frmPSSoundIn)
