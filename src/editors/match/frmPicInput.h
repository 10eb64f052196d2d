#pragma once
// The picture chooser of the Picture Match editor: browse drives, folders and picture
// files, preview one, and set, change or remove the picture of the editor row EditRow.
#include "editors/match/MediaChooser.h"
#include "runtime/Form.h"

class frmPicInput : public rt::Form {
    RT_FORM(frmPicInput)
public:
    frmPicInput();

    rt::DriveListBox Drive1{this, "Drive1"};
    rt::DirListBox Dir1{this, "Dir1"};
    rt::FileListBox File1{this, "File1"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Image Image1{this, "Image1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    // How the editor opens the chooser for a row: sets EditRow and shows the chooser
    // prepared for that row, also when it is open already for another row. Not modal.
    static void OpenFor(int row);

    void Form_Load() override;
    void Drive1_Click();    // a drive picked in the list
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Command3_Click();  // Delete Pic

    // The full path OK will apply; empty = nothing.
    const QString& chosenPath() const { return chosenPath_; }

private:
    void prepare();
    void removeRow(int row);
    // The exercise the chooser was opened for: OK and Delete Pic reach only that one.
    bool forItsExercise() const;
    int exercise_ = -1;
    QString chosenPath_;
    MediaLists lists_{Drive1, Dir1, File1};
};
