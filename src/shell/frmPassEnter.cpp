#include "shell/frmPassEnter.h"

#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmPassChange.h"

#include <QDir>

using namespace rt;

frmPassEnter::frmPassEnter() : Form(FormName)
{
    setCaption("Corvandel Create : Access");
    setClientSize(5760, 2160);

    Label1.Move(360, 300, 5040, 285);
    Label1.setCaption("Please enter your password.");
    Label1.setFont(font("Arial", 9.75, true));
    Label1.setBackStyle(0);

    Text1.Move(360, 660, 5040, 375);
    Text1.setFont(font("Arial", 11.25));
    Text1.setPasswordChar("*");
    Text1.setMaxLength(12);

    Command1.Move(360, 1380, 1095, 435);
    Command1.setCaption("OK");
    Command1.setDefault(true);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Move(1575, 1380, 1095, 435);
    Command2.setCaption("Cancel");
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(3720, 1380, 1680, 435);
    Command3.setCaption("Change Password");
    Command3.Click = [this] { Command3_Click(); };
    closeBox = [this] { Command2_Click(); };
}

void frmPassEnter::Form_Load()
{
    try {
        TeacherPasswords(RORozoModule.TeacherPasswords).load();
    } catch (const TeacherPasswords::DamagedFile& e) {
        MsgBox("The teacher password file " + QDir::toNativeSeparators(e.path) + " is damaged and cannot be read.",
               vbExclamation, "Cannot Access Corvandel Create.");
        End();
    } catch (const RuntimeError& e) {
        if (e.number() == err::PathFileAccessError)
            MsgBox("You need to install Corvandel Create on your computer's hard drive.", vbExclamation,
                   "Cannot Access Corvandel Create.");
        End();
    }
}

void frmPassEnter::Command1_Click()
{
    if (Text1.Text().isEmpty())
        return;
    TeacherPasswords passwords(RORozoModule.TeacherPasswords);
    const int slot = passwords.find(Text1.Text());
    if (slot >= 0) {
        RORozoModule.PasswordSlot = slot;
        RORozoModule.PasswordAccepted = -1;
    }
    if (RORozoModule.PasswordAccepted == -1) {
        if (passwords.hasPlainSlots()) {
            // An older file with passwords in the clear is hashed now; if that fails it
            // stays as it was and is tried again at the next login.
            ignoreFailure([&] { passwords.store(-1, QString()); });
        }
        Hide();
        Forms::get("frmCVCreateStart").Show();
        Unload();
    } else {
        MsgBox("Incorrect Password", vbOKOnly, "Access Denied");
        Unload();
        F<frmPassEnter>().Show();
    }
}

void frmPassEnter::Command2_Click()
{
    Unload();
    End();
}

void frmPassEnter::Command3_Click()
{
    Hide();
    F<frmPassChange>().Show();
}

RT_REGISTER_FORM(frmPassEnter)
