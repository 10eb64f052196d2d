#pragma once
// Acting as another account in a test (root only): what that account may do with a file is
// what the system allows it, not what root is allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace tk {

// While it lives, the program runs as another account: its real and effective user and group
// and its supplementary groups are those given, on every thread; the saved user stays root,
// which takes them back at the end.
class AsAccount {
public:
    AsAccount(uid_t uid, gid_t gid, std::vector<gid_t> groups = {})
    {
        if (::geteuid() != 0) {
            ADD_FAILURE() << "needs root to act as another account";
            return;
        }
        groups_.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
        groups_.resize(size_t(std::max(0, ::getgroups(int(groups_.size()), groups_.data()))));
        // The groups first, while this is still root.
        EXPECT_EQ(::setgroups(groups.size(), groups.data()), 0);
        EXPECT_EQ(::setresgid(gid, gid, 0), 0);
        EXPECT_EQ(::setresuid(uid, uid, 0), 0);
    }
    ~AsAccount()
    {
        EXPECT_EQ(::setresuid(0, 0, 0), 0);
        EXPECT_EQ(::setresgid(0, 0, 0), 0);
        EXPECT_EQ(::setgroups(groups_.size(), groups_.data()), 0);
    }
    AsAccount(const AsAccount&) = delete;
    AsAccount& operator=(const AsAccount&) = delete;

private:
    std::vector<gid_t> groups_;
};

} // namespace tk
