#pragma once
// The picture chooser of the Picture Match editor: browse drives, folders and picture
// files, preview one, and set, change or remove the picture of the editor row EditRow.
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
};

// A picture from a regular file: anything else (a folder, a pipe, a device) counts as a
// missing file (53); a file that is no readable picture, a metafile among them, is 50003.
// A picture larger than twice the box it is stretched into is read at that size, which
// keeps sixteen photographs quick to open and small in memory.
rt::Picture LoadPictureFile(const QString& path, const rt::Image& shownIn);
