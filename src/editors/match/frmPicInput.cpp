/*
 * Picture chooser for the Picture Match editor's rows. OpenFor stores the row in EditRow and shows
 * the chooser, and prepare resets it and preloads that row's picture when the editor has tagged
 * the row as used. OK loads the chosen file into the editor's image before it writes the path,
 * name and tag and remembers the drive, folder and file. Delete Pic asks first and then removeRow
 * moves the lower rows up and tags the editor's images again.
 */
#include "editors/match/frmPicInput.h"

#include "editors/FileCommands.h"
#include "editors/match/frmPicMatchIn.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Tag on an editor image that holds a picture; prepare and removeRow set or read it.
const QString kUsed = QStringLiteral("used");

// The editor whose rows the chooser works on, when it is loaded.
frmPicMatchIn* editor()
{
    // Gives null when the editor form is not registered or not loaded; every caller then leaves
    // the editor's controls alone.
    if (!Forms::exists(editorOf(ExerciseType::PictureMatch)))
        return nullptr;
    Form& f = Forms::get(editorOf(ExerciseType::PictureMatch));
    return f.loaded() ? dynamic_cast<frmPicMatchIn*>(&f) : nullptr;
}

int editRow()
{
    const int row = RORozoModule.EditRow.toInt();
    // An out-of-range EditRow, such as -1 or kMaxMatchItems, falls back to row 0.
    return row >= 0 && row < kMaxMatchItems ? row : 0;
}

} // namespace

frmPicInput::frmPicInput() : Form(FormName)
{
    setCaption("Picture input");
    setClientSize(6510, 5640);

    designPictureChooser(*this, 120, 900, 240, 600);
}

void frmPicInput::OpenFor(int row)
{
    RORozoModule.EditRow = row;
    frmPicInput& dialog = F<frmPicInput>();
    // A chooser that is already loaded is prepared again here for the new row; otherwise Form_Load
    // calls prepare.
    if (dialog.loaded())
        dialog.prepare();
    dialog.Show();
}

void frmPicInput::Form_Load() { prepare(); }

// Every step runs even when an earlier one fails.
void frmPicInput::prepare()
{
    auto& m = RORozoModule;
    exercise_ = FileCommands::currentExercise();
    lists_.startIn(m.MediaDrive, m.MediaFolder);

    const int row = editRow();
    frmPicMatchIn* e = editor();
    // Cleared before the early return, so that OK on an empty row applies nothing left over from
    // an earlier row.
    chosenPath_.clear();
    Label2.setCaption(QString());
    Image1.setPicture(Picture());
    // Whether the row is filled is judged by the editor image's tag, not by the stored path.
    if (!e || e->Image1(row).Tag() != kUsed)
        return;

    const QString path = m.PicturePaths[row].toString();
    ShowPictureFile(Image1, ExerciseMedia::editorMediaFile(path));
    chosenPath_ = path;
    lists_.openOn(path);
    Label2.setCaption(m.PictureNames[row].toString());
}

// ---- Lists ----------------------------------------------------------------------------------

void frmPicInput::Drive1_Click() { lists_.driveClicked(); }

void frmPicInput::Drive1_Change() { lists_.driveChanged(); }

void frmPicInput::Dir1_Change() { lists_.folderChanged(); }

void frmPicInput::File1_Click() { lists_.pickPicture(chosenPath_, Label2, Image1); }

// ---- OK, Cancel, Delete Pic ----------------------------------------------------------------

bool frmPicInput::forItsExercise() const { return exercise_ == FileCommands::currentExercise(); }

void frmPicInput::Command1_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    frmPicMatchIn* e = editor();
    // With no choice or no loaded editor, OK only closes and the remembered drive and folder stay
    // as they were.
    if (!chosenPath_.isEmpty() && e) {
        if (!keepableChoice(chosenPath_, "Picture input"))
            return;
        // The row changes only when its new picture can be shown.
        Picture picture;
        try {
            const QString file = ExerciseMedia::editorMediaFile(chosenPath_);
            if (file.isEmpty())
                throw RuntimeError(err::FileNotFound);
            // The picture is loaded before anything is stored, so a file that fails to load leaves
            // the row unchanged.
            picture = LoadPictureFile(file, e->Image1(editRow()));
        } catch (const RuntimeError&) {
            MsgBox(rt::pathtext::fileName(chosenPath_) + " could not be opened as a picture. Please choose another.",
                   vbOKOnly + vbExclamation, "Picture input");
            return;
        }
        const int row = editRow();
        e->Image1(row).setPicture(picture);
        m.PicturePaths[row] = chosenPath_;
        // The name is always the last part of the path it names.
        m.PictureNames[row] = rt::pathtext::fileName(chosenPath_);
        e->Image1(row).setTag(kUsed);
        // The browsing place is remembered only after a picture has been applied.
        m.MediaDrive = Drive1.Drive();
        m.MediaFolder = Dir1.Path();
        m.MediaFileName = File1.FileName();
    }
    Unload();
}

void frmPicInput::Command2_Click() { Unload(); }

void frmPicInput::Command3_Click()
{
    auto& m = RORozoModule;
    if (!forItsExercise()) {
        Unload();
        return;
    }
    const int row = editRow();
    // A row without a path has nothing to remove, so the chooser just closes.
    if (!m.PicturePaths[row].toString().isEmpty()) {
        const int answer = MsgBox("If you remove the picture from the exercise, any pictures or text below the removed "
                                  "picture will be shifted up to fill the space. Do you want to continue?",
                                  vbYesNo, "Remove Picture From Exercise?");
        if (answer != vbYes)
            return;
        removeRow(row);
    }
    chosenPath_.clear();
    Unload();
}

// Row `row` goes; the rows below move up with their texts. Rows from the first one
// without a picture on are emptied.
void frmPicInput::removeRow(int row)
{
    auto& m = RORozoModule;
    frmPicMatchIn* e = editor();
    // Copies from i + 1 up to index 15; removing row 2 moves row 3 to row 2 and so on until row 15
    // moves to row 14, and then row 15 is blanked.
    for (int i = row; i < 15; ++i) {
        m.PictureNames[i] = m.PictureNames[i + 1];
        m.PicturePaths[i] = m.PicturePaths[i + 1];
        if (e) {
            ShowPictureFile(e->Image1(i), ExerciseMedia::editorMediaFile(m.PicturePaths[i].toString()));
            e->Text1(i).setText(e->Text1(i + 1).Text());
        }
    }
    m.PictureNames[15] = QString();
    m.PicturePaths[15] = QString();
    if (e) {
        e->Image1(15).setPicture(Picture());
        e->Text1(15).setText(QString());
    }

    // Counts the leading rows that have paths; paths at rows 0, 1 and 3 give 2, so rows 2 and up
    // lose their tag, picture and text in the editor.
    int filled = 0;
    while (filled < kMaxMatchItems && !m.PicturePaths[filled].toString().isEmpty())
        ++filled;
    // Without a loaded editor, only the module's arrays are shifted.
    if (!e)
        return;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        if (i < filled) {
            e->Image1(i).setTag(kUsed);
            continue;
        }
        e->Image1(i).setTag(QString());
        e->Image1(i).setPicture(Picture());
        e->Text1(i).setText(QString());
    }
}

RT_REGISTER_FORM(frmPicInput)
