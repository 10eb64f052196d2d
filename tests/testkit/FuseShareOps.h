#pragma once
// The operations of the test share (tests/testkit/FuseShare.h) that a test can hold or slow, as
// flags; shared by the kit and the share's own program (FuseShareMain.cpp), which talk in
// these numbers.
#include <cstdint>

namespace tk::share {

enum Op : std::uint32_t {
    Lookup = 1u << 0,       // a name looked up in a folder: every path a program names
    Getattr = 1u << 1,      // the attributes of what was looked up (stat, fstat)
    Setattr = 1u << 2,      // chmod, chown, truncate, utimes
    Open = 1u << 3,
    Read = 1u << 4,
    Write = 1u << 5,
    Create = 1u << 6,       // open with O_CREAT of a new file
    Rename = 1u << 7,
    Unlink = 1u << 8,
    Rmdir = 1u << 9,
    Mkdir = 1u << 10,
    Opendir = 1u << 11,
    Readdir = 1u << 12,
    Setxattr = 1u << 13,
    Getxattr = 1u << 14,    // getxattr and listxattr
    Removexattr = 1u << 15,
    Fsync = 1u << 16,       // fsync, fdatasync, and fsync of a folder
    Flush = 1u << 17,       // each close of a file descriptor
    Release = 1u << 18,     // the last close of an open file or folder
    Lock = 1u << 19,        // fcntl locks: taking, testing, giving back
    Statfs = 1u << 20,
    Symlink = 1u << 21,     // symlink, readlink, link

    // A stat of a path: its lookup, and the attributes when the kernel asks for them again.
    Stat = Lookup | Getattr,
    Listing = Opendir | Readdir,
    Xattr = Setxattr | Getxattr | Removexattr,
    All = (1u << 22) - 1,
};

} // namespace tk::share
