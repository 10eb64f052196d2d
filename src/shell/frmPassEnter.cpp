#include "shell/frmPassEnter.h"

#include "runtime/BusyPointer.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmPassChange.h"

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
    // More than any password kept or any default a stem may make.
    Text1.setMaxLength(12);

    Command1.Move(360, 1380, 1095, 435);
    Command1.setCaption("OK");
    Command1.setDefault(true);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Move(1575, 1380, 1095, 435);
    Command2.setCaption("Cancel");
    Command2.setCancel(true);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Move(3720, 1380, 1680, 435);
    Command3.setCaption("Change Password");
    Command3.Click = [this] { Command3_Click(); };
    closeBoxClicks(Command2);

    Timer1.setEnabled(false);
    Timer1.setInterval(250);   // the window is mapped and painted by then
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

namespace {

// The password file cannot be read or created: the message names it (and where a link
// leads) and the error, nobody is admitted, and the program ends.
[[noreturn]] void cannotAccess(const TeacherPasswords& passwords, const RuntimeError& e, bool writing)
{
    MsgBox(passwords.failure(e, writing), vbExclamation, "Cannot Access Corvandel Create.");
    End();
}

// Another program has kept the file locked far too long: the message says so, and the teacher
// may try again.
void lockedTooLong(const TeacherPasswords& passwords, const RuntimeError& e, bool writing)
{
    MsgBox(passwords.failure(e, writing), vbExclamation, "Cannot Access Corvandel Create.");
}

// Nobody can be let in (the default passwords cannot be made, the file is open to others): the
// message says why, and the program ends.
[[noreturn]] void refuse(const QString& why)
{
    MsgBox(why, vbExclamation, "Cannot Access Corvandel Create.");
    End();
}

// The file's drive gave no answer, or the teacher ended the wait for it: nothing was read, so
// nobody is let in; the screen stays, and the next OK reads the file again.
void outOfReach(const TeacherPasswords::Unreached& e)
{
    MsgBox(e.message + "\rNobody is let in until it can be read. Please try again once the drive answers.",
           vbExclamation, "Cannot Access Corvandel Create.");
}

} // namespace

void frmPassEnter::Form_Load()
{
    // The screen is up before the file is read: it may lie on a share that is slow to answer,
    // and the wait for it shows on this screen, with a Cancel. While another program changes
    // the file, it is read once the screen shows (Timer1), waited for while the screen draws.
    Show();
    FileAction action;
    if (!ReadPasswordFile(false))
        Timer1.setEnabled(true);
}

void frmPassEnter::Timer1_Timer()
{
    Timer1.setEnabled(false);
    FileAction action;
    ReadPasswordFile(true);
}

bool frmPassEnter::ReadPasswordFile(bool waitForLock)
{
    // Reading is cheap; a missing file is created when a password is first checked.
    TeacherPasswords passwords(RORozoModule.TeacherPasswords);
    try {
        // With no file yet the defaults will be made: a stem that cannot make them, or a
        // settings file that cannot be read, is told now rather than at the first password.
        if (!passwords.read(waitForLock)) {
            const QString refusal = TeacherPasswords::stemRefusal();
            if (!refusal.isEmpty())
                refuse(refusal);
        }
    } catch (const TeacherPasswords::DamagedFile& e) {
        RefuseDamagedFile(e.path);
    } catch (const TeacherPasswords::OpenToOthers& e) {
        refuse(e.message);
    } catch (const TeacherPasswords::FileLocked& e) {
        if (!waitForLock)
            return false;
        lockedTooLong(passwords, e, false);   // read again when a password is checked
        return true;
    } catch (const TeacherPasswords::Unreached& e) {
        outOfReach(e);   // read again when a password is checked
        return true;
    } catch (const RuntimeError& e) {
        cannotAccess(passwords, e, false);
    }
    // A file every account may read admits; the teacher is told, and how to close it.
    const QString notice = passwords.readableByAllNotice();
    if (!notice.isEmpty())
        MsgBox(notice, vbExclamation, "Corvandel Create : Access");
    return true;
}

void frmPassEnter::RefuseDamagedFile(const QString& path)
{
    MsgBox("The teacher password file " + TeacherPasswords::named(path) + " is damaged and cannot be read.",
           vbExclamation, "Cannot Access Corvandel Create.");
    End();
}

bool frmPassEnter::EnsurePasswordFile()
{
    // Another program may have made or changed the file since this screen was loaded: what it
    // holds now decides.
    TeacherPasswords passwords(RORozoModule.TeacherPasswords);
    bool making = false;
    try {
        const BusyPointer busy;   // ten hashes when the defaults are made
        making = !passwords.read();
        if (making)
            passwords.createIfMissing();
    } catch (const TeacherPasswords::StemRefused& e) {
        refuse(e.message);
    } catch (const TeacherPasswords::DamagedFile& e) {
        RefuseDamagedFile(e.path);
    } catch (const TeacherPasswords::OpenToOthers& e) {
        refuse(e.message);
    } catch (const TeacherPasswords::FileLocked& e) {
        lockedTooLong(passwords, e, making);
        return false;
    } catch (const TeacherPasswords::Unreached& e) {
        outOfReach(e);
        return false;
    } catch (const RuntimeError& e) {
        cannotAccess(passwords, e, making);
    }
    return true;
}

void frmPassEnter::Command1_Click()
{
    Timer1.setEnabled(false);   // the file is read now
    // One action: a drive found out of reach is waited for once.
    FileAction action;
    if (Text1.Text().isEmpty() || !EnsurePasswordFile())
        return;
    TeacherPasswords passwords(RORozoModule.TeacherPasswords);
    // Every attempt is judged by its own password alone.
    const int slot = FindPassword(passwords, Text1.Text());
    if (slot < 0) {
        MsgBox("Incorrect Password", vbOKOnly, "Access Denied");
        Unload();
        F<frmPassEnter>().Show();
        return;
    }
    RORozoModule.PasswordSlot = slot;
    RORozoModule.PasswordAccepted = -1;
    if (passwords.hasPlainSlots() || passwords.sharesSalt(slot)) {
        // An older file with passwords in the clear is hashed now, and a slot that shares
        // its salt with others gets one of its own from the password just typed; if that
        // fails the file stays as it was, the teacher is told, and it is tried again at the
        // next sign-in.
        try {
            const BusyPointer busy;
            if (passwords.sharesSalt(slot))
                passwords.store(slot, Text1.Text());
            else
                passwords.store(-1, QString());
        } catch (const TeacherPasswords::SlotChanged&) {
            // Another program has changed that slot meanwhile: nothing of it is left to hash.
        } catch (const TeacherPasswords::ChangedDespite&) {
            // Hashed and in force; the next change tidies what the writing left.
        } catch (const TeacherPasswords::DamagedFile& e) {
            RefuseDamagedFile(e.path);
        } catch (const TeacherPasswords::Unreached& e) {
            // The file's drive stopped answering: nobody is let in on a file half looked at.
            RORozoModule.PasswordAccepted = 0;
            outOfReach(e);
            return;
        } catch (const RuntimeError& e) {
            MsgBox(passwords.failure(e, true), vbExclamation);
        }
    }
    Hide();
    Forms::get("frmCVCreateStart").Show();
    Unload();
}

int frmPassEnter::FindPassword(const TeacherPasswords& passwords, const QString& typed)
{
    const BusyPointer busy;
    return passwords.find(typed);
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
