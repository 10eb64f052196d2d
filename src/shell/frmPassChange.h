#pragma once
// Changing a teacher password: the old password chooses the slot that takes the new one.
#include "runtime/Form.h"

class frmPassChange : public rt::Form {
    RT_FORM(frmPassChange)
public:
    frmPassChange();
    rt::Label Label3{this, "Label3"};
    rt::TextBox Text3{this, "Text3"};
    rt::Label Label1{this, "Label1"};
    rt::TextBox Text1{this, "Text1"};
    rt::Label Label2{this, "Label2"};
    rt::TextBox Text2{this, "Text2"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};

    void Command1_Click();
    void Command2_Click();

private:
    // After a refused new password: both new boxes empty, the focus in the first.
    void retypeNewPassword();
};
