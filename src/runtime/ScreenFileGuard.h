#pragma once
// The screen's thread never touches a file: it draws while the job layer does (FileAccess.h).
// Every primitive of the runtime that calls the file system (open, stat, read, write, rename,
// make a folder, list, lock) tells the guard the call and the path before it does, when it runs
// on the screen's thread. The programs set no guard, and the check is one load; the test kit
// sets one that fails the test whose program code made the call.
#include <QString>

#include <atomic>

namespace rt {

// Told the primitive's name ("open", "entryExists" ...) and the path it is about to reach.
using ScreenFileGuard = void (*)(const char* call, const QString& path);
void setScreenFileGuard(ScreenFileGuard guard);

namespace detail {
extern std::atomic<ScreenFileGuard> g_screenFileGuard;
void screenFileCall(ScreenFileGuard guard, const char* call, const QString& path);
void screenFileCall(ScreenFileGuard guard, const char* call, int fd);
}  // namespace detail

// At the top of a primitive that reaches `path` (or the open file `fd`).
inline void guardFileCall(const char* call, const QString& path)
{
    if (const ScreenFileGuard guard = detail::g_screenFileGuard.load(std::memory_order_relaxed)) [[unlikely]]
        detail::screenFileCall(guard, call, path);
}
inline void guardFileCall(const char* call, int fd)
{
    if (const ScreenFileGuard guard = detail::g_screenFileGuard.load(std::memory_order_relaxed)) [[unlikely]]
        detail::screenFileCall(guard, call, fd);
}

}  // namespace rt
