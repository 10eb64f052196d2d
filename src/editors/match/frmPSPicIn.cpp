#include "editors/match/frmPSPicIn.h"

#include "editors/FileCommands.h"
#include "editors/match/frmPicSoundIn.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"

using namespace rt;

frmPSPicIn::frmPSPicIn() : Form(FormName)
{
    setCaption("Pic-Sound - Picture Input - Question 1");
    setClientSize(6465, 5700);

    designPictureChooser(*this, 360, 1815, 255, 840);
}

// Every step runs even when an earlier one fails. A filled question opens on its own
// picture's folder, whatever folder was confirmed last.
void frmPSPicIn::Form_Load()
{
    const auto& m = RORozoModule;
    row_ = qBound(0, m.PSPictureRow, 15);
    exercise_ = FileCommands::currentExercise();
    setCaption(QStringLiteral("Pic-Sound - Picture Input - Question %1").arg(row_ + 1));
    lists_.startIn(m.MediaDrive, m.MediaFolder);

    pending_ = m.PSPicturePaths[row_];
    if (pending_.isEmpty())
        return;
    ShowPictureFile(Image1, ExerciseMedia::editorMediaFile(pending_));
    lists_.openOn(pending_);
    Label2.setCaption(m.PSPictureNames[row_]);
}

// A file that is gone or is no picture shows no preview.
void frmPSPicIn::File1_Click() { lists_.pickPicture(pending_, Label2, Image1); }

bool frmPSPicIn::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

void frmPSPicIn::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise() || pending_.isEmpty()) {
        Unload();
        return;
    }
    frmPicSoundIn* editor = frmPicSoundIn::loaded();
    if (pending_ != m.PSPicturePaths[row_]) {
        if (!keepableChoice(pending_, Caption()))
            return;
        // The question takes a new picture only when it can be shown.
        Picture picture;
        try {
            const QString file = ExerciseMedia::editorMediaFile(pending_);
            if (file.isEmpty())
                throw RuntimeError(err::FileNotFound);
            picture = LoadPictureFile(file, editor ? editor->Image1(row_) : Image1);
        } catch (const RuntimeError&) {
            MsgBox(rt::pathtext::fileName(pending_) + " could not be opened as a picture. Please choose another.",
                   vbOKOnly + vbExclamation, Caption());
            return;
        }
        m.PSPicturePaths[row_] = pending_;
        // The name is always the last part of the path it names.
        m.PSPictureNames[row_] = rt::pathtext::fileName(pending_);
        if (editor)
            editor->Image1(row_).setPicture(picture);
    }
    m.MediaDrive = Drive1.Drive();
    m.MediaFolder = Dir1.Path();
    m.MediaFileName = File1.FileName();
    Unload();
}

void frmPSPicIn::Command2_Click() { Unload(); }

// With a picture in the next question, the whole question goes and the later ones move up;
// otherwise only this picture goes.
void frmPSPicIn::Command3_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise() || pending_.isEmpty()) {
        Unload();
        return;
    }
    if (!m.PSPicturePaths[row_ + 1].isEmpty()) {
        const QStringList prompt = {QStringLiteral("If you delete the picture for question %1").arg(row_ + 1),
                                    "this will also delete the sound file for this question",
                                    "and shift all images and sound clips upwards.",
                                    "If you simply want to change the image for",
                                    "this question, you should look for another image file",
                                    "to replace the existing one.",
                                    "",
                                    "Are you sure you want to delete this image?"};
        if (MsgBox(prompt.join(u'\r'), vbYesNo, "Delete image and sound?") != vbYes)
            return;
        frmPicSoundIn::removeQuestion(row_);
    } else {
        m.PSPicturePaths[row_].clear();
        m.PSPictureNames[row_].clear();
        if (frmPicSoundIn* editor = frmPicSoundIn::loaded())
            editor->Image1(row_).setPicture(Picture());
    }
    Unload();
}

RT_REGISTER_FORM(frmPSPicIn)
