// The tests' other program, started and talked to (testkit/OtherProgram.h).
#include "testkit/OtherProgram.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tk {

namespace {

// The safety net of every wait for the other program: far above what its work takes under the
// sanitizers on a busy machine (a change of the passwords file, a save, a few hundred letters).
constexpr std::chrono::milliseconds kNet = std::chrono::minutes(2);

// Waits until `fd` has something to read (or its other end has gone), at most `net`; false
// when the net passed.
bool readable(int fd, std::chrono::milliseconds net)
{
    const auto until = std::chrono::steady_clock::now() + net;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true;   // the read that follows tells what is wrong
    }
}

int statusCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

} // namespace

Line::Line()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) != 0)
        ADD_FAILURE() << "no line between programs: " << std::strerror(errno);
}

Line::~Line() { close(); }

void Line::close()
{
    for (int& fd : ends_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

OtherProgram::OtherProgram(const QStringList& arguments, int input, int output)
{
    int ends[2] = {-1, -1};
    if (input < 0 || output < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            ADD_FAILURE() << "no line to the other program: " << std::strerror(errno);
            return;
        }
        line_ = ends[0];
    }
    std::vector<QByteArray> words{QByteArrayLiteral(CORVANDEL_OTHER_PROGRAM)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Its input and output become its descriptors 0 and 1 (dup2 clears close-on-exec there);
    // every other descriptor of this test closes on exec. Its signals start as a new program's:
    // none blocked, none ignored.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input >= 0 ? input : ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, output >= 0 ? output : ends[1], 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (ends[1] >= 0)
        ::close(ends[1]);
    if (spawned != 0) {
        pid_ = -1;
        ADD_FAILURE() << CORVANDEL_OTHER_PROGRAM << " cannot be started: " << std::strerror(spawned);
    }
}

OtherProgram::~OtherProgram()
{
    if (pid_ > 0 && !reaped_) {
        // A test that stopped half-way (a failed assertion) leaves it waiting for a letter: it
        // reads the end of its input and goes, or is killed at the net.
        endInput();
        ended();
    }
    if (line_ >= 0)
        ::close(line_);
}

void OtherProgram::send(char letter)
{
    // A program that has gone makes the send fail, never this test end (no SIGPIPE).
    EXPECT_EQ(::send(line_, &letter, 1, MSG_NOSIGNAL), 1) << "the other program has gone: " << std::strerror(errno);
}

char OtherProgram::receive()
{
    if (!readable(line_, kNet)) {
        ADD_FAILURE() << "the other program wrote nothing within " << kNet.count() << " ms";
        return 0;
    }
    char letter = 0;
    ssize_t n;
    while ((n = ::read(line_, &letter, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? letter : 0;
}

void OtherProgram::endInput()
{
    if (line_ >= 0)
        ::shutdown(line_, SHUT_WR);
}

int OtherProgram::ended()
{
    if (reaped_)
        return statusCode(status_);
    if (pid_ <= 0)
        return -1;
    bool over = false;
    // Its end, told by a descriptor of the process; where the system has none, asked in rounds.
    const int process = int(::syscall(SYS_pidfd_open, pid_, 0));
    if (process >= 0) {
        over = readable(process, kNet);
        ::close(process);
    } else {
        const auto until = std::chrono::steady_clock::now() + kNet;
        while (!over && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                reaped_ = true;
                return statusCode(status_);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (!over) {
        ADD_FAILURE() << "the other program had not ended within " << kNet.count() << " ms: killed";
        ::kill(pid_, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    reaped_ = true;
    return over ? statusCode(status_) : -1;
}

} // namespace tk
