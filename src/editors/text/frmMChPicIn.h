#pragma once
// The Multi-Choice editor's picture chooser: browse drives, folders and picture files,
// preview one, and set, change or remove the picture of the question on screen.
#include "editors/match/MediaChooser.h"
#include "runtime/Form.h"

class frmMChPicIn : public rt::Form {
    RT_FORM(frmMChPicIn)
public:
    frmMChPicIn();

    rt::DriveListBox Drive1{this, "Drive1"};
    rt::DirListBox Dir1{this, "Dir1"};
    rt::FileListBox File1{this, "File1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Image Image1{this, "Image1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    // How the editor opens the chooser: shown without waiting, prepared for the question
    // on screen, also when it is open already.
    static void Open();

    void Form_Load() override;
    void Drive1_Click() { lists_.driveClicked(); }
    void Drive1_Change() { lists_.driveChanged(); }
    void Dir1_Change() { lists_.folderChanged(); }
    void File1_Click();
    void Command1_Click();  // OK: into the question on screen now
    void Command2_Click();  // Cancel
    void Command3_Click();  // Delete Pic

    // The full path OK will store; empty = nothing.
    const QString& chosenPath() const { return chosenPath_; }

private:
    void prepare();
    bool forItsExercise() const;
    MediaLists lists_{Drive1, Dir1, File1};
    QString chosenPath_;
    int exercise_ = -1;
};
