#include "testkit/ScreenFileGuard.h"

#include "runtime/ApartJobs.h"
#include "runtime/Form.h"
#include "runtime/ScreenFileGuard.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Set on the screen's thread while the guard is armed: the file calls of testkit/FileCalls.cpp
// tell the guard only there.
extern "C" {
__thread int tk_guardedThread = 0;
}

void tkFileCall(const char* call, int dirFd, const char* path, void* caller);
void tkFdCall(const char* call, int fd, void* caller);

namespace tk {
namespace {

std::atomic<bool> g_armed{false};
std::atomic<int> g_calls{0};
bool g_report = false;
int g_reportFd = -1;

thread_local bool t_busy = false;   // inside the guard
std::string g_test;
std::set<std::string> g_seen;   // paths counted in g_test (each once), or backtraces in report mode

// Whose code a frame of a call's stack is.
enum class Owner {
    Program,   // the test program (which holds the product) or a module of the build
    Through,   // the C and C++ libraries, the loader and the sanitizers: their caller decides
    QtCore,    // Qt's file classes pass the call on to their caller; the rest of Qt is Qt's own
    QtGui,
    Other,     // fontconfig, CUPS, glib, X11, ICU, Qt's plugins ...: their own reads
};

constexpr int kMaxFrames = 64;

const void* g_programBase = nullptr;
// By each object's load address; only the screen's thread asks (tkFileCall, tkFdCall).
std::unordered_map<const void*, Owner> g_owners;
// By frame: whether the Qt function it lies in is one of Qt's file classes (or reads a file the
// caller named, as an image's reader does).
std::unordered_map<const void*, bool> g_fileEntries;

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes)
{
    for (const std::string_view prefix : prefixes)
        if (text.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

Owner ownerOfObject(const Dl_info& info)
{
    if (info.dli_fbase == g_programBase)
        return Owner::Program;
    std::string_view name = info.dli_fname ? info.dli_fname : "";
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (startsWithAny(name, {"corvandel", "libcorvandel"}))
        return Owner::Program;
    if (startsWithAny(name, {"libc.so", "libc-", "ld-linux", "ld64.so", "libm.so", "libstdc++", "libgcc_s",
                             "libasan", "libubsan", "liblsan", "libtsan", "libpthread", "libdl.so", "librt.so",
                             "linux-vdso"}))
        return Owner::Through;
    if (startsWithAny(name, {"libQt6Core.so"}))
        return Owner::QtCore;
    if (startsWithAny(name, {"libQt6Gui.so"}))
        return Owner::QtGui;
    return Owner::Other;
}

// A return address stands just past its call: the frame's function is the one before it.
const void* inCall(void* frame) { return static_cast<const char*>(frame) - 1; }

Owner ownerOf(void* frame)
{
    Dl_info info{};
    if (::dladdr(inCall(frame), &info) == 0)
        return Owner::Other;
    const auto known = g_owners.find(info.dli_fbase);
    if (known != g_owners.end())
        return known->second;
    const Owner owner = ownerOfObject(info);
    g_owners.emplace(info.dli_fbase, owner);
    return owner;
}

std::string functionOf(void* frame)
{
    Dl_info info{};
    if (::dladdr(inCall(frame), &info) == 0 || !info.dli_sname)
        return std::string();
    int status = 0;
    char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string text = name ? name : info.dli_sname;
    std::free(name);
    return text;
}

// Whether the Qt function that `frame` (the first of a stretch of Qt's, called from outside
// it) lies in works on a file its caller names: then its caller made the call.
bool fileEntry(void* frame, Owner qt)
{
    const auto known = g_fileEntries.find(frame);
    if (known != g_fileEntries.end())
        return known->second;
    const std::string name = functionOf(frame);
    const bool file =
        qt == Owner::QtCore
            ? startsWithAny(name, {"QFile", "QDir", "QIODevice", "QSaveFile", "QTemporaryFile", "QTemporaryDir",
                                   "QLockFile", "QStorageInfo", "QTextStream", "QDataStream", "QSettings",
                                   "QFSFileEngine", "QAbstractFileEngine"})
            : startsWithAny(name, {"QImageReader", "QImageWriter", "QImage::load", "QImage::save",
                                   "QImage::QImage(QString", "QPixmap::load", "QPixmap::save",
                                   "QPixmap::QPixmap(QString", "QPicture::load", "QPicture::save", "QMovie"});
    g_fileEntries.emplace(frame, file);
    return file;
}

// Whether the program's own code made the call whose caller is `caller`: the first frame, from
// the call outwards, that is neither the C library's (and its like) nor one of Qt's file classes
// is the program's. The frames from there on go into `frames`.
bool programsCall(void* caller, void** frames, int* count)
{
    *count = 0;
    const Owner first = ownerOf(caller);
    if (first == Owner::Other)
        return false;
    void* all[kMaxFrames];
    const int n = ::backtrace(all, kMaxFrames);
    int i = 0;
    while (i < n && all[i] != caller)
        ++i;
    if (i == n) {
        // No stack past the caller: it decides alone.
        frames[0] = caller;
        *count = 1;
        return first == Owner::Program;
    }
    for (int k = i; k < n; ++k)
        frames[(*count)++] = all[k];
    while (i < n) {
        const Owner owner = ownerOf(all[i]);
        switch (owner) {
        case Owner::Program:
            return true;
        case Owner::Other:
            return false;
        case Owner::Through:
            ++i;
            break;
        case Owner::QtCore:
        case Owner::QtGui: {
            // Qt's stretch is entered at its last frame, from its caller.
            int entry = i;
            while (entry + 1 < n && ownerOf(all[entry + 1]) == owner)
                ++entry;
            if (!fileEntry(all[entry], owner))
                return false;
            i = entry + 1;
            break;
        }
        }
    }
    return false;
}

std::string currentTest()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + '.' + info->name() : std::string("(no test)");
}

std::string framesText(void* const* frames, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        Dl_info info{};
        std::string line = functionOf(frames[i]);
        if (line.empty()) {
            char address[32];
            std::snprintf(address, sizeof address, "%p", frames[i]);
            line = address;
        }
        if (::dladdr(inCall(frames[i]), &info) != 0 && info.dli_fname && info.dli_fbase != g_programBase) {
            const char* object = std::strrchr(info.dli_fname, '/');
            line += std::string("  (") + (object ? object + 1 : info.dli_fname) + ')';
        }
        text += "    " + line + '\n';
    }
    return text;
}

void count(const char* call, const std::string& path, const std::string& frames)
{
    const std::string test = currentTest();
    if (test != g_test) {
        g_test = test;
        g_seen.clear();
    }
    if (g_report) {
        if (!g_seen.insert(frames).second)
            return;
        ++g_calls;
        const std::string entry = "== " + test + ": " + call + " " + path + '\n' + frames;
        if (g_reportFd >= 0 && ::write(g_reportFd, entry.data(), entry.size()) < 0)
            return;
        return;
    }
    // The folders a walk opens on its way to a path already counted are that same look.
    const auto after = g_seen.lower_bound(path + '/');
    if (after != g_seen.end() && after->compare(0, path.size() + 1, path + '/') == 0)
        return;
    if (path == "/" && !g_seen.empty())
        return;
    if (!g_seen.insert(path).second)
        return;
    ++g_calls;
    ADD_FAILURE() << call << " of " << path << " on the screen's thread, in program code: the window stops "
                  << "while the file answers. Run it on the job layer (runtime/FileAccess.h).\n" << frames;
}

// The file the descriptor stands for, as the system names it.
std::string pathOfFd(int fd)
{
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const long n = ::syscall(SYS_readlink, link.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, size_t(n)) : link;
}

// `path` made absolute against the folder `dirFd` stands for (or the working folder).
std::string absolute(int dirFd, const char* path)
{
    if (path[0] == '/')
        return path;
    std::string folder;
    if (dirFd == AT_FDCWD) {
        char cwd[4096];
        if (::syscall(SYS_getcwd, cwd, sizeof cwd) <= 0)
            return path;
        folder = cwd;
    } else {
        folder = pathOfFd(dirFd);
    }
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + '/' + path;
}

// The kernel's own files (/proc, /sys, /dev) answer from memory, never from a share: not those
// of /proc that stand for a file the program has open (/proc/self/fd/3 opens that file again).
dev_t g_procDevice = 0, g_sysDevice = 0;

bool kernelsOwn(const std::string& path)
{
    if (path.compare(0, 5, "/sys/") == 0 || path.compare(0, 5, "/dev/") == 0)
        return true;
    if (path.compare(0, 6, "/proc/") != 0)
        return false;
    const size_t process = path.find('/', 6);
    return process == std::string::npos || path.compare(process, 4, "/fd/") != 0;
}

// Whether the guard looks at a call on the screen's thread now: inside the program's code (a
// handler, a form's load, a timer), not the kit's own work.
bool watching()
{
    return g_armed.load(std::memory_order_relaxed) && !t_busy && !detail::t_kitsOwnFiles && rt::dispatchDepth() > 0;
}

void runtimeCall(const char* call, const QString& path)
{
    if (!watching())
        return;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return;
    const std::string full = absolute(AT_FDCWD, name.constData());
    if (kernelsOwn(full))
        return;
    t_busy = true;
    void* frames[kMaxFrames];
    const int n = ::backtrace(frames, kMaxFrames);
    count(call, full, framesText(frames + 1, n - 1));
    t_busy = false;
}

}  // namespace

void armScreenFileGuard()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&armScreenFileGuard), &info) != 0)
        g_programBase = info.dli_fbase;
    struct stat st {};
    if (::syscall(SYS_stat, "/proc/self", &st) == 0)
        g_procDevice = st.st_dev;
    if (::syscall(SYS_stat, "/sys", &st) == 0)
        g_sysDevice = st.st_dev;
    // The unwinder loads its library at its first use: before the guard looks.
    void* frames[4];
    (void)::backtrace(frames, 4);
    const QByteArray mode = qgetenv("CORVANDEL_SCREEN_FILE_GUARD");
    if (mode.startsWith("report:")) {
        g_report = true;
        g_reportFd = ::open(mode.mid(7).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    rt::setScreenFileGuard(runtimeCall);
    g_armed = true;
    tk_guardedThread = 1;
}

int screenFileCalls() { return g_calls; }

}  // namespace tk

void tkFileCall(const char* call, int dirFd, const char* path, void* caller)
{
    using namespace tk;
    if (!path || !*path || !watching())
        return;
    t_busy = true;
    void* frames[kMaxFrames];
    int n = 0;
    if (const std::string full = absolute(dirFd, path); !kernelsOwn(full) && programsCall(caller, frames, &n))
        count(call, full, framesText(frames, n));
    t_busy = false;
}

void tkFdCall(const char* call, int fd, void* caller)
{
    using namespace tk;
    if (fd < 0 || !watching())
        return;
    // Pipes, sockets and devices are no files that a share holds.
    struct stat st {};
    if (::syscall(SYS_fstat, fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) ||
        (st.st_dev != 0 && (st.st_dev == g_procDevice || st.st_dev == g_sysDevice)))
        return;
    t_busy = true;
    void* frames[kMaxFrames];
    int n = 0;
    if (programsCall(caller, frames, &n))
        count(call, pathOfFd(fd), framesText(frames, n));
    t_busy = false;
}
