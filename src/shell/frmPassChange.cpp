#include "shell/frmPassChange.h"

#include "runtime/BusyPointer.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmPassEnter.h"

using namespace rt;

namespace {

constexpr int kSignInLength = 12;   // as the access screen's box
constexpr int kTypedLength = 64;

} // namespace

frmPassChange::frmPassChange() : Form(FormName)
{
    setCaption("Change Password");
    setClientSize(5760, 2760);

    struct Row {
        Label* label;
        TextBox* box;
        const char* caption;
    };
    const Row rows[] = {
        {&Label3, &Text3, "Enter Old Password"},
        {&Label1, &Text1, "Enter New Password"},
        {&Label2, &Text2, "Confirm New Password"},
    };
    double top = 300;
    for (const Row& r : rows) {
        // The old password takes all the access screen takes; the new ones take more than a
        // password keeps, so that a longer one is refused with the rule rather than cut.
        r.label->Move(360, top + 60, 2400, 285);
        r.label->setCaption(r.caption);
        r.label->setFont(font("Arial", 9.75, true));
        r.label->setBackStyle(0);
        r.box->Move(2760, top, 2640, 375);
        r.box->setFont(font("Arial", 11.25));
        r.box->setPasswordChar("*");
        r.box->setMaxLength(r.box == &Text3 ? kSignInLength : kTypedLength);
        top += 540;
    }

    Command1.Move(2760, 2040, 1260, 435);
    Command1.setCaption("OK");
    Command1.setDefault(true);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Move(4140, 2040, 1260, 435);
    Command2.setCaption("Cancel");
    Command2.setCancel(true);
    Command2.Click = [this] { Command2_Click(); };
    closeBoxClicks(Command2);
}

void frmPassChange::Command1_Click()
{
    // One action: a drive found out of reach is waited for once.
    FileAction action;
    if (!frmPassEnter::EnsurePasswordFile())
        return;
    TeacherPasswords passwords(RORozoModule.TeacherPasswords);
    // Every attempt checks the old password afresh: a match in an earlier attempt on this
    // screen admits nothing now.
    const int slot = frmPassEnter::FindPassword(passwords, Text3.Text());
    if (slot < 0) {
        RORozoModule.PasswordAccepted = 0;
        MsgBox("Incorrect Password", vbOKOnly, "Access Denied");
        Unload();
        F<frmPassChange>().Show();
        return;
    }
    RORozoModule.PasswordSlot = slot;
    RORozoModule.PasswordAccepted = -1;

    const QString fresh = Text1.Text();
    if (fresh != Text2.Text()) {
        MsgBox("Error entering password.", vbOKOnly, "");
        retypeNewPassword();
        return;
    }
    if (fresh.isEmpty())
        return;
    if (fresh.size() > TeacherPasswords::MaxPasswordLength) {
        MsgBox(QStringLiteral("A password may have at most %1 characters. Your password has not been changed.")
                   .arg(TeacherPasswords::MaxPasswordLength),
               vbExclamation, "Change Password");
        retypeNewPassword();
        return;
    }

    try {
        const BusyPointer busy;
        passwords.store(slot, fresh);
    } catch (const TeacherPasswords::SlotChanged&) {
        // Another program has changed that slot since the old password was checked: the old
        // password is retired, as if it had been wrong.
        RORozoModule.PasswordAccepted = 0;
        MsgBox("Incorrect Password", vbOKOnly, "Access Denied");
        Unload();
        F<frmPassChange>().Show();
        return;
    } catch (const TeacherPasswords::ChangedDespite&) {
        // The new password is in force (the file reads as it); the next change tidies what the
        // writing left.
    } catch (const TeacherPasswords::DamagedFile& e) {
        frmPassEnter::RefuseDamagedFile(e.path);
    } catch (const TeacherPasswords::Unreached& e) {
        // The file's drive stopped answering: the teacher may try again once it answers. Where
        // the writing had begun, the file then holds the old password or the new one.
        MsgBox(e.message + (e.mayBeChanged ? QStringLiteral("\rYour new password was being written when the wait "
                                                             "ended: once the drive answers, either the old password "
                                                             "or the new one lets you in.")
                                           : QStringLiteral("\rYour password has not been changed.")),
               vbExclamation, "Cannot Change Password.");
        Unload();
        F<frmPassChange>().Show();
        return;
    } catch (const RuntimeError& e) {
        // The old file and the passwords in memory are kept.
        const int n = e.number();
        if (n == err::PathFileAccessError || n == err::FileNotFound || n == err::PathNotFound) {
            // The file or its folder refuses this account: back to the access screen.
            MsgBox(passwords.failure(e, true) + "\rYour password has not been changed.", vbExclamation,
                   "Cannot Change Password.");
            Unload();
            RORozoModule.PasswordAccepted = 0;
            F<frmPassEnter>().Show();
        } else {
            // Something passing, such as a full disk or a lock held: the teacher may try again.
            MsgBox(passwords.failure(e, true) + "\rYour password has not been changed.", vbExclamation,
                   "Cannot Change Password.");
            Unload();
            F<frmPassChange>().Show();
        }
        return;
    }
    MsgBox("Your password has been changed.", vbOKOnly, "");
    Unload();
    Forms::get("frmCVCreateStart").Show();
}

void frmPassChange::retypeNewPassword()
{
    // Both new boxes are emptied, and the teacher goes on in the first of them with what it
    // holds selected, not in the confirmation where the refused OK was pressed.
    Text1.setText(QString());
    Text2.setText(QString());
    Text1.SetFocus();
    Text1.setSelStart(0);
    Text1.setSelLength(int(Text1.Text().size()));
}

void frmPassChange::Command2_Click()
{
    Unload();
    RORozoModule.PasswordAccepted = 0;
    F<frmPassEnter>().Show();
}

RT_REGISTER_FORM(frmPassChange)
