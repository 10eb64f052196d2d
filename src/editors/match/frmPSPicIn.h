#pragma once
// The picture chooser of the Pic-Sound editor: browse drives, folders and picture files,
// preview one, and set or remove the picture of the question PSPictureRow.
#include "editors/match/MediaChooser.h"
#include "runtime/Form.h"

class frmPSPicIn : public rt::Form {
    RT_FORM(frmPSPicIn)
public:
    frmPSPicIn();

    rt::DriveListBox Drive1{this, "Drive1"};
    rt::DirListBox Dir1{this, "Dir1"};
    rt::FileListBox File1{this, "File1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Image Image1{this, "Image1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    void Form_Load() override;
    void Drive1_Click() { lists_.driveClicked(); }
    void Drive1_Change() { lists_.driveChanged(); }
    void Dir1_Change() { lists_.folderChanged(); }
    void File1_Click();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Command3_Click();  // Delete Pic

    // The question the chooser works on (noted when it opened) and the full path OK would
    // store; empty = nothing.
    int row() const { return row_; }
    const QString& pendingPath() const { return pending_; }

private:
    // The exercise the chooser was opened for: OK and Delete Pic reach only that one.
    bool forItsExercise() const;
    MediaLists lists_{Drive1, Dir1, File1};
    QString pending_;
    int row_ = 0;
    int exercise_ = -1;
};
