// The tests' other program (tk::OtherProgram starts it): another program at work on the same
// files as the test, in a process of its own, running the program's own code for saves,
// settings and the teachers' passwords file. The seams a test sets in it come first on its
// command line, then one action:
//
//   corvandel_other_program [SEAM...] ACTION [ARGUMENT...]
//
// Seams:
//   no-locks                 every lock fails with ENOLCK (a share mounted without locks)
//   file-size-limit=BYTES    the system's limit of a file's size; a write past it ends the
//                            program (SIGXFSZ), as a kill in the middle of a save
//   at-step=kill:STEP        a replacement of a file that reaches STEP (made, unmarked,
//                            renaming, placed) is killed there (SIGKILL)
//   at-step=hold:STEP        ... writes 's' there and goes on once it reads a letter
//   folder-takes-no-file     every new file fails at its first byte (EACCES): the passwords
//                            file is written where it stands
//   pieces=BYTES             a write of the passwords file where it stands goes in pieces of BYTES
//   at-piece=kill:N          ... killed (SIGKILL) before piece N
//   at-piece=hold            ... writes 'h' before its first piece and goes on once it reads a letter
//   at-piece=step            ... steps (below) before each piece
//   lock-tries=N             a wait for a lock tries N times in all (0: as the program does)
//   at-lock-pause=kill       ... killed (SIGKILL) at its first pause
//   at-lock-pause=tell       ... writes 'w' at its first pause, and each pause reads a letter
//   at-lock-pause=step       ... steps (below) at each pause
//   tell-read                a change writes 'r' once it has read the file and matched the old
//                            password, and goes on once it reads a letter
//   wait-for-start           before its action, writes 'r' (ready) and reads its input to its end
// A step writes 's' and reads a letter; once the program at the other end has gone (nothing to
// read), it steps no more.
//
// Actions:
//   save FILE TEXT                        replaces FILE by TEXT (rt::writeFileAtomically)
//   set FILE SECTION KEY VALUE            a change of the settings file FILE (rt::SettingsFile)
//   change FILE SLOT PASSWORD             reads the passwords file FILE, then sets SLOT to PASSWORD
//   change-from FILE (SLOT OLD NEW)...    for each three in turn: reads FILE (made when missing),
//                                         finds OLD in SLOT (else exits 10 + the three's index)
//                                         and sets SLOT to NEW
//   rounds FILE SLOT NAME COUNT           COUNT rounds of: read FILE, find the password it last
//                                         set in SLOT (first the default), set it to
//                                         NAME<round>; exits 20 (21) when it reads (writes)
//                                         FILE as damaged, 30 + round when its last change is
//                                         not in force, 60 + round when a change reported not
//                                         kept is in force
// It exits 0 once its action is done, 1 when the action failed (threw), 2 when its input or
// output failed it, 64 for a command line it does not know.
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/Services.h"
#include "runtime/SettingsFile.h"
#include "runtime/SharedFiles.h"
#include "runtime/TextFile.h"
#include "shell/TeacherPasswords.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Slots = TeacherPasswords::Slots;

// An account's own settings, as the tests' programs have them: none set, nothing kept.
class NoSettings : public rt::SettingsService {
public:
    QString get(const QString&, const QString&, const QString&, const QString& deflt) override { return deflt; }
    bool contains(const QString&, const QString&, const QString&) override { return false; }
    void save(const QString&, const QString&, const QString&, const QString&) override {}
};

[[noreturn]] void refuse(const QString& why)
{
    std::fprintf(stderr, "corvandel_other_program: %s\n", qPrintable(why));
    std::fflush(stderr);
    ::_exit(64);
}

// Letters to and from the program at the other end: the test, or another such program.
void tell(char letter)
{
    ssize_t n;
    while ((n = ::write(STDOUT_FILENO, &letter, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1)
        ::_exit(2);
}

// The next letter; 0 once the other end has gone.
char hear()
{
    char letter = 0;
    ssize_t n;
    while ((n = ::read(STDIN_FILENO, &letter, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? letter : 0;
}

// Steps until the other end has gone.
bool g_alone = false;
void step()
{
    if (g_alone)
        return;
    const char letter = 's';
    ssize_t n;
    while ((n = ::write(STDOUT_FILENO, &letter, 1)) < 0 && errno == EINTR) {
    }
    g_alone = n != 1 || hear() == 0;
}

void killHere() { ::raise(SIGKILL); }

int number(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        refuse(QStringLiteral("not a number: ") + text);
    return n;
}

std::optional<rt::SaveStep> stepNamed(const QString& name)
{
    static const std::map<QString, rt::SaveStep> steps{{QStringLiteral("made"), rt::SaveStep::Made},
                                                       {QStringLiteral("unmarked"), rt::SaveStep::Unmarked},
                                                       {QStringLiteral("renaming"), rt::SaveStep::Renaming},
                                                       {QStringLiteral("placed"), rt::SaveStep::Placed},
                                                       {QStringLiteral("walked"), rt::SaveStep::Walked}};
    const auto it = steps.find(name);
    return it == steps.end() ? std::nullopt : std::optional(it->second);
}

struct Seams {
    bool waitForStart = false;
    bool tellRead = false;
    qsizetype pieces = 0;
    std::function<bool()> atPiece;
    int lockTries = 0;
    std::function<void()> atLockPause;
};

// Takes the seams of the command line from `args`, setting those that stand alone.
Seams takeSeams(QStringList& args)
{
    Seams seams;
    while (!args.isEmpty()) {
        const QString seam = args.front();
        const QString value = seam.section(u'=', 1);
        if (seam == QLatin1String("no-locks")) {
            rt::setLockFailure(ENOLCK);
        } else if (seam.startsWith(QLatin1String("file-size-limit="))) {
            const rlimit none{0, 0};
            const rlimit small{rlim_t(number(value)), rlim_t(number(value))};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &small);
        } else if (seam.startsWith(QLatin1String("at-step="))) {
            const std::optional<rt::SaveStep> at = stepNamed(value.section(u':', 1));
            const QString what = value.section(u':', 0, 0);
            if (!at || (what != QLatin1String("kill") && what != QLatin1String("hold")))
                refuse(QStringLiteral("no such step: ") + seam);
            const bool kill = what == QLatin1String("kill");
            rt::setSaveStepWatch([at = *at, kill](rt::SaveStep reached) {
                if (reached != at)
                    return;
                if (kill)
                    killHere();
                tell('s');
                if (hear() == 0)
                    ::_exit(2);
            });
        } else if (seam == QLatin1String("folder-takes-no-file")) {
            rt::setWriteFailure(0, EACCES);
        } else if (seam.startsWith(QLatin1String("pieces="))) {
            seams.pieces = number(value);
        } else if (seam.startsWith(QLatin1String("at-piece=kill:"))) {
            // What a hook counts lives outside it: the program may call a copy of it each time.
            seams.atPiece = [killAt = number(value.section(u':', 1)), pieces = std::make_shared<int>(0)] {
                if (++*pieces == killAt)
                    killHere();
                return true;
            };
        } else if (seam == QLatin1String("at-piece=hold")) {
            seams.atPiece = [told = std::make_shared<bool>(false)] {
                if (!*told) {
                    tell('h');
                    if (hear() == 0)
                        ::_exit(2);
                }
                *told = true;
                return true;
            };
        } else if (seam == QLatin1String("at-piece=step")) {
            seams.atPiece = [] {
                step();
                return true;
            };
        } else if (seam.startsWith(QLatin1String("lock-tries="))) {
            seams.lockTries = number(value);
        } else if (seam == QLatin1String("at-lock-pause=kill")) {
            seams.atLockPause = killHere;
        } else if (seam == QLatin1String("at-lock-pause=tell")) {
            seams.atLockPause = [told = std::make_shared<bool>(false)] {
                if (!*told)
                    tell('w');
                *told = true;
                if (hear() == 0)
                    ::_exit(2);
            };
        } else if (seam == QLatin1String("at-lock-pause=step")) {
            seams.atLockPause = step;
        } else if (seam == QLatin1String("tell-read")) {
            seams.tellRead = true;
        } else if (seam == QLatin1String("wait-for-start")) {
            seams.waitForStart = true;
        } else {
            break;
        }
        args.pop_front();
    }
    if (seams.atPiece && seams.pieces == 0)
        refuse(QStringLiteral("at-piece without pieces="));
    if (seams.pieces > 0)
        TeacherPasswords::setInPlacePieces(seams.pieces, seams.atPiece ? seams.atPiece : [] { return true; });
    if (seams.atLockPause || seams.lockTries > 0)
        TeacherPasswords::setLockPatience(seams.lockTries, seams.atLockPause ? seams.atLockPause : [] {});
    return seams;
}

// The action, once its arguments are known to be of its form; its exit code.
int act(const QString& action, const QStringList& a, const Seams& seams)
{
    if (action == QLatin1String("save") && a.size() == 2) {
        rt::writeFileAtomically(a[0], QFile::encodeName(a[1]));
        return 0;
    }
    if (action == QLatin1String("set") && a.size() == 4) {
        rt::SettingsFile(a[0]).setValue(a[1], a[2], a[3]);
        return 0;
    }
    if (action == QLatin1String("change") && a.size() == 3) {
        Slots held{};
        TeacherPasswords writer(held, a[0]);
        writer.read();
        writer.store(number(a[1]), a[2]);
        return 0;
    }
    if (action == QLatin1String("change-from") && a.size() >= 4 && (a.size() - 1) % 3 == 0) {
        for (qsizetype i = 1; i < a.size(); i += 3) {
            Slots held{};
            TeacherPasswords passwords(held, a[0]);
            passwords.load();
            const int slot = number(a[i]);
            if (passwords.find(a[i + 1]) != slot)
                return 10 + int(i / 3);   // a change before was lost
            if (seams.tellRead) {
                tell('r');
                if (hear() == 0)
                    return 2;
            }
            passwords.store(slot, a[i + 2]);
        }
        return 0;
    }
    if (action == QLatin1String("rounds") && a.size() == 4) {
        const QString& file = a[0];
        const int slot = number(a[1]);
        const int rounds = number(a[3]);
        QString current = QStringLiteral("rubyfox%1").arg(slot);
        for (int round = 0; round < rounds; ++round) {
            Slots held{};
            TeacherPasswords passwords(held, file);
            try {
                passwords.load();
            } catch (const TeacherPasswords::DamagedFile&) {
                return 20;
            }
            if (passwords.find(current) != slot)
                return 30 + round;   // reported made, yet not in force
            const QString next = a[2] + QString::number(round);
            try {
                passwords.store(slot, next);
                current = next;
            } catch (const TeacherPasswords::NotKept&) {
                Slots now{};
                TeacherPasswords again(now, file);
                again.load();
                if (again.find(next) != -1)
                    return 60 + round;   // reported not made, yet in force
            } catch (const TeacherPasswords::DamagedFile&) {
                return 21;
            }
        }
        return 0;
    }
    refuse(QStringLiteral("no such action, or not its arguments: ") + (QStringList{action} + a).join(u' '));
}

} // namespace

int main(int argc, char** argv)
{
    // A write to a program that has gone fails; it does not end this one.
    ::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    // As in the tests: the program's services, but no settings of the account's or the
    // machine's, and cheap password hashes.
    rt::installRealServices();
    rt::services().settings = std::make_unique<NoSettings>();
    const QTemporaryDir noSettings;
    if (!noSettings.isValid())
        refuse(QStringLiteral("no temporary folder"));
    rt::setSystemConfigFolder(noSettings.path());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(noSettings.path()));
    TeacherPasswords::setCost(1, 8192);

    QStringList args = app.arguments().mid(1);
    const Seams seams = takeSeams(args);
    if (args.isEmpty())
        refuse(QStringLiteral("no action"));
    const QString action = args.takeFirst();
    if (seams.waitForStart) {
        tell('r');
        while (hear() != 0) {
        }
    }
    int code = 1;
    try {
        code = act(action, args, seams);
    } catch (...) {
        code = 1;
    }
    std::fflush(stdout);
    // The program's threads end before it does, as the test programs' do.
    QThreadPool::globalInstance()->waitForDone();
    rt::endFileThreads(std::chrono::seconds(30));
    return code;
}
