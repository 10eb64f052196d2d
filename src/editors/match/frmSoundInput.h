#pragma once
// The sound clip dialog of the Text Match, Sound Match, Mix & Gap and Dialogue editors:
// browse drives, folders and sound files, listen, and attach, change or remove a clip.
// PickerCaller names the editor it works for: "SoundMatchIn", "SepSoundIn", "LongTextIn"
// or "DialogueIn". The dialog notes that editor and its exercise when it opens; once
// another exercise has begun, OK and Delete Clip apply nothing.
#include "editors/match/MediaChooser.h"
#include "runtime/Form.h"

class frmSoundInput : public rt::Form {
    RT_FORM(frmSoundInput)
public:
    frmSoundInput();

    rt::DriveListBox Drive1{this, "Drive1"};
    rt::DirListBox Dir1{this, "Dir1"};
    rt::FileListBox File1{this, "File1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    // How a caller opens the dialog: sets PickerCaller and shows the dialog prepared for
    // that caller (and its EditRow), also when it is open already for another row.
    static void OpenFor(const QString& caller);

    void Form_Load() override;
    void Drive1_Click();    // a drive picked in the list
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Command3_Click();  // Delete Clip

    // The full path OK will apply; empty = nothing.
    const QString& chosenPath() const { return chosenPath_; }

    // The caller tag the dialog works for (PickerCaller when it opened).
    const QString& caller() const { return caller_; }

private:
    void prepare();
    // Still the exercise the dialog was opened for.
    bool forItsExercise() const;
    void removeSoundMatchRow(int row);
    QString chosenPath_;
    QString caller_;
    int exercise_ = -1;
    MediaLists lists_{Drive1, Dir1, File1};
};
