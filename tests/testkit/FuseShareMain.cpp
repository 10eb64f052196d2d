// The test share's own program (tk::FuseShare starts it): a FUSE file system that passes the
// folder `backing` through at `mountpoint` and holds or slows the operations its test names.
//
//   corvandel_fuse_share BACKING MOUNTPOINT CONTROL_FD
//
// It runs apart from the test, so that a test whose own thread is held on the share never
// holds the share's answers, and serves each request on a thread of its own, so that a held
// operation holds no other. Nothing is cached by the kernel (names, attributes and pages are
// asked afresh), so each look of the program under test reaches it.
//
// It says "ready" on CONTROL_FD once mounted (or "error ..." and ends), then answers one line
// for each command line:
//   hold MASK [NAME/NAME...]  operations in MASK (tk::share::Op) wait until release; with names,
//                            only those on a file or folder of one of these names
//   release                  every waiting operation goes on; no operation is held any more
//   slow MS MASK             each operation in MASK first waits MS milliseconds
//   nolocks 0|1              lock operations answer ENOLCK (a share mounted without locks)
//   waiting                  how many operations wait now
//   held                     how many operations have waited, in all
//   overdue                  how many held operations went on unreleased, after 30 s
//   waitfor N MS             waits until N operations wait now, at most MS: 1, or 0 if not
//   calls TID                how many operations thread TID asked for
//   count MASK NAME          how many operations in MASK were asked on a file or folder NAME
//   quit                     releases everything, unmounts (lazily) and ends
// The end of CONTROL_FD (the test ended, however), SIGTERM, SIGINT or SIGHUP, and a test that is
// being killed while it waits on the share are taken as quit.
//
// With CORVANDEL_SHARE_TRACE naming a file, every operation is written there as it comes, one
// line each: the milliseconds since the mount, the thread that asked, the operation and its
// names. It shows which looks of a program follow one another on a slow share.
#define FUSE_USE_VERSION 312
#include <fuse_lowlevel.h>

#include "testkit/FuseShareOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <csignal>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace share = tk::share;

// A file or folder the kernel knows, held open (O_PATH) so that its inode stays what it was.
struct Node {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::uint64_t lookups = 0;
    std::string name;   // the name it was last looked up by
};

struct Rule {
    std::uint32_t ops = 0;
    std::vector<std::string> names;   // empty: every name
};

struct Share {
    Node root;
    std::mutex tableMutex;
    std::map<std::pair<dev_t, ino_t>, Node*> nodes;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Rule> rules;
    std::uint64_t releases = 0;
    int waiting = 0;
    std::uint64_t held = 0;
    std::uint64_t overdue = 0;   // held operations let go by the safety net
    std::uint32_t slowOps = 0;
    int slowMs = 0;
    bool noLocks = false;
    bool quitting = false;
    std::map<pid_t, std::uint64_t> calls;
    std::map<std::pair<std::uint32_t, std::string>, std::uint64_t> byName;   // (operation, name)

    std::string mountpoint;
    fuse_session* session = nullptr;
    int control = -1;
};

Share g;

// A held operation nothing releases goes on after this, counted as overdue: a test whose
// program waits where its test cannot release it (on the thread the test runs on) fails
// instead of hanging.
constexpr std::chrono::seconds kHoldNet{30};

Node* nodeOf(fuse_ino_t ino)
{
    return ino == FUSE_ROOT_ID ? &g.root : reinterpret_cast<Node*>(ino);
}

std::string nameOf(fuse_ino_t ino)
{
    std::lock_guard lock(g.tableMutex);
    return nodeOf(ino)->name;
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool matches(const Rule& rule, share::Op op, std::initializer_list<std::string_view> names)
{
    if (!(rule.ops & op))
        return false;
    if (rule.names.empty())
        return true;
    for (const std::string& wanted : rule.names)
        for (std::string_view name : names)
            if (name == wanted)
                return true;
    return false;
}

// The trace of operations (CORVANDEL_SHARE_TRACE), and when it started.
std::FILE* g_trace = nullptr;
const auto g_traceStart = std::chrono::steady_clock::now();

const char* opName(share::Op op)
{
    static const char* const names[] = {"lookup",  "getattr",  "setattr",     "open",    "read",    "write",
                                        "create",  "rename",   "unlink",      "rmdir",   "mkdir",   "opendir",
                                        "readdir", "setxattr", "getxattr",    "rmxattr", "fsync",   "flush",
                                        "release", "lock",     "statfs",      "symlink"};
    for (unsigned bit = 0; bit < sizeof names / sizeof names[0]; ++bit)
        if (op == (1u << bit))
            return names[bit];
    return "?";
}

// Every operation passes here first: counted, held while a rule holds it, slowed.
void gate(fuse_req_t req, share::Op op, std::initializer_list<std::string_view> names)
{
    const fuse_ctx* ctx = fuse_req_ctx(req);
    std::unique_lock lock(g.mutex);
    ++g.calls[ctx ? ctx->pid : 0];
    for (std::string_view name : names)
        ++g.byName[{std::uint32_t(op), std::string(name)}];
    if (g_trace) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              g_traceStart);
        std::string line = std::to_string(ms.count()) + ' ' + std::to_string(ctx ? ctx->pid : 0) + ' ' + opName(op);
        for (std::string_view name : names)
            line.append(" ").append(name);
        std::fprintf(g_trace, "%s\n", line.c_str());
        std::fflush(g_trace);
    }
    bool hold = false;
    for (const Rule& rule : g.rules)
        hold = hold || matches(rule, op, names);
    if (hold && !g.quitting) {
        const std::uint64_t releases = g.releases;
        ++g.waiting;
        ++g.held;
        g.changed.notify_all();
        if (!g.changed.wait_for(lock, kHoldNet, [&] { return g.releases != releases || g.quitting; }))
            ++g.overdue;
        --g.waiting;
        g.changed.notify_all();
    }
    if ((g.slowOps & op) && g.slowMs > 0 && !g.quitting) {
        const int ms = g.slowMs;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

int lookUp(fuse_ino_t parent, const char* name, fuse_entry_param* entry)
{
    *entry = {};
    const int fd = ::openat(nodeOf(parent)->fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (::fstatat(fd, "", &entry->attr, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    std::lock_guard lock(g.tableMutex);
    const auto key = std::make_pair(entry->attr.st_dev, entry->attr.st_ino);
    Node* node;
    if (key == std::make_pair(g.root.dev, g.root.ino)) {
        node = &g.root;
        ::close(fd);
    } else if (auto it = g.nodes.find(key); it != g.nodes.end()) {
        node = it->second;
        ::close(fd);
    } else {
        node = new Node{fd, key.first, key.second, 0, {}};
        g.nodes.emplace(key, node);
    }
    if (node != &g.root)
        node->name = name;
    ++node->lookups;
    entry->ino = node == &g.root ? FUSE_ROOT_ID : reinterpret_cast<fuse_ino_t>(node);
    entry->attr_timeout = 0;
    entry->entry_timeout = 0;
    return 0;
}

void replyEntry(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    fuse_entry_param entry;
    if (const int error = lookUp(parent, name, &entry))
        fuse_reply_err(req, error);
    else
        fuse_reply_entry(req, &entry);
}

void forgetOne(fuse_ino_t ino, std::uint64_t count)
{
    if (ino == FUSE_ROOT_ID)
        return;
    Node* node = nodeOf(ino);
    std::lock_guard lock(g.tableMutex);
    node->lookups -= std::min(count, node->lookups);
    if (node->lookups == 0) {
        g.nodes.erase({node->dev, node->ino});
        ::close(node->fd);
        delete node;
    }
}

void replyErrno(fuse_req_t req, int result) { fuse_reply_err(req, result == 0 ? 0 : errno); }

// ---- The operations -------------------------------------------------------------------------

void opInit(void*, fuse_conn_info* conn)
{
    // Each write reaches the share when it is made, as the program makes it.
    conn->want &= ~FUSE_CAP_WRITEBACK_CACHE;
    if (conn->capable & FUSE_CAP_POSIX_LOCKS)
        conn->want |= FUSE_CAP_POSIX_LOCKS;
}

// The kernel looks up one name at a time in a folder unless told it may look up several at once
// (FUSE_PARALLEL_DIROPS), which this libfuse (3.14) does not pass on, whatever it is asked: a
// held look would hold every other look in its folder, uninterruptibly. The first answer, the
// one to INIT, says it here.
std::atomic<bool> g_initAnswered{false};

ssize_t writeAnswer(int fd, iovec* iov, int count, void*)
{
    constexpr size_t kFlagsAt = 12;                 // fuse_init_out: major, minor, max_readahead, flags
    constexpr std::uint32_t kParallelDirops = 1u << 18;
    if (!g_initAnswered.exchange(true) && count >= 2 && iov[1].iov_len >= kFlagsAt + 4) {
        char* init = static_cast<char*>(iov[1].iov_base);
        std::uint32_t flags;
        std::memcpy(&flags, init + kFlagsAt, 4);
        flags |= kParallelDirops;
        std::memcpy(init + kFlagsAt, &flags, 4);
    }
    return ::writev(fd, iov, count);
}

ssize_t readRequest(int fd, void* buffer, size_t size, void*) { return ::read(fd, buffer, size); }

void opLookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    gate(req, share::Lookup, {name});
    replyEntry(req, parent, name);
}

void opForget(fuse_req_t req, fuse_ino_t ino, std::uint64_t count)
{
    forgetOne(ino, count);
    fuse_reply_none(req);
}

void opForgetMulti(fuse_req_t req, size_t count, fuse_forget_data* forgets)
{
    for (size_t i = 0; i < count; ++i)
        forgetOne(forgets[i].ino, forgets[i].nlookup);
    fuse_reply_none(req);
}

void replyAttr(fuse_req_t req, fuse_ino_t ino)
{
    struct stat st;
    if (::fstatat(nodeOf(ino)->fd, "", &st, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
        fuse_reply_err(req, errno);
    else
        fuse_reply_attr(req, &st, 0);
}

void opGetattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    gate(req, share::Getattr, {nameOf(ino)});
    replyAttr(req, ino);
}

void opSetattr(fuse_req_t req, fuse_ino_t ino, struct stat* attr, int toSet, fuse_file_info* fi)
{
    gate(req, share::Setattr, {nameOf(ino)});
    const int fd = nodeOf(ino)->fd;
    const std::string path = procPath(fd);
    int result = 0;
    if (toSet & FUSE_SET_ATTR_MODE)
        result = fi ? ::fchmod(int(fi->fh), attr->st_mode) : ::chmod(path.c_str(), attr->st_mode);
    if (result == 0 && (toSet & (FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)))
        result = ::fchownat(fd, "", (toSet & FUSE_SET_ATTR_UID) ? attr->st_uid : uid_t(-1),
                            (toSet & FUSE_SET_ATTR_GID) ? attr->st_gid : gid_t(-1),
                            AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
    if (result == 0 && (toSet & FUSE_SET_ATTR_SIZE))
        result = fi ? ::ftruncate(int(fi->fh), attr->st_size) : ::truncate(path.c_str(), attr->st_size);
    if (result == 0 && (toSet & (FUSE_SET_ATTR_ATIME | FUSE_SET_ATTR_MTIME))) {
        timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
        if (toSet & FUSE_SET_ATTR_ATIME_NOW)
            times[0].tv_nsec = UTIME_NOW;
        else if (toSet & FUSE_SET_ATTR_ATIME)
            times[0] = attr->st_atim;
        if (toSet & FUSE_SET_ATTR_MTIME_NOW)
            times[1].tv_nsec = UTIME_NOW;
        else if (toSet & FUSE_SET_ATTR_MTIME)
            times[1] = attr->st_mtim;
        result = fi ? ::futimens(int(fi->fh), times) : ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    if (result != 0)
        fuse_reply_err(req, errno);
    else
        replyAttr(req, ino);
}

void opReadlink(fuse_req_t req, fuse_ino_t ino)
{
    gate(req, share::Symlink, {nameOf(ino)});
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlinkat(nodeOf(ino)->fd, "", target, PATH_MAX);
    if (length < 0)
        return void(fuse_reply_err(req, errno));
    target[length] = '\0';
    fuse_reply_readlink(req, target);
}

void opMkdir(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode)
{
    gate(req, share::Mkdir, {name});
    if (::mkdirat(nodeOf(parent)->fd, name, mode) != 0)
        return void(fuse_reply_err(req, errno));
    replyEntry(req, parent, name);
}

void opSymlink(fuse_req_t req, const char* target, fuse_ino_t parent, const char* name)
{
    gate(req, share::Symlink, {name});
    if (::symlinkat(target, nodeOf(parent)->fd, name) != 0)
        return void(fuse_reply_err(req, errno));
    replyEntry(req, parent, name);
}

void opLink(fuse_req_t req, fuse_ino_t ino, fuse_ino_t parent, const char* name)
{
    gate(req, share::Symlink, {nameOf(ino), name});
    if (::linkat(AT_FDCWD, procPath(nodeOf(ino)->fd).c_str(), nodeOf(parent)->fd, name, AT_SYMLINK_FOLLOW) != 0)
        return void(fuse_reply_err(req, errno));
    replyEntry(req, parent, name);
}

void opUnlink(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    gate(req, share::Unlink, {name});
    replyErrno(req, ::unlinkat(nodeOf(parent)->fd, name, 0));
}

void opRmdir(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    gate(req, share::Rmdir, {name});
    replyErrno(req, ::unlinkat(nodeOf(parent)->fd, name, AT_REMOVEDIR));
}

void opRename(fuse_req_t req, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
              unsigned int flags)
{
    gate(req, share::Rename, {name, newName});
    replyErrno(req, ::renameat2(nodeOf(parent)->fd, name, nodeOf(newParent)->fd, newName, flags));
}

void opOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    gate(req, share::Open, {nameOf(ino)});
    const int fd = ::open(procPath(nodeOf(ino)->fd).c_str(), (fi->flags & ~O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0)
        return void(fuse_reply_err(req, errno));
    fi->fh = std::uint64_t(fd);
    fi->keep_cache = 0;
    if (fuse_reply_open(req, fi) != 0)
        ::close(fd);
}

void opCreate(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* fi)
{
    gate(req, share::Create, {name});
    const int fd = ::openat(nodeOf(parent)->fd, name, ((fi->flags | O_CREAT) & ~O_NOFOLLOW) | O_CLOEXEC, mode);
    if (fd < 0)
        return void(fuse_reply_err(req, errno));
    fuse_entry_param entry;
    if (const int error = lookUp(parent, name, &entry)) {
        ::close(fd);
        return void(fuse_reply_err(req, error));
    }
    fi->fh = std::uint64_t(fd);
    if (fuse_reply_create(req, &entry, fi) != 0)
        ::close(fd);
}

void opRead(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* fi)
{
    gate(req, share::Read, {nameOf(ino)});
    std::vector<char> buffer(size);
    const ssize_t got = ::pread(int(fi->fh), buffer.data(), size, offset);
    if (got < 0)
        return void(fuse_reply_err(req, errno));
    fuse_reply_buf(req, buffer.data(), size_t(got));
}

void opWrite(fuse_req_t req, fuse_ino_t ino, const char* data, size_t size, off_t offset, fuse_file_info* fi)
{
    gate(req, share::Write, {nameOf(ino)});
    const ssize_t put = ::pwrite(int(fi->fh), data, size, offset);
    if (put < 0)
        return void(fuse_reply_err(req, errno));
    fuse_reply_write(req, size_t(put));
}

void opFlush(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    gate(req, share::Flush, {nameOf(ino)});
    // What a close reports of the file's writing, without closing the file itself.
    replyErrno(req, ::close(::dup(int(fi->fh))));
}

void opRelease(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    gate(req, share::Release, {nameOf(ino)});
    ::close(int(fi->fh));   // and with it the locks taken through it
    fuse_reply_err(req, 0);
}

void opFsync(fuse_req_t req, fuse_ino_t ino, int dataOnly, fuse_file_info* fi)
{
    gate(req, share::Fsync, {nameOf(ino)});
    replyErrno(req, dataOnly ? ::fdatasync(int(fi->fh)) : ::fsync(int(fi->fh)));
}

struct Folder {
    DIR* dir = nullptr;
    off_t offset = 0;
    dirent* entry = nullptr;
};

void opOpendir(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    gate(req, share::Opendir, {nameOf(ino)});
    const int fd = ::openat(nodeOf(ino)->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return void(fuse_reply_err(req, errno));
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return void(fuse_reply_err(req, error));
    }
    auto* folder = new Folder{dir, 0, nullptr};
    fi->fh = reinterpret_cast<std::uint64_t>(folder);
    if (fuse_reply_open(req, fi) != 0) {
        ::closedir(dir);
        delete folder;
    }
}

void opReaddir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* fi)
{
    gate(req, share::Readdir, {nameOf(ino)});
    auto* folder = reinterpret_cast<Folder*>(fi->fh);
    if (offset != folder->offset) {
        ::seekdir(folder->dir, offset);
        folder->entry = nullptr;
        folder->offset = offset;
    }
    std::vector<char> buffer(size);
    size_t used = 0;
    for (;;) {
        if (!folder->entry) {
            errno = 0;
            folder->entry = ::readdir(folder->dir);
            if (!folder->entry) {
                if (errno != 0 && used == 0)
                    return void(fuse_reply_err(req, errno));
                break;
            }
        }
        struct stat st = {};
        st.st_ino = folder->entry->d_ino;
        st.st_mode = mode_t(folder->entry->d_type) << 12;
        const off_t next = folder->entry->d_off;
        const size_t length = fuse_add_direntry(req, buffer.data() + used, size - used, folder->entry->d_name, &st, next);
        if (length > size - used)
            break;
        used += length;
        folder->entry = nullptr;
        folder->offset = next;
    }
    fuse_reply_buf(req, buffer.data(), used);
}

void opReleasedir(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    gate(req, share::Release, {nameOf(ino)});
    auto* folder = reinterpret_cast<Folder*>(fi->fh);
    ::closedir(folder->dir);
    delete folder;
    fuse_reply_err(req, 0);
}

void opFsyncdir(fuse_req_t req, fuse_ino_t ino, int dataOnly, fuse_file_info* fi)
{
    gate(req, share::Fsync, {nameOf(ino)});
    const int fd = ::dirfd(reinterpret_cast<Folder*>(fi->fh)->dir);
    replyErrno(req, dataOnly ? ::fdatasync(fd) : ::fsync(fd));
}

void opStatfs(fuse_req_t req, fuse_ino_t ino)
{
    gate(req, share::Statfs, {nameOf(ino)});
    struct statvfs st;
    if (::fstatvfs(nodeOf(ino)->fd, &st) != 0)
        return void(fuse_reply_err(req, errno));
    fuse_reply_statfs(req, &st);
}

void opSetxattr(fuse_req_t req, fuse_ino_t ino, const char* name, const char* value, size_t size, int flags)
{
    gate(req, share::Setxattr, {nameOf(ino)});
    replyErrno(req, ::setxattr(procPath(nodeOf(ino)->fd).c_str(), name, value, size, flags));
}

// getxattr and listxattr: the size asked for first (size 0), then the value.
template <typename Call>
void replyXattr(fuse_req_t req, size_t size, Call call)
{
    if (size == 0) {
        const ssize_t needed = call(nullptr, 0);
        return void(needed < 0 ? fuse_reply_err(req, errno) : fuse_reply_xattr(req, size_t(needed)));
    }
    std::vector<char> buffer(size);
    const ssize_t got = call(buffer.data(), size);
    if (got < 0)
        return void(fuse_reply_err(req, errno));
    fuse_reply_buf(req, buffer.data(), size_t(got));
}

void opGetxattr(fuse_req_t req, fuse_ino_t ino, const char* name, size_t size)
{
    gate(req, share::Getxattr, {nameOf(ino)});
    const std::string path = procPath(nodeOf(ino)->fd);
    replyXattr(req, size, [&](char* buffer, size_t length) { return ::getxattr(path.c_str(), name, buffer, length); });
}

void opListxattr(fuse_req_t req, fuse_ino_t ino, size_t size)
{
    gate(req, share::Getxattr, {nameOf(ino)});
    const std::string path = procPath(nodeOf(ino)->fd);
    replyXattr(req, size, [&](char* buffer, size_t length) { return ::listxattr(path.c_str(), buffer, length); });
}

void opRemovexattr(fuse_req_t req, fuse_ino_t ino, const char* name)
{
    gate(req, share::Removexattr, {nameOf(ino)});
    replyErrno(req, ::removexattr(procPath(nodeOf(ino)->fd).c_str(), name));
}

bool noLocks()
{
    std::lock_guard lock(g.mutex);
    return g.noLocks;
}

// Locks are kept per open file: each open of the share has a file of its own here, which
// takes the lock for it, so that two opens conflict as two programs' opens of one file do.
void opGetlk(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi, struct flock* lock)
{
    gate(req, share::Lock, {nameOf(ino)});
    if (noLocks())
        return void(fuse_reply_err(req, ENOLCK));
    lock->l_pid = 0;
    if (::fcntl(int(fi->fh), F_OFD_GETLK, lock) != 0)
        return void(fuse_reply_err(req, errno));
    fuse_reply_lock(req, lock);
}

void opSetlk(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi, struct flock* lock, int sleep)
{
    gate(req, share::Lock, {nameOf(ino)});
    if (noLocks())
        return void(fuse_reply_err(req, ENOLCK));
    lock->l_pid = 0;
    replyErrno(req, ::fcntl(int(fi->fh), sleep ? F_OFD_SETLKW : F_OFD_SETLK, lock));
}

// ---- Control --------------------------------------------------------------------------------

void say(const std::string& line)
{
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::send(g.control, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        done += size_t(put);
    }
}

// Unmounts lazily: the share goes from the tree at once, and ends once nothing holds it.
void unmount()
{
    if (::geteuid() == 0) {
        ::umount2(g.mountpoint.c_str(), MNT_DETACH);
        return;
    }
    const char* argv[] = {"fusermount3", "-u", "-z", "-q", g.mountpoint.c_str(), nullptr};
    pid_t child;
    if (::posix_spawnp(&child, "fusermount3", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
        ::waitpid(child, nullptr, 0);
}

void quit()
{
    {
        std::lock_guard lock(g.mutex);
        if (g.quitting)
            return;
        g.quitting = true;
        g.rules.clear();
        g.changed.notify_all();
    }
    // The loop ends once the kernel ends the connection: at once where nothing is open on the
    // share, else once the last file open there is closed (served until then).
    unmount();
}

std::string command(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::unique_lock lock(g.mutex);
    if (word == "hold") {
        Rule rule;
        std::string names;
        in >> rule.ops >> names;
        std::istringstream list(names);
        for (std::string name; std::getline(list, name, '/');)
            if (!name.empty())
                rule.names.push_back(name);
        g.rules.push_back(rule);
    } else if (word == "release") {
        g.rules.clear();
        ++g.releases;
        g.changed.notify_all();
    } else if (word == "slow") {
        in >> g.slowMs >> g.slowOps;
    } else if (word == "nolocks") {
        in >> g.noLocks;
    } else if (word == "waiting") {
        return std::to_string(g.waiting);
    } else if (word == "held") {
        return std::to_string(g.held);
    } else if (word == "overdue") {
        return std::to_string(g.overdue);
    } else if (word == "waitfor") {
        int count = 0;
        long ms = 0;
        in >> count >> ms;
        return g.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return g.waiting >= count; }) ? "1" : "0";
    } else if (word == "calls") {
        pid_t thread = 0;
        in >> thread;
        auto it = g.calls.find(thread);
        return std::to_string(it == g.calls.end() ? 0 : it->second);
    } else if (word == "count") {
        std::uint32_t ops = 0;
        std::string name;
        in >> ops >> name;
        std::uint64_t count = 0;
        for (const auto& [key, n] : g.byName)
            if ((key.first & ops) && key.second == name)
                count += n;
        return std::to_string(count);
    } else {
        return "error unknown command: " + line;
    }
    return "ok";
}

// A test killed while one of its threads waits on the share cannot end (nor close its side of
// CONTROL_FD) until the share answers: what it holds is let go once its test is being killed.
bool testKilled(pid_t test)
{
    if (::getppid() != test)
        return true;
    std::FILE* status = std::fopen(("/proc/" + std::to_string(test) + "/status").c_str(), "r");
    if (!status)
        return true;
    bool killed = false;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned long long pending = 0;
        char state = 0;
        if (std::sscanf(line, "State: %c", &state) == 1)
            killed = killed || state == 'Z' || state == 'X';
        else if (std::sscanf(line, "SigPnd: %llx", &pending) == 1 || std::sscanf(line, "ShdPnd: %llx", &pending) == 1)
            killed = killed || (pending & (1ull << (SIGKILL - 1)));
    }
    std::fclose(status);
    return killed;
}

void watchTest(pid_t test)
{
    std::unique_lock lock(g.mutex);
    while (!g.quitting) {
        g.changed.wait_for(lock, std::chrono::milliseconds(200));
        if (!g.quitting && g.waiting > 0) {
            lock.unlock();
            if (testKilled(test))
                quit();
            lock.lock();
        }
    }
}

void controlLoop()
{
    std::string buffer;
    char chunk[512];
    for (;;) {
        const size_t end = buffer.find('\n');
        if (end == std::string::npos) {
            const ssize_t got = ::read(g.control, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            buffer.append(chunk, size_t(got));
            continue;
        }
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (line == "quit")
            break;
        say(command(line));
    }
    quit();
}

} // namespace

// The sanitizer build's check for leaks at the end is left out here: it doubles the time a test
// waits for its share to end, and nobody reads what it would find in the share's log.
extern "C" __attribute__((visibility("default"), used)) int __lsan_is_turned_off() { return 1; }

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT CONTROL_FD\n", argv[0]);
        return 2;
    }
    g.mountpoint = argv[2];
    g.control = std::atoi(argv[3]);
    if (const char* trace = std::getenv("CORVANDEL_SHARE_TRACE"); trace && *trace)
        g_trace = std::fopen(trace, "a");
    // Modes are given as the program under test asks, its own umask already applied.
    ::umask(0);

    g.root.fd = ::open(argv[1], O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (g.root.fd < 0 || ::fstat(g.root.fd, &st) != 0) {
        say(std::string("error the folder to pass through cannot be opened: ") + std::strerror(errno));
        return 1;
    }
    g.root.dev = st.st_dev;
    g.root.ino = st.st_ino;

    fuse_lowlevel_ops ops = {};
    ops.init = opInit;
    ops.lookup = opLookup;
    ops.forget = opForget;
    ops.forget_multi = opForgetMulti;
    ops.getattr = opGetattr;
    ops.setattr = opSetattr;
    ops.readlink = opReadlink;
    ops.mkdir = opMkdir;
    ops.symlink = opSymlink;
    ops.link = opLink;
    ops.unlink = opUnlink;
    ops.rmdir = opRmdir;
    ops.rename = opRename;
    ops.open = opOpen;
    ops.create = opCreate;
    ops.read = opRead;
    ops.write = opWrite;
    ops.flush = opFlush;
    ops.release = opRelease;
    ops.fsync = opFsync;
    ops.opendir = opOpendir;
    ops.readdir = opReaddir;
    ops.releasedir = opReleasedir;
    ops.fsyncdir = opFsyncdir;
    ops.statfs = opStatfs;
    ops.setxattr = opSetxattr;
    ops.getxattr = opGetxattr;
    ops.listxattr = opListxattr;
    ops.removexattr = opRemovexattr;
    ops.getlk = opGetlk;
    ops.setlk = opSetlk;

    char program[] = "corvandel_fuse_share";
    char option[] = "-o";
    // The program's id in the share's name: a kit that finds the share of a program no longer
    // running (killed outright) unmounts it.
    std::string options = "default_permissions,subtype=corvandel,fsname=corvandel-share-" + std::to_string(::getpid());
    char* args[] = {program, option, options.data()};
    fuse_args fuseArgs = FUSE_ARGS_INIT(3, args);
    g.session = fuse_session_new(&fuseArgs, &ops, sizeof ops, nullptr);
    fuse_opt_free_args(&fuseArgs);
    if (!g.session) {
        say("error no FUSE session could be made (libfuse3; its reason is on standard error)");
        return 1;
    }
    if (fuse_session_mount(g.session, g.mountpoint.c_str()) != 0) {
        say("error the share cannot be mounted at " + g.mountpoint +
            " (it needs /dev/fuse and root, or fusermount3; libfuse's reason is on standard error)");
        fuse_session_destroy(g.session);
        return 1;
    }
    // Signals are taken by a thread of their own, which unmounts before the program ends.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        quit();
    }).detach();
    std::thread watch(watchTest, ::getppid());
    const fuse_custom_io io = {writeAnswer, readRequest, nullptr, nullptr};
    if (fuse_session_custom_io(g.session, &io, fuse_session_fd(g.session)) != 0) {
        say("error the share's answers cannot be passed on");
        return 1;
    }
    std::thread control(controlLoop);
    say("ready");

    fuse_loop_config* config = fuse_loop_cfg_create();
    // Every held operation keeps a thread: many may wait at once.
    fuse_loop_cfg_set_max_threads(config, 1000);
    fuse_session_loop_mt(g.session, config);
    fuse_loop_cfg_destroy(config);

    // Ended from outside (the mount taken away): the control thread ends too.
    quit();
    ::shutdown(g.control, SHUT_RDWR);
    control.join();
    watch.join();
    // Quiet once the mount has ended, as it has after quit(); else lazily now.
    fuse_session_unmount(g.session);
    fuse_session_destroy(g.session);
    for (auto& [key, node] : g.nodes) {
        ::close(node->fd);
        delete node;
    }
    ::close(g.root.fd);
    return 0;
}
