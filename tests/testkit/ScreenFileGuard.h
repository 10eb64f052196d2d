#pragma once
// The screen's thread never touches a file while program code runs: the test programs fail the
// test whose program code does. Told by the runtime's own primitives (runtime/ScreenFileGuard.h)
// and by the C library's calls that reach a file, by its name or on a descriptor of a file or
// folder (testkit/FileCalls.cpp), it counts a call made on the screen's thread inside the
// runtime's dispatch (a handler, a form's load, a timer), wherever the file lies, when the
// program's code made it: the first frame of the call's stack, from the call outwards, that is
// neither the C and C++ libraries' (or the loader's, or a sanitizer's) nor one of Qt's file
// classes (QFile, QDir, QFileInfo, QSaveFile, ..., and an image's reader given a file name) lies
// in the test program or a module of the build. What fontconfig, CUPS, glib, Qt's plugins or
// the rest of Qt read for themselves is theirs, and fixtures that a test body sets up outside
// any handler do not count.
//
// CORVANDEL_SCREEN_FILE_GUARD=report:<file> lists every call, with its test and a backtrace,
// in <file> instead of failing the test (to find where they come from).
#include <QString>

#include <functional>

namespace tk {

// Called once by the test programs' main, after the application is made.
void armScreenFileGuard();

// The calls counted so far in this process (reported or failed).
int screenFileCalls();

// While it lives, the kit's own work on files inside program code (a scripted answer reading
// what a save wrote, a share released from the wait clock) is not counted.
namespace detail {
inline thread_local bool t_kitsOwnFiles = false;
}  // namespace detail
class ScreenFileGuardOff {
public:
    ScreenFileGuardOff() : before_(detail::t_kitsOwnFiles) { detail::t_kitsOwnFiles = true; }
    ~ScreenFileGuardOff() { detail::t_kitsOwnFiles = before_; }
    ScreenFileGuardOff(const ScreenFileGuardOff&) = delete;
    ScreenFileGuardOff& operator=(const ScreenFileGuardOff&) = delete;

private:
    bool before_;
};

}  // namespace tk
