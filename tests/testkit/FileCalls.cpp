// The C library's file calls, taken in the test programs before the C library's own: on the
// screen's thread each tells the screen's-thread guard (testkit/ScreenFileGuard.cpp) what it is
// about to reach, by name or by descriptor, and who called it; then it runs as the library's.
// On every other thread it costs one load of a thread-local flag. No system header is seen
// here: its declarations of these calls would differ from these in their exception
// specifications (and a pointer to any structure passes as void*).
#include <cstdarg>
#include <cstddef>

// Declared by hand because no system header is included. With the pseudo-handle below, dlsym finds
// the next definition of a name after this object, which is the library's own rather than the
// wrapper itself.
extern "C" void* dlsym(void* handle, const char* name) noexcept;
// Takes the directory stream as void*, because the structure it points to is never declared here.
extern "C" int dirfd(void* dir) noexcept;

// testkit/ScreenFileGuard.cpp: set on the screen's thread once the guard is armed, and told
// before every call below made there. `caller` is the return address of the call.
extern "C" __thread int tk_guardedThread;
// The guard functions have C++ linkage. They are called with the name the guard should see, not
// always the wrapper's own name. For example, open64 and __open_2 both report "open".
void tkFileCall(const char* call, int dirFd, const char* path, void* caller);
void tkFdCall(const char* call, int fd, void* caller);

namespace {

constexpr int kAtCwd = -100;                     // AT_FDCWD
constexpr int kOCreat = 0100;                    // O_CREAT
constexpr int kOTmpFile = 020000000 | 0200000;   // O_TMPFILE (with O_DIRECTORY)
constexpr int kAtEmptyPath = 0x1000;             // AT_EMPTY_PATH

template <class F>
F next(const char* name)
{
    // The cast from -1L produces the pseudo-handle that the comment names.
    return reinterpret_cast<F>(dlsym(reinterpret_cast<void*>(-1L), name));   // RTLD_NEXT
}

unsigned modeOf(int flags, va_list args)
{
    // The variadic mode is read only when the flags require one, and otherwise 0 is passed on. For
    // example, with the folder flag alone, 0200000 & kOTmpFile is 0200000, which is not equal to
    // kOTmpFile, so no argument is read.
    return (flags & kOCreat) != 0 || (flags & kOTmpFile) == kOTmpFile ? va_arg(args, unsigned) : 0;
}

}  // namespace

// A function-local static, so each wrapper looks up its library call once, on its first call from
// any thread. The language makes that first initialisation thread-safe.
#define TK_REAL(name, type) static const auto real = next<type>(name)
// Expanded inside each wrapper's body, so it gives the address in the code that called the
// wrapper. The guard can then tell whose call it was.
#define TK_CALLER __builtin_return_address(0)
// A call that reaches `path` (from the folder of `dirFd`).
#define TK_AT(call, dirFd, path)                                \
    do {                                                        \
        if (tk_guardedThread) [[unlikely]]                      \
            tkFileCall(call, dirFd, path, TK_CALLER);           \
    } while (0)
// A plain path is reported as relative to the current folder, the same way the at-calls report a
// dirFd of AT_FDCWD.
#define TK_PATH(call, path) TK_AT(call, kAtCwd, path)
// A call on the open file or folder `fd`.
#define TK_FD(call, fd)                                         \
    do {                                                        \
        if (tk_guardedThread) [[unlikely]]                      \
            tkFdCall(call, fd, TK_CALLER);                      \
    } while (0)

extern "C" {

// ---- Opening -------------------------------------------------------------------------------

#define TK_OPEN(fn)                                                    \
    int fn(const char* path, int flags, ...)                           \
    {                                                                  \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const unsigned mode = modeOf(flags, args);                     \
        va_end(args);                                                  \
        TK_REAL(#fn, int (*)(const char*, int, ...));                  \
        TK_PATH("open", path);                                         \
        return real(path, flags, mode);                                \
    }
// Each opening wrapper looks up its library call before reporting and then passes every argument
// on unchanged. open and openat always pass a third mode argument, which the library ignores when
// the flags need none. The _2 forms take no mode at all.
TK_OPEN(open)
TK_OPEN(open64)

#define TK_OPENAT(fn)                                                  \
    int fn(int dirFd, const char* path, int flags, ...)                \
    {                                                                  \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const unsigned mode = modeOf(flags, args);                     \
        va_end(args);                                                  \
        TK_REAL(#fn, int (*)(int, const char*, int, ...));             \
        TK_AT("openat", dirFd, path);                                  \
        return real(dirFd, path, flags, mode);                         \
    }
TK_OPENAT(openat)
TK_OPENAT(openat64)

#define TK_OPEN2(fn)                                                   \
    int fn(const char* path, int flags)                                \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, int));                       \
        TK_PATH("open", path);                                         \
        return real(path, flags);                                      \
    }
TK_OPEN2(__open_2)
TK_OPEN2(__open64_2)

#define TK_OPENAT2(fn)                                                 \
    int fn(int dirFd, const char* path, int flags)                     \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, const char*, int));                  \
        TK_AT("openat", dirFd, path);                                  \
        return real(dirFd, path, flags);                               \
    }
TK_OPENAT2(__openat_2)
TK_OPENAT2(__openat64_2)

#define TK_CREAT(fn)                                                   \
    int fn(const char* path, unsigned mode)                            \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, unsigned));                  \
        TK_PATH("creat", path);                                        \
        return real(path, mode);                                       \
    }
TK_CREAT(creat)
TK_CREAT(creat64)

#define TK_FOPEN(fn)                                                   \
    void* fn(const char* path, const char* how)                        \
    {                                                                  \
        TK_REAL(#fn, void* (*)(const char*, const char*));             \
        TK_PATH("fopen", path);                                        \
        return real(path, how);                                        \
    }
TK_FOPEN(fopen)
TK_FOPEN(fopen64)

#define TK_FREOPEN(fn)                                                 \
    void* fn(const char* path, const char* how, void* stream)          \
    {                                                                  \
        TK_REAL(#fn, void* (*)(const char*, const char*, void*));      \
        TK_PATH("freopen", path);                                      \
        return real(path, how, stream);                                \
    }
TK_FREOPEN(freopen)
TK_FREOPEN(freopen64)

// A new file from a template: the folder it is made in is reached.
#define TK_MKSTEMP(fn, params, args)                                   \
    int fn params                                                      \
    {                                                                  \
        TK_REAL(#fn, int(*) params);                                   \
        TK_PATH(#fn, path);                                            \
        return real args;                                              \
    }
TK_MKSTEMP(mkstemp, (char* path), (path))
TK_MKSTEMP(mkstemp64, (char* path), (path))
TK_MKSTEMP(mkostemp, (char* path, int flags), (path, flags))
TK_MKSTEMP(mkostemp64, (char* path, int flags), (path, flags))
TK_MKSTEMP(mkstemps, (char* path, int suffix), (path, suffix))
TK_MKSTEMP(mkostemps, (char* path, int suffix, int flags), (path, suffix, flags))

char* mkdtemp(char* path) noexcept
{
    // As with the mkstemp family, the template is reported while it still holds its placeholder
    // characters, because the report comes before the library fills them in.
    TK_REAL("mkdtemp", char* (*)(char*));
    TK_PATH("mkdtemp", path);
    return real(path);
}

// ---- Looking by name -----------------------------------------------------------------------

#define TK_STAT(fn, call)                                              \
    int fn(const char* path, void* st) noexcept                        \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, void*));                     \
        TK_PATH(call, path);                                           \
        return real(path, st);                                         \
    }
// The 64-bit forms report under the same name as the plain ones, so the guard sees one name per
// kind of look. The result buffer passes as void*.
TK_STAT(stat, "stat")
TK_STAT(stat64, "stat")
TK_STAT(lstat, "lstat")
TK_STAT(lstat64, "lstat")
TK_STAT(statfs, "statfs")
TK_STAT(statfs64, "statfs")
TK_STAT(statvfs, "statvfs")
TK_STAT(statvfs64, "statvfs")

#define TK_FSTATAT(fn)                                                 \
    int fn(int dirFd, const char* path, void* st, int flags) noexcept  \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, const char*, void*, int));           \
        if ((flags & kAtEmptyPath) != 0 && path && !*path)             \
            TK_FD("fstatat", dirFd);                                   \
        else                                                           \
            TK_AT("fstatat", dirFd, path);                             \
        return real(dirFd, path, st, flags);                           \
    }
TK_FSTATAT(fstatat)
TK_FSTATAT(fstatat64)

int statx(int dirFd, const char* path, int flags, unsigned mask, void* st) noexcept
{
    TK_REAL("statx", int (*)(int, const char*, int, unsigned, void*));
    // An empty path with the empty-path flag means dirFd itself is the file, so the call is
    // reported by descriptor. For example, statx(fd, "", AT_EMPTY_PATH, ...) becomes
    // tkFdCall("statx", fd, ...). The null check keeps a null path from being read.
    if ((flags & kAtEmptyPath) != 0 && path && !*path)
        TK_FD("statx", dirFd);
    else
        TK_AT("statx", dirFd, path);
    return real(dirFd, path, flags, mask, st);
}

// The forms older programs were linked against.
#define TK_XSTAT(fn, call)                                             \
    int fn(int version, const char* path, void* st) noexcept           \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, const char*, void*));                \
        TK_PATH(call, path);                                           \
        return real(version, path, st);                                \
    }
// The version argument goes to the library untouched, and only the path is reported, under the
// same names as stat and lstat.
TK_XSTAT(__xstat, "stat")
TK_XSTAT(__xstat64, "stat")
TK_XSTAT(__lxstat, "lstat")
TK_XSTAT(__lxstat64, "lstat")

#define TK_FXSTATAT(fn)                                                \
    int fn(int version, int dirFd, const char* path, void* st, int flags) noexcept \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, int, const char*, void*, int));      \
        TK_AT("fstatat", dirFd, path);                                 \
        return real(version, dirFd, path, st, flags);                  \
    }
TK_FXSTATAT(__fxstatat)
TK_FXSTATAT(__fxstatat64)

#define TK_ACCESS(fn)                                                  \
    int fn(const char* path, int how) noexcept                         \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, int));                       \
        TK_PATH("access", path);                                       \
        return real(path, how);                                        \
    }
TK_ACCESS(access)
TK_ACCESS(euidaccess)
TK_ACCESS(eaccess)

int faccessat(int dirFd, const char* path, int how, int flags) noexcept
{
    TK_REAL("faccessat", int (*)(int, const char*, int, int));
    // The flags, such as the empty-path flag, are not looked at here. The pair dirFd and path is
    // reported as given.
    TK_AT("faccessat", dirFd, path);
    return real(dirFd, path, how, flags);
}

// The return type long stands in for the library's signed size type, which is never declared here.
long readlink(const char* path, char* buffer, std::size_t size) noexcept
{
    TK_REAL("readlink", long (*)(const char*, char*, std::size_t));
    TK_PATH("readlink", path);
    return real(path, buffer, size);
}

long __readlink_chk(const char* path, char* buffer, std::size_t size, std::size_t room) noexcept
{
    TK_REAL("__readlink_chk", long (*)(const char*, char*, std::size_t, std::size_t));
    // The checked form also carries the caller's buffer room, which is passed on. It reports under
    // "readlink" so the guard sees one name for both forms.
    TK_PATH("readlink", path);
    return real(path, buffer, size, room);
}

long readlinkat(int dirFd, const char* path, char* buffer, std::size_t size) noexcept
{
    TK_REAL("readlinkat", long (*)(int, const char*, char*, std::size_t));
    TK_AT("readlinkat", dirFd, path);
    return real(dirFd, path, buffer, size);
}

long __readlinkat_chk(int dirFd, const char* path, char* buffer, std::size_t size, std::size_t room) noexcept
{
    TK_REAL("__readlinkat_chk", long (*)(int, const char*, char*, std::size_t, std::size_t));
    // As with readlink, the checked and plain forms report under the same name, "readlinkat".
    TK_AT("readlinkat", dirFd, path);
    return real(dirFd, path, buffer, size, room);
}

char* realpath(const char* path, char* resolved) noexcept
{
    TK_REAL("realpath", char* (*)(const char*, char*));
    // realpath, its checked form and canonicalize_file_name all report "realpath", because each
    // resolves the same kind of path.
    TK_PATH("realpath", path);
    return real(path, resolved);
}

char* __realpath_chk(const char* path, char* resolved, std::size_t room) noexcept
{
    TK_REAL("__realpath_chk", char* (*)(const char*, char*, std::size_t));
    TK_PATH("realpath", path);
    return real(path, resolved, room);
}

char* canonicalize_file_name(const char* path) noexcept
{
    TK_REAL("canonicalize_file_name", char* (*)(const char*));
    TK_PATH("realpath", path);
    return real(path);
}

// Unlike the stat family, these report under their own names through #fn, so getxattr and
// lgetxattr stay apart in what the guard sees.
#define TK_GETXATTR(fn)                                                \
    long fn(const char* path, const char* name, void* value, std::size_t size) noexcept \
    {                                                                  \
        TK_REAL(#fn, long (*)(const char*, const char*, void*, std::size_t)); \
        TK_PATH(#fn, path);                                            \
        return real(path, name, value, size);                          \
    }
TK_GETXATTR(getxattr)
TK_GETXATTR(lgetxattr)

#define TK_SETXATTR(fn)                                                \
    int fn(const char* path, const char* name, const void* value, std::size_t size, int flags) noexcept \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, const char*, const void*, std::size_t, int)); \
        TK_PATH(#fn, path);                                            \
        return real(path, name, value, size, flags);                   \
    }
TK_SETXATTR(setxattr)
TK_SETXATTR(lsetxattr)

#define TK_LISTXATTR(fn)                                               \
    long fn(const char* path, char* list, std::size_t size) noexcept   \
    {                                                                  \
        TK_REAL(#fn, long (*)(const char*, char*, std::size_t));       \
        TK_PATH(#fn, path);                                            \
        return real(path, list, size);                                 \
    }
TK_LISTXATTR(listxattr)
TK_LISTXATTR(llistxattr)

#define TK_REMOVEXATTR(fn)                                             \
    int fn(const char* path, const char* name) noexcept                \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, const char*));               \
        TK_PATH(#fn, path);                                            \
        return real(path, name);                                       \
    }
TK_REMOVEXATTR(removexattr)
TK_REMOVEXATTR(lremovexattr)

// ---- Folders -------------------------------------------------------------------------------

void* opendir(const char* path)
{
    // The returned stream is opaque here and passes back as void*.
    TK_REAL("opendir", void* (*)(const char*));
    TK_PATH("opendir", path);
    return real(path);
}

// The list, filter and order arguments are pointers of types never declared here, and they pass
// through as void*.
#define TK_SCANDIR(fn)                                                 \
    int fn(const char* path, void* list, void* filter, void* order)    \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, void*, void*, void*));       \
        TK_PATH("scandir", path);                                      \
        return real(path, list, filter, order);                        \
    }
TK_SCANDIR(scandir)
TK_SCANDIR(scandir64)

#define TK_SCANDIRAT(fn)                                               \
    int fn(int dirFd, const char* path, void* list, void* filter, void* order) \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, const char*, void*, void*, void*));  \
        TK_AT("scandirat", dirFd, path);                               \
        return real(dirFd, path, list, filter, order);                 \
    }
TK_SCANDIRAT(scandirat)
TK_SCANDIRAT(scandirat64)

void* fdopendir(int fd)
{
    TK_REAL("fdopendir", void* (*)(int));
    // Reported by descriptor, because the folder was reached when fd was opened.
    TK_FD("fdopendir", fd);
    return real(fd);
}

// Each entry read is reported against the folder's descriptor, taken from the stream with dirfd. A
// null stream is not reported and still goes to the library.
#define TK_READDIR(fn)                                                 \
    void* fn(void* dir)                                                \
    {                                                                  \
        TK_REAL(#fn, void* (*)(void*));                                \
        if (dir)                                                       \
            TK_FD("readdir", dirfd(dir));                              \
        return real(dir);                                              \
    }
TK_READDIR(readdir)
TK_READDIR(readdir64)

int mkdir(const char* path, unsigned mode) noexcept
{
    TK_REAL("mkdir", int (*)(const char*, unsigned));
    // Folder calls report the folder being made, removed or entered, relative to the current
    // folder.
    TK_PATH("mkdir", path);
    return real(path, mode);
}

int mkdirat(int dirFd, const char* path, unsigned mode) noexcept
{
    TK_REAL("mkdirat", int (*)(int, const char*, unsigned));
    TK_AT("mkdirat", dirFd, path);
    return real(dirFd, path, mode);
}

int rmdir(const char* path) noexcept
{
    TK_REAL("rmdir", int (*)(const char*));
    TK_PATH("rmdir", path);
    return real(path);
}

int chdir(const char* path) noexcept
{
    TK_REAL("chdir", int (*)(const char*));
    TK_PATH("chdir", path);
    return real(path);
}

// ---- Names ---------------------------------------------------------------------------------

int rename(const char* from, const char* to) noexcept
{
    TK_REAL("rename", int (*)(const char*, const char*));
    // Only the old name is reported, and the new name goes to the library unseen.
    TK_PATH("rename", from);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    TK_REAL("renameat", int (*)(int, const char*, int, const char*));
    TK_AT("renameat", fromDir, from);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    TK_REAL("renameat2", int (*)(int, const char*, int, const char*, unsigned));
    // renameat and renameat2 report the source side, which is fromDir with from, and pass the
    // flags on as given.
    TK_AT("renameat2", fromDir, from);
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) noexcept
{
    TK_REAL("unlink", int (*)(const char*));
    TK_PATH("unlink", path);
    return real(path);
}

int unlinkat(int dirFd, const char* path, int flags) noexcept
{
    TK_REAL("unlinkat", int (*)(int, const char*, int));
    TK_AT("unlinkat", dirFd, path);
    return real(dirFd, path, flags);
}

int link(const char* from, const char* to) noexcept
{
    TK_REAL("link", int (*)(const char*, const char*));
    // Here the new name is the one reported, because link creates an entry at `to` while `from`
    // only has to exist.
    TK_PATH("link", to);
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    TK_REAL("linkat", int (*)(int, const char*, int, const char*, int));
    TK_AT("linkat", toDir, to);
    return real(fromDir, from, toDir, to, flags);
}

int symlink(const char* target, const char* path) noexcept
{
    TK_REAL("symlink", int (*)(const char*, const char*));
    // The new link's own path is reported. The target is only the text stored in the link.
    TK_PATH("symlink", path);
    return real(target, path);
}

int symlinkat(const char* target, int dirFd, const char* path) noexcept
{
    TK_REAL("symlinkat", int (*)(const char*, int, const char*));
    TK_AT("symlinkat", dirFd, path);
    return real(target, dirFd, path);
}

// ---- Owner, access, times, length ----------------------------------------------------------

int chmod(const char* path, unsigned mode) noexcept
{
    TK_REAL("chmod", int (*)(const char*, unsigned));
    TK_PATH("chmod", path);
    return real(path, mode);
}

int fchmodat(int dirFd, const char* path, unsigned mode, int flags) noexcept
{
    TK_REAL("fchmodat", int (*)(int, const char*, unsigned, int));
    TK_AT("fchmodat", dirFd, path);
    return real(dirFd, path, mode, flags);
}

// As with the xattr calls, chown and lchown report under their own names.
#define TK_CHOWN(fn)                                                   \
    int fn(const char* path, unsigned owner, unsigned group) noexcept  \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, unsigned, unsigned));        \
        TK_PATH(#fn, path);                                            \
        return real(path, owner, group);                               \
    }
TK_CHOWN(chown)
TK_CHOWN(lchown)

int fchownat(int dirFd, const char* path, unsigned owner, unsigned group, int flags) noexcept
{
    TK_REAL("fchownat", int (*)(int, const char*, unsigned, unsigned, int));
    // Like statx, this treats an empty path with the empty-path flag as a call on dirFd itself.
    if ((flags & kAtEmptyPath) != 0 && path && !*path)
        TK_FD("fchownat", dirFd);
    else
        TK_AT("fchownat", dirFd, path);
    return real(dirFd, path, owner, group, flags);
}

int utimensat(int dirFd, const char* path, const void* times, int flags) noexcept
{
    TK_REAL("utimensat", int (*)(int, const char*, const void*, int));
    // Here the test is for a null path, not the empty-path flag. With a null path, dirFd is the
    // file whose times change, so it is reported by descriptor.
    if (!path)
        TK_FD("utimensat", dirFd);
    else
        TK_AT("utimensat", dirFd, path);
    return real(dirFd, path, times, flags);
}

#define TK_UTIMES(fn)                                                  \
    int fn(const char* path, const void* times) noexcept               \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, const void*));               \
        TK_PATH(#fn, path);                                            \
        return real(path, times);                                      \
    }
// The times buffer passes as an opaque pointer, and only the path is reported.
TK_UTIMES(utime)
TK_UTIMES(utimes)
TK_UTIMES(lutimes)

#define TK_TRUNCATE(fn)                                                \
    int fn(const char* path, long length) noexcept                     \
    {                                                                  \
        TK_REAL(#fn, int (*)(const char*, long));                      \
        TK_PATH("truncate", path);                                     \
        return real(path, length);                                     \
    }
TK_TRUNCATE(truncate)
TK_TRUNCATE(truncate64)

// ---- On a descriptor -----------------------------------------------------------------------
// Counted only for a regular file or a folder (the guard looks): the screen's thread reads and
// writes pipes and sockets all the time.

#define TK_RW(fn, call, buffer)                                        \
    long fn(int fd, buffer data, std::size_t size)                     \
    {                                                                  \
        TK_REAL(#fn, long (*)(int, buffer, std::size_t));              \
        TK_FD(call, fd);                                               \
        return real(fd, data, size);                                   \
    }
TK_RW(read, "read", void*)
TK_RW(write, "write", const void*)

long __read_chk(int fd, void* data, std::size_t size, std::size_t room)
{
    TK_REAL("__read_chk", long (*)(int, void*, std::size_t, std::size_t));
    // The checked read reports as a plain "read", so the guard counts it with read.
    TK_FD("read", fd);
    return real(fd, data, size, room);
}

#define TK_PRW(fn, call, buffer)                                       \
    long fn(int fd, buffer data, std::size_t size, long offset)        \
    {                                                                  \
        TK_REAL(#fn, long (*)(int, buffer, std::size_t, long));        \
        TK_FD(call, fd);                                               \
        return real(fd, data, size, offset);                           \
    }
// The offset is carried as long. pread64 and pwrite64 report under the same names as pread and
// pwrite.
TK_PRW(pread, "pread", void*)
TK_PRW(pread64, "pread", void*)
TK_PRW(pwrite, "pwrite", const void*)
TK_PRW(pwrite64, "pwrite", const void*)

#define TK_PREAD_CHK(fn)                                               \
    long fn(int fd, void* data, std::size_t size, long offset, std::size_t room) \
    {                                                                  \
        TK_REAL(#fn, long (*)(int, void*, std::size_t, long, std::size_t)); \
        TK_FD("pread", fd);                                            \
        return real(fd, data, size, offset, room);                     \
    }
TK_PREAD_CHK(__pread_chk)
TK_PREAD_CHK(__pread64_chk)

#define TK_RWV(fn, call)                                               \
    long fn(int fd, const void* parts, int count)                      \
    {                                                                  \
        TK_REAL(#fn, long (*)(int, const void*, int));                 \
        TK_FD(call, fd);                                               \
        return real(fd, parts, count);                                 \
    }
TK_RWV(readv, "readv")
TK_RWV(writev, "writev")

#define TK_PRWV(fn, call)                                              \
    long fn(int fd, const void* parts, int count, long offset)         \
    {                                                                  \
        TK_REAL(#fn, long (*)(int, const void*, int, long));           \
        TK_FD(call, fd);                                               \
        return real(fd, parts, count, offset);                         \
    }
TK_PRWV(preadv, "preadv")
TK_PRWV(preadv64, "preadv")
TK_PRWV(pwritev, "pwritev")
TK_PRWV(pwritev64, "pwritev")

#define TK_FSTAT(fn, call)                                             \
    int fn(int fd, void* st) noexcept                                  \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, void*));                             \
        TK_FD(call, fd);                                               \
        return real(fd, st);                                           \
    }
TK_FSTAT(fstat, "fstat")
TK_FSTAT(fstat64, "fstat")
TK_FSTAT(fstatfs, "fstatfs")
TK_FSTAT(fstatfs64, "fstatfs")
TK_FSTAT(fstatvfs, "fstatvfs")
TK_FSTAT(fstatvfs64, "fstatvfs")

#define TK_FXSTAT(fn)                                                  \
    int fn(int version, int fd, void* st) noexcept                     \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, int, void*));                        \
        TK_FD("fstat", fd);                                            \
        return real(version, fd, st);                                  \
    }
TK_FXSTAT(__fxstat)
TK_FXSTAT(__fxstat64)

int fchmod(int fd, unsigned mode) noexcept
{
    TK_REAL("fchmod", int (*)(int, unsigned));
    // From here on, every call names an open descriptor, so only fd is reported, and the guard
    // decides whether it counts.
    TK_FD("fchmod", fd);
    return real(fd, mode);
}

int fchown(int fd, unsigned owner, unsigned group) noexcept
{
    TK_REAL("fchown", int (*)(int, unsigned, unsigned));
    TK_FD("fchown", fd);
    return real(fd, owner, group);
}

int futimens(int fd, const void* times) noexcept
{
    TK_REAL("futimens", int (*)(int, const void*));
    TK_FD("futimens", fd);
    return real(fd, times);
}

int futimes(int fd, const void* times) noexcept
{
    TK_REAL("futimes", int (*)(int, const void*));
    TK_FD("futimes", fd);
    return real(fd, times);
}

#define TK_FTRUNCATE(fn)                                               \
    int fn(int fd, long length) noexcept                               \
    {                                                                  \
        TK_REAL(#fn, int (*)(int, long));                              \
        TK_FD("ftruncate", fd);                                        \
        return real(fd, length);                                       \
    }
// ftruncate and ftruncate64 both report "ftruncate".
TK_FTRUNCATE(ftruncate)
TK_FTRUNCATE(ftruncate64)

#define TK_FSYNC(fn)                                                   \
    int fn(int fd)                                                     \
    {                                                                  \
        TK_REAL(#fn, int (*)(int));                                    \
        TK_FD(#fn, fd);                                                \
        return real(fd);                                               \
    }
TK_FSYNC(fsync)
TK_FSYNC(fdatasync)

int flock(int fd, int how) noexcept
{
    TK_REAL("flock", int (*)(int, int));
    // The how argument is passed through, so a lock on any descriptor is reported before it is
    // taken.
    TK_FD("flock", fd);
    return real(fd, how);
}

// Only its locks: the rest of fcntl asks nothing of the file system.
#define TK_FCNTL(fn)                                                   \
    int fn(int fd, int cmd, ...)                                       \
    {                                                                  \
        va_list args;                                                  \
        va_start(args, cmd);                                           \
        void* arg = va_arg(args, void*);                               \
        va_end(args);                                                  \
        TK_REAL(#fn, int (*)(int, int, ...));                          \
        if ((cmd >= 5 && cmd <= 7) || (cmd >= 36 && cmd <= 38))        \
            TK_FD("fcntl", fd);                                        \
        return real(fd, cmd, arg);                                     \
    }
// One pointer-sized argument is always read and passed on, whatever the command. Only commands
// 5..7 and 36..38 are reported, and every other command goes straight to the library.
TK_FCNTL(fcntl)
TK_FCNTL(fcntl64)

int fallocate(int fd, int mode, long offset, long length)
{
    TK_REAL("fallocate", int (*)(int, int, long, long));
    // fallocate and posix_fallocate report under their own names, and the mode, offset and length
    // go through unchanged.
    TK_FD("fallocate", fd);
    return real(fd, mode, offset, length);
}

int posix_fallocate(int fd, long offset, long length) noexcept
{
    TK_REAL("posix_fallocate", int (*)(int, long, long));
    TK_FD("posix_fallocate", fd);
    return real(fd, offset, length);
}

long copy_file_range(int in, long* inOffset, int out, long* outOffset, std::size_t size, unsigned flags)
{
    TK_REAL("copy_file_range", long (*)(int, long*, int, long*, std::size_t, unsigned));
    // Only the input descriptor is reported, and the output side goes to the library unseen.
    TK_FD("copy_file_range", in);
    return real(in, inOffset, out, outOffset, size, flags);
}

long fgetxattr(int fd, const char* name, void* value, std::size_t size) noexcept
{
    TK_REAL("fgetxattr", long (*)(int, const char*, void*, std::size_t));
    // The descriptor forms of the xattr calls report fd under their own names, matching the path
    // forms above.
    TK_FD("fgetxattr", fd);
    return real(fd, name, value, size);
}

int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) noexcept
{
    TK_REAL("fsetxattr", int (*)(int, const char*, const void*, std::size_t, int));
    TK_FD("fsetxattr", fd);
    return real(fd, name, value, size, flags);
}

long flistxattr(int fd, char* list, std::size_t size) noexcept
{
    TK_REAL("flistxattr", long (*)(int, char*, std::size_t));
    TK_FD("flistxattr", fd);
    return real(fd, list, size);
}

int fremovexattr(int fd, const char* name) noexcept
{
    TK_REAL("fremovexattr", int (*)(int, const char*));
    TK_FD("fremovexattr", fd);
    return real(fd, name);
}

}  // extern "C"
