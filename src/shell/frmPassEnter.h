#pragma once
// Teacher access: a password equal to one of the ten teacher passwords opens the start page.
#include "runtime/Form.h"

class TeacherPasswords;

class frmPassEnter : public rt::Form {
    RT_FORM(frmPassEnter)
public:
    frmPassEnter();
    rt::Label Label1{this, "Label1"};
    rt::TextBox Text1{this, "Text1"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Reads the password file as the screen opens (a file missing: the defaults' stem checked).
    // A failure says which file and why, then ends the program; another program's lock is
    // waited for, or, with `waitForLock` false, false is returned at once. A file every account
    // may read is told, with the command that closes it. A wait for the file's drive that gives
    // up or is cancelled says which file could not be reached; the next OK reads it again.
    bool ReadPasswordFile(bool waitForLock);
    // Before a password is checked: the password file is read as it stands now, or, when there
    // is none, created with the default passwords. A failure says which file and why, then
    // ends the program; false, once the teacher is told, while another program keeps the
    // file locked far too long, or when the wait for its drive gave up or was cancelled (the
    // teacher may try again).
    static bool EnsurePasswordFile();
    // The password file is damaged: the message names it, nobody is admitted, and the program ends.
    [[noreturn]] static void RefuseDamagedFile(const QString& path);
    // The slot whose password is `typed` (TeacherPasswords::find), under the busy pointer.
    static int FindPassword(const TeacherPasswords& passwords, const QString& typed);
};
