#include "testkit/ScreenFileGuard.h"

#include "runtime/ApartJobs.h"
#include "runtime/Form.h"
#include "runtime/ScreenFileGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

void tkFileCall(const char* call, int dirFd, const char* path);

namespace tk {
namespace {

std::atomic<bool> g_armed{false};
pthread_t g_screenThread;
std::atomic<int> g_calls{0};
bool g_report = false;
int g_reportFd = -1;
// Under here lie the tests' own files (as given, and with its links followed).
std::string g_scratch;
std::string g_scratchReal;
// The program's own tree and the sources it reads, which a checkout under the temporary folder
// puts there too: Qt looks for its plugins beside the program, and that is no test's file.
std::vector<std::string> g_notScratch;

thread_local bool t_busy = false;   // inside the guard
std::string g_test;
std::set<std::string> g_seen;   // paths counted in g_test (each once), or backtraces in report mode

bool under(const std::string& path, const std::string& root)
{
    return !root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

// `path` made absolute against the folder `dirFd` stands for (or the working folder).
std::string absolute(int dirFd, const char* path)
{
    if (path[0] == '/')
        return path;
    char folder[4096];
    if (dirFd == AT_FDCWD) {
        if (!::getcwd(folder, sizeof folder))
            return path;
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(dirFd);
        const long n = ::syscall(SYS_readlink, link.c_str(), folder, sizeof folder - 1);
        if (n <= 0)
            return path;
        folder[n] = '\0';
    }
    return std::string(folder) + '/' + path;
}

std::string currentTest()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + '.' + info->name() : std::string("(no test)");
}

// The frames of the call, demangled, this guard's own left out.
std::string backtraceText()
{
    void* frames[48];
    const int n = ::backtrace(frames, 48);
    char** symbols = ::backtrace_symbols(frames, n);
    std::string text;
    for (int i = 0; symbols && i < n; ++i) {
        std::string line = symbols[i];
        const size_t open = line.find('(');
        const size_t plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            if (char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status)) {
                line = name;
                std::free(name);
            } else {
                line = mangled;
            }
        }
        if (line.find("tkFileCall") != std::string::npos || line.find("tk::(anonymous") != std::string::npos ||
            line.find("rt::detail::screenFileCall") != std::string::npos)
            continue;
        text += "    " + line + '\n';
    }
    std::free(symbols);
    return text;
}

void count(const char* call, const std::string& path)
{
    const std::string test = currentTest();
    if (test != g_test) {
        g_test = test;
        g_seen.clear();
    }
    const std::string frames = backtraceText();
    if (g_report) {
        if (!g_seen.insert(frames).second)
            return;
        ++g_calls;
        const std::string entry = "== " + test + ": " + call + " " + path + '\n' + frames;
        if (g_reportFd >= 0 && ::write(g_reportFd, entry.data(), entry.size()) < 0)
            return;
        return;
    }
    if (!g_seen.insert(path).second)
        return;
    ++g_calls;
    ADD_FAILURE() << call << " of " << path << " on the screen's thread, in program code: the window stops "
                  << "while the file answers. Run it on the job layer (runtime/FileAccess.h).\n" << frames;
}

void check(const char* call, int dirFd, const char* path)
{
    if (!path || !*path || !rt::onScreensThread() || rt::dispatchDepth() == 0)
        return;
    const std::string full = absolute(dirFd, path);
    if (!under(full, g_scratch) && !under(full, g_scratchReal))
        return;
    for (const std::string& tree : g_notScratch)
        if (full == tree || under(full, tree))
            return;
    count(call, full);
}

void runtimeCall(const char* call, const QString& path)
{
    if (t_busy || detail::t_kitsOwnFiles || !g_armed.load(std::memory_order_relaxed))
        return;
    t_busy = true;
    const QByteArray p = QFile::encodeName(path);
    check(call, AT_FDCWD, p.constData());
    t_busy = false;
}

}  // namespace

void armScreenFileGuard()
{
    g_screenThread = ::pthread_self();
    const QString temp = QDir::tempPath();
    g_scratch = QFile::encodeName(QDir::cleanPath(temp)).toStdString();
    g_scratchReal = QFile::encodeName(QDir(temp).canonicalPath()).toStdString();
    g_notScratch.clear();
    QDir programTree(QCoreApplication::applicationDirPath());
    programTree.cdUp();   // the build tree: tests/ and its programs' neighbours
    for (const QString& tree : {programTree.path(), QStringLiteral(CORVANDEL_SOURCE_DIR)}) {
        g_notScratch.push_back(QFile::encodeName(QDir::cleanPath(tree)).toStdString());
        g_notScratch.push_back(QFile::encodeName(QDir(tree).canonicalPath()).toStdString());
    }
    const QByteArray mode = qgetenv("CORVANDEL_SCREEN_FILE_GUARD");
    if (mode.startsWith("report:")) {
        g_report = true;
        g_reportFd = ::open(mode.mid(7).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    rt::setScreenFileGuard(runtimeCall);
    g_armed = true;
}

int screenFileCalls() { return g_calls; }

}  // namespace tk

void tkFileCall(const char* call, int dirFd, const char* path)
{
    using namespace tk;
    if (!g_armed.load(std::memory_order_relaxed) || t_busy || tk::detail::t_kitsOwnFiles ||
        !::pthread_equal(::pthread_self(), g_screenThread))
        return;
    t_busy = true;
    check(call, dirFd, path);
    t_busy = false;
}
