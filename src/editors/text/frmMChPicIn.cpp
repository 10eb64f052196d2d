/*
 * Lets the question on screen in the Multi-Choice editor get, change or lose its picture, with
 * RORozoModule as the shared store. Open shows the chooser, and prepare fills it from the stored
 * picture path, drive and folder while recording which exercise was current. File1_Click lets
 * lists_ set chosenPath_, the name label and the preview. OK writes the name, the path and the
 * editor's Image1 only if that exercise is still current and the file loads as a picture. Delete
 * clears them under the same exercise check, and Cancel writes nothing.
 */
#include "editors/text/frmMChPicIn.h"

#include "editors/FileCommands.h"
#include "editors/text/frmMultiInput.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

frmMultiInput* editor()
{
    // Null when the Multi-Choice editor form is not loaded; each caller checks before using it.
    return dynamic_cast<frmMultiInput*>(FileCommands::loadedForm(editorOf(ExerciseType::MultiChoice)));
}

} // namespace

frmMChPicIn::frmMChPicIn() : Form(FormName)
{
    setCaption("Multi-Choice Picture Input - Question ");
    setClientSize(6510, 5640);
    designPictureChooser(*this, 120, 900, 240, 600);
}

void frmMChPicIn::Open()
{
    // A chooser already loaded is prepared again here so it follows the question now on screen; a
    // new one is prepared by Form_Load.
    frmMChPicIn& chooser = F<frmMChPicIn>();
    if (chooser.loaded())
        chooser.prepare();
    chooser.Show();
}

void frmMChPicIn::Form_Load() { prepare(); }

// Every step runs even when an earlier one fails. A question with a picture opens on
// that picture's folder, with it chosen and previewed.
void frmMChPicIn::prepare()
{
    const auto& m = RORozoModule;
    const int q = frmMultiInput::question();
    // Kept so that OK and Delete can tell whether another exercise has been opened since.
    exercise_ = FileCommands::currentExercise();
    setCaption(QStringLiteral("Multi-Choice Picture Input - Question %1").arg(q));
    lists_.startIn(m.MediaDrive, m.MediaFolder);
    chosenPath_ = m.QuestionPicturePaths[q];
    // The preview is cleared first, so a question without a picture never shows the previous
    // question's.
    Image1.setPicture(Picture());
    Label2.setCaption(chosenPath_.isEmpty() ? QString() : m.QuestionPictureNames[q]);
    if (chosenPath_.isEmpty())
        return;
    ShowPictureFile(Image1, ExerciseMedia::editorMediaFile(chosenPath_));
    lists_.openOn(chosenPath_);
}

void frmMChPicIn::File1_Click() { lists_.pickPicture(chosenPath_, Label2, Image1); }

bool frmMChPicIn::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

void frmMChPicIn::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    // An empty chosenPath_ means nothing was picked, so OK only closes and leaves the stored
    // picture as it was.
    if (!chosenPath_.isEmpty()) {
        // A refused choice returns without unloading, which leaves the chooser open for another
        // pick.
        if (!keepableChoice(chosenPath_, "Picture input"))
            return;
        frmMultiInput* e = editor();
        // The question changes only when its new picture can be shown.
        Picture picture;
        try {
            const QString file = ExerciseMedia::editorMediaFile(chosenPath_);
            if (file.isEmpty())
                throw RuntimeError(err::FileNotFound);
            // The picture is loaded for the editor's Image1 when the editor is loaded, otherwise
            // for the chooser's own.
            picture = LoadPictureFile(file, e ? e->Image1 : Image1);
        } catch (const RuntimeError&) {
            MsgBox(rt::pathtext::fileName(chosenPath_) + " could not be opened as a picture. Please choose another.",
                   vbOKOnly + vbExclamation, "Picture input");
            return;
        }
        const int q = frmMultiInput::question();
        // The name is always the last part of the path it names.
        m.QuestionPictureNames[q] = rt::pathtext::fileName(chosenPath_);
        m.QuestionPicturePaths[q] = chosenPath_;
        if (e)
            e->Image1.setPicture(picture);
        // Remembered so that the next prepare starts the lists in this drive and folder.
        m.MediaDrive = Drive1.Drive();
        m.MediaFolder = Dir1.Path();
    }
    Unload();
}

void frmMChPicIn::Command2_Click() { Unload(); }

void frmMChPicIn::Command3_Click()
{
    auto& m = RORozoModule;
    // Delete clears the stored picture and the editor's image only for the exercise it was
    // prepared for; it always closes.
    if (forItsExercise()) {
        const int q = frmMultiInput::question();
        m.QuestionPictureNames[q].clear();
        m.QuestionPicturePaths[q].clear();
        chosenPath_.clear();
        if (frmMultiInput* e = editor())
            e->Image1.setPicture(Picture());
    }
    Unload();
}

RT_REGISTER_FORM(frmMChPicIn)
