// The C library's calls that reach a file by its name, taken in the test programs before the
// C library's own: each tells the screen's-thread guard (testkit/ScreenFileGuard.cpp) what it
// is about to reach, then runs as the library's. Qt's file classes, and any module that calls
// the system itself, pass here too. No system header is seen here: its declarations of these
// calls would differ from these in their exception specifications.
#include <cstdarg>
#include <cstddef>

struct stat;
struct statx;
struct __dirstream;
struct _IO_FILE;

extern "C" void* dlsym(void* handle, const char* name) noexcept;

// testkit/ScreenFileGuard.cpp: told before every call below.
void tkFileCall(const char* call, int dirFd, const char* path);

namespace {

constexpr int kAtCwd = -100;   // AT_FDCWD
constexpr int kOCreat = 0100;   // O_CREAT
constexpr int kOTmpFile = 020000000 | 0200000;   // O_TMPFILE (with O_DIRECTORY)

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(reinterpret_cast<void*>(-1L), name));   // RTLD_NEXT
}

#define TK_NEXT(name, type)                             \
    static const auto real = next<type>(name)

unsigned modeOf(int flags, va_list args)
{
    return (flags & kOCreat) != 0 || (flags & kOTmpFile) == kOTmpFile ? va_arg(args, unsigned) : 0;
}

}  // namespace

extern "C" {

#define TK_OPEN(fn)                                                    \
    int fn(const char* path, int flags, ...)                           \
    {                                                                  \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const unsigned mode = modeOf(flags, args);                     \
        va_end(args);                                                  \
        TK_NEXT(#fn, int (*)(const char*, int, ...));                  \
        tkFileCall("open", kAtCwd, path);                              \
        return real(path, flags, mode);                                \
    }
TK_OPEN(open)
TK_OPEN(open64)

#define TK_OPENAT(fn)                                                  \
    int fn(int dirFd, const char* path, int flags, ...)                \
    {                                                                  \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const unsigned mode = modeOf(flags, args);                     \
        va_end(args);                                                  \
        TK_NEXT(#fn, int (*)(int, const char*, int, ...));             \
        tkFileCall("openat", dirFd, path);                             \
        return real(dirFd, path, flags, mode);                         \
    }
TK_OPENAT(openat)
TK_OPENAT(openat64)

#define TK_OPEN2(fn)                                                   \
    int fn(const char* path, int flags)                                \
    {                                                                  \
        TK_NEXT(#fn, int (*)(const char*, int));                       \
        tkFileCall("open", kAtCwd, path);                              \
        return real(path, flags);                                      \
    }
TK_OPEN2(__open_2)
TK_OPEN2(__open64_2)

#define TK_OPENAT2(fn)                                                 \
    int fn(int dirFd, const char* path, int flags)                     \
    {                                                                  \
        TK_NEXT(#fn, int (*)(int, const char*, int));                  \
        tkFileCall("openat", dirFd, path);                             \
        return real(dirFd, path, flags);                               \
    }
TK_OPENAT2(__openat_2)
TK_OPENAT2(__openat64_2)

int creat(const char* path, unsigned mode)
{
    TK_NEXT("creat", int (*)(const char*, unsigned));
    tkFileCall("creat", kAtCwd, path);
    return real(path, mode);
}

#define TK_STAT(fn, call)                                              \
    int fn(const char* path, struct stat* st) noexcept                 \
    {                                                                  \
        TK_NEXT(#fn, int (*)(const char*, struct stat*));              \
        tkFileCall(call, kAtCwd, path);                                \
        return real(path, st);                                         \
    }
TK_STAT(stat, "stat")
TK_STAT(stat64, "stat")
TK_STAT(lstat, "lstat")
TK_STAT(lstat64, "lstat")

#define TK_FSTATAT(fn)                                                 \
    int fn(int dirFd, const char* path, struct stat* st, int flags) noexcept \
    {                                                                  \
        TK_NEXT(#fn, int (*)(int, const char*, struct stat*, int));    \
        tkFileCall("fstatat", dirFd, path);                            \
        return real(dirFd, path, st, flags);                           \
    }
TK_FSTATAT(fstatat)
TK_FSTATAT(fstatat64)

int statx(int dirFd, const char* path, int flags, unsigned mask, struct statx* st) noexcept
{
    TK_NEXT("statx", int (*)(int, const char*, int, unsigned, struct statx*));
    tkFileCall("statx", dirFd, path);
    return real(dirFd, path, flags, mask, st);
}

// The forms older programs were linked against.
#define TK_XSTAT(fn, call)                                             \
    int fn(int version, const char* path, struct stat* st) noexcept    \
    {                                                                  \
        TK_NEXT(#fn, int (*)(int, const char*, struct stat*));         \
        tkFileCall(call, kAtCwd, path);                                \
        return real(version, path, st);                                \
    }
TK_XSTAT(__xstat, "stat")
TK_XSTAT(__xstat64, "stat")
TK_XSTAT(__lxstat, "lstat")
TK_XSTAT(__lxstat64, "lstat")

#define TK_FXSTATAT(fn)                                                \
    int fn(int version, int dirFd, const char* path, struct stat* st, int flags) noexcept \
    {                                                                  \
        TK_NEXT(#fn, int (*)(int, int, const char*, struct stat*, int)); \
        tkFileCall("fstatat", dirFd, path);                            \
        return real(version, dirFd, path, st, flags);                  \
    }
TK_FXSTATAT(__fxstatat)
TK_FXSTATAT(__fxstatat64)

int access(const char* path, int how) noexcept
{
    TK_NEXT("access", int (*)(const char*, int));
    tkFileCall("access", kAtCwd, path);
    return real(path, how);
}

int faccessat(int dirFd, const char* path, int how, int flags) noexcept
{
    TK_NEXT("faccessat", int (*)(int, const char*, int, int));
    tkFileCall("faccessat", dirFd, path);
    return real(dirFd, path, how, flags);
}

__dirstream* opendir(const char* path)
{
    TK_NEXT("opendir", __dirstream* (*)(const char*));
    tkFileCall("opendir", kAtCwd, path);
    return real(path);
}

int mkdir(const char* path, unsigned mode) noexcept
{
    TK_NEXT("mkdir", int (*)(const char*, unsigned));
    tkFileCall("mkdir", kAtCwd, path);
    return real(path, mode);
}

int mkdirat(int dirFd, const char* path, unsigned mode) noexcept
{
    TK_NEXT("mkdirat", int (*)(int, const char*, unsigned));
    tkFileCall("mkdirat", dirFd, path);
    return real(dirFd, path, mode);
}

int rmdir(const char* path) noexcept
{
    TK_NEXT("rmdir", int (*)(const char*));
    tkFileCall("rmdir", kAtCwd, path);
    return real(path);
}

int rename(const char* from, const char* to) noexcept
{
    TK_NEXT("rename", int (*)(const char*, const char*));
    tkFileCall("rename", kAtCwd, from);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    TK_NEXT("renameat", int (*)(int, const char*, int, const char*));
    tkFileCall("renameat", fromDir, from);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    TK_NEXT("renameat2", int (*)(int, const char*, int, const char*, unsigned));
    tkFileCall("renameat2", fromDir, from);
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) noexcept
{
    TK_NEXT("unlink", int (*)(const char*));
    tkFileCall("unlink", kAtCwd, path);
    return real(path);
}

int unlinkat(int dirFd, const char* path, int flags) noexcept
{
    TK_NEXT("unlinkat", int (*)(int, const char*, int));
    tkFileCall("unlinkat", dirFd, path);
    return real(dirFd, path, flags);
}

long readlink(const char* path, char* buffer, std::size_t size) noexcept
{
    TK_NEXT("readlink", long (*)(const char*, char*, std::size_t));
    tkFileCall("readlink", kAtCwd, path);
    return real(path, buffer, size);
}

long readlinkat(int dirFd, const char* path, char* buffer, std::size_t size) noexcept
{
    TK_NEXT("readlinkat", long (*)(int, const char*, char*, std::size_t));
    tkFileCall("readlinkat", dirFd, path);
    return real(dirFd, path, buffer, size);
}

char* realpath(const char* path, char* resolved) noexcept
{
    TK_NEXT("realpath", char* (*)(const char*, char*));
    tkFileCall("realpath", kAtCwd, path);
    return real(path, resolved);
}

_IO_FILE* fopen(const char* path, const char* how)
{
    TK_NEXT("fopen", _IO_FILE* (*)(const char*, const char*));
    tkFileCall("fopen", kAtCwd, path);
    return real(path, how);
}

_IO_FILE* fopen64(const char* path, const char* how)
{
    TK_NEXT("fopen64", _IO_FILE* (*)(const char*, const char*));
    tkFileCall("fopen", kAtCwd, path);
    return real(path, how);
}

}  // extern "C"
