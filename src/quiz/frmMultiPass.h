#pragma once
// The test access page: one try at the access code, then the pupil's name, and the quiz starts
// again as a recorded test; a teacher who began the test in the authoring program skips it.
#include "runtime/Form.h"

class frmMultiPass : public rt::Form {
    RT_FORM(frmMultiPass)
public:
    frmMultiPass();
    rt::Label Label1{this, "Label1"};
    rt::TextBox Text1{this, "Text1"};           // the code, shown as "*"
    rt::CommandButton Command1{this, "Command1"};   // OK
    rt::CommandButton Command2{this, "Command2"};   // Cancel

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

private:
    // Asks the pupil's name and starts the test; the page unloads.
    void Start();
};
