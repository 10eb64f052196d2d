#pragma once
// The Multi-Choice editor's sound chooser: browse drives, folders and sound files, listen,
// and set, change or remove the clip of the whole quiz (PickerCaller "WhQuiz") or of the
// question on screen ("ThisQ").
#include "editors/match/MediaChooser.h"
#include "runtime/Form.h"

class frmMChSoundIn : public rt::Form {
    RT_FORM(frmMChSoundIn)
public:
    frmMChSoundIn();

    rt::DriveListBox Drive1{this, "Drive1"};
    rt::DirListBox Dir1{this, "Dir1"};
    rt::FileListBox File1{this, "File1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    // How the editor opens the chooser: sets PickerCaller and shows it without waiting,
    // prepared for that caller, also when it is open already.
    static void OpenFor(const QString& caller);

    void Form_Load() override;
    void Drive1_Click() { lists_.driveClicked(); }
    void Drive1_Change() { lists_.driveChanged(); }
    void Dir1_Change() { lists_.folderChanged(); }
    void File1_Click();
    void Command1_Click();  // OK: into the quiz, or the question on screen now
    void Command2_Click();  // Cancel
    void Command3_Click();  // Delete Clip

    // The full path OK will store; empty = nothing.
    const QString& chosenPath() const { return chosenPath_; }

private:
    void prepare();
    bool forItsExercise() const;
    bool wholeQuiz() const { return caller_ == QLatin1String("WhQuiz"); }
    MediaLists lists_{Drive1, Dir1, File1};
    QString chosenPath_;
    QString caller_;
    int exercise_ = -1;
};
