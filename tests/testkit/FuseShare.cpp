/*
 * Runs a FUSE share for tests: a helper program is spawned in its own process group with a backing
 * folder and a mount point inside a temporary folder, and is driven over a Unix socket pair by
 * newline-ended text commands. The constructor returns only once the program has answered "ready".
 * ask sends one command and reads one answer line under a mutex, turning answers that start with
 * "error" into exceptions, and the hold, release, count and wait calls are all built on it, with
 * unread bytes kept in buffer_ between answers. Teardown goes through stop: quit, lazy unmount
 * when root, wait for the socket to close, then kill and reap. ReleasedWhenHeld polls the held
 * count from a Qt timer and releases once enough operations wait.
 */
#include "testkit/FuseShare.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

// Passed to posix_spawn so the share's program inherits the test's environment.
extern char** environ;

namespace tk {

namespace {

// How long the share's program is given to end once asked to, before it is killed (which
// ends what still waits on the share with an error).
constexpr int kEndMs = 5'000;

// Unmounts the shares whose program no longer runs: killed outright with its test, it could
// not unmount its share itself.
void unmountLeftShares()
{
    // Unmounting needs root here, as in stop, so other users skip the scan.
    if (::geteuid() != 0)
        return;
    QFile mounts("/proc/self/mountinfo");
    if (!mounts.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // In mountinfo the mount point is field 4 and the fields after the lone "-" are the
        // filesystem type and the source, so a line is kept only if both exist, the type matches
        // and the source carries the share prefix.
        if (dash < 5 || dash + 2 >= fields.size() || fields[dash + 1] != "fuse.corvandel" ||
            !fields[dash + 2].startsWith("corvandel-share-"))
            continue;
        bool ok = false;
        // The source names the program's process id after the 16-character prefix, e.g.
        // "corvandel-share-4321" gives 4321.
        const pid_t program = fields[dash + 2].mid(16).toInt(&ok);
        // Signal 0 only probes: ESRCH means no such process, so a share whose program merely
        // belongs to another user (EPERM) is left mounted.
        if (ok && program > 0 && ::kill(program, 0) != 0 && errno == ESRCH)
            ::umount2(fields[4].constData(), MNT_DETACH);
    }
}

} // namespace

FuseShare::FuseShare()
{
    if (!dir_.isValid())
        throw std::runtime_error("FuseShare: no temporary folder for the share: " + dir_.errorString().toStdString());
    // Leftovers from earlier killed runs are cleared before a new share is mounted.
    unmountLeftShares();
    folder_ = dir_.path() + "/folder";
    path_ = dir_.path() + "/share";
    if (!QDir().mkdir(folder_) || !QDir().mkdir(path_))
        throw std::runtime_error("FuseShare: the share's folders cannot be made in " + dir_.path().toStdString());

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error(std::string("FuseShare: socketpair: ") + std::strerror(errno));
    // The program's end becomes its descriptor 3 (dup2 clears close-on-exec there).
    const int theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    ::close(ends[1]);
    control_ = ends[0];
    const QByteArray logPath = QFile::encodeName(dir_.path() + "/share.log");
    const QByteArray folder = QFile::encodeName(folder_);
    const QByteArray mountPoint = QFile::encodeName(path_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, 3);
    // Both stdout and stderr go to share.log, which log() attaches to error messages.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The folder comes before the mount point, and "3" names the control descriptor set up above.
    const char* argv[] = {CORVANDEL_FUSE_SHARE_PROGRAM, folder.constData(), mountPoint.constData(), "3", nullptr};
    // A group of its own: a signal to the test's group (an interrupt) leaves it to the share's
    // program to end once its test has gone.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = ::posix_spawn(&program_, argv[0], &actions, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    if (spawned != 0) {
        // With no process, stop skips the kill and wait but still closes control_.
        program_ = -1;
        stop();
        throw std::runtime_error(std::string("FuseShare: ") + CORVANDEL_FUSE_SHARE_PROGRAM +
                                 " cannot be started: " + std::strerror(spawned));
    }
    std::string ready;
    try {
        // A timeout or an early end becomes the reply itself, so any answer other than "ready" is
        // reported with its cause and the log.
        ready = readLine(20'000);
    } catch (const std::runtime_error& e) {
        ready = e.what();
    }
    if (ready != "ready") {
        stop();
        throw std::runtime_error("FuseShare: the share cannot be mounted at " + path_.toStdString() + ": " + ready +
                                 "\n" + log());
    }
}

FuseShare::~FuseShare()
{
    int late = 0;
    try {
        // Asked before stop, which closes the socket; a failed question is reported without
        // keeping teardown from running.
        late = overdue();
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << e.what();
    }
    stop();
    EXPECT_EQ(late, 0) << "operations held on the share went on unreleased after its safety net: the program "
                          "waited on the share where its test could not release it";
}

void FuseShare::stop()
{
    // stop can be called more than once: it resets both fields to -1. MSG_NOSIGNAL keeps a
    // vanished program from raising SIGPIPE.
    if (control_ >= 0) {
        // "quit": whatever waits goes on, the share is taken from the tree and the program ends.
        static const char quit[] = "quit\n";
        ::send(control_, quit, sizeof quit - 1, MSG_NOSIGNAL);
    }
    if (::geteuid() == 0)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);   // not mounted: EINVAL, nothing done
    if (program_ > 0) {
        // The program's end closes its side: wait for that, within the safety net.
        bool ended = false;
        if (control_ >= 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndMs);
            char chunk[256];
            // Any further output is read and dropped until end of file; when the 5 s deadline
            // passes, poll gets 0 and the loop ends with ended still false.
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
                pollfd pfd{control_, POLLIN, 0};
                const int ready = left.count() > 0 ? ::poll(&pfd, 1, int(left.count())) : 0;
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready <= 0)
                    break;
                const ssize_t got = ::read(control_, chunk, sizeof chunk);
                if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
                    ended = true;
                    break;
                }
            }
        }
        // The kill comes only after the deadline; waitpid reaps the process either way.
        if (!ended)
            ::kill(program_, SIGKILL);
        ::waitpid(program_, nullptr, 0);
        program_ = -1;
    }
    if (control_ >= 0) {
        ::close(control_);
        control_ = -1;
    }
}

std::string FuseShare::log() const
{
    QFile file(dir_.path() + "/share.log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 16 KiB of the log is returned; a missing log gives an empty string.
    return file.read(16'384).toStdString();
}

std::string FuseShare::readLine(int timeoutMs) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Lines are split out of buffer_, e.g. "ready\nab" returns "ready" and keeps "ab" for the
        // next call.
        if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        // The deadline is fixed before the loop, so partial reads do not extend it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd pfd{control_, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&pfd, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            throw std::runtime_error("FuseShare: the share's program gave no answer within " +
                                     std::to_string(timeoutMs) + " ms");
        char chunk[256];
        const ssize_t got = ready > 0 ? ::read(control_, chunk, sizeof chunk) : -1;
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file: the program has closed its end.
        if (got <= 0)
            throw std::runtime_error("FuseShare: the share's program has ended:\n" + log());
        buffer_.append(chunk, size_t(got));
    }
}

std::string FuseShare::ask(const std::string& line, int timeoutMs) const
{
    // One command and its answer at a time, so callers never take each other's answer lines.
    std::lock_guard lock(mutex_);
    if (control_ < 0)
        throw std::runtime_error("FuseShare: the share is not mounted");
    const std::string text = line + '\n';
    // A short send is treated like an ended program.
    if (::send(control_, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
        throw std::runtime_error("FuseShare: the share's program has ended:\n" + log());
    std::string answer = readLine(timeoutMs);
    if (answer.starts_with("error"))
        throw std::runtime_error("FuseShare: " + answer);
    return answer;
}

void FuseShare::hold(std::uint32_t ops, const QStringList& names)
{
    // Names are joined with '/', e.g. ops 3 with {"a", "b"} sends "hold 3 a/b".
    ask("hold " + std::to_string(ops) + ' ' + names.join('/').toStdString());
}

void FuseShare::release() { ask("release"); }

void FuseShare::slow(int ms, std::uint32_t ops) { ask("slow " + std::to_string(ms) + ' ' + std::to_string(ops)); }

void FuseShare::noLocks(bool on) { ask(on ? "nolocks 1" : "nolocks 0"); }

int FuseShare::heldCount() const { return std::stoi(ask("waiting")); }

int FuseShare::heldTotal() const { return std::stoi(ask("held")); }

bool FuseShare::waitHeld(int count) const
{
    // The program itself waits up to 30 s; the longer read timeout lets its "1" or other verdict
    // arrive instead of a local timeout.
    return ask("waitfor " + std::to_string(count) + " 30000", 60'000) == "1";
}

int FuseShare::overdue() const { return std::stoi(ask("overdue")); }

int FuseShare::callsFrom(pid_t thread) const { return std::stoi(ask("calls " + std::to_string(thread))); }

int FuseShare::operationsOn(std::uint32_t ops, const QString& name) const
{
    return std::stoi(ask("count " + std::to_string(ops) + ' ' + name.toStdString()));
}

ReleasedWhenHeld::ReleasedWhenHeld(FuseShare& share, int count)
{
    // share is captured by reference, so it must outlive this timer.
    timer_.callOnTimeout([this, &share, count] {
        if (share.heldCount() >= count) {
            ++fired_;
            share.release();
        }
    });
    // An interval of 0 runs the check on every pass of the event loop, each a full round trip to
    // the program, and it keeps running after a release, counting each one in fired_.
    timer_.start(0);
}

} // namespace tk
