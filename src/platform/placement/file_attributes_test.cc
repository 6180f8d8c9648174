#include "platform/placement/file_attributes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "test_support/failing_file_operations.h"

namespace vxt {
namespace {

using test::FailingFileOperations;

// The extended attributes of the user namespace on `fd`, as "name=value" in name order.
std::vector<std::string> user_attributes(int fd) {
  char list[1024];
  ssize_t size = ::flistxattr(fd, list, sizeof list);
  std::vector<std::string> found;
  for (ssize_t at = 0; at < size;) {
    std::string name(list + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    if (name.rfind("user.", 0) != 0) continue;
    char value[64];
    ssize_t length = ::fgetxattr(fd, name.c_str(), value, sizeof value);
    found.push_back(name + "=" + std::string(value, length > 0 ? static_cast<size_t>(length) : 0));
  }
  std::sort(found.begin(), found.end());
  return found;
}

// What the old file is: its attributes, user.empty (empty) and user.kept, or none; its owner,
// the test's user or another (only root can give it away).
enum class Old { usual, without_attributes, given_away };

// An old file of mode 0751 and a new one of mode 0600 with user.inherited, which the old one
// lacks: the new one takes the old one's owner, mode and attributes and loses its own. A failed
// step tells its errno; where an attribute has vanished between two calls, or the list or a
// value grew, the copy goes on. A file system without attributes has none to copy. An owner
// that is the same already is not set again. errno holds an error before the call: a call
// that succeeds leaves it so.
TEST(KeepAttributes, TheNewFileTakesTheOldOnesOwnerModeAndAttributesOnly) {
  const std::vector<std::string> copied = {"user.empty=", "user.kept=old value"};
  const std::vector<std::string> untouched = {"user.inherited=acl"};
  struct Case {
    const char* what;
    Old old;
    const char* operation;
    const char* name;
    int nth;
    int error;
    int result;
    std::vector<std::string> attributes;
  } cases[] = {
      {"every step done", Old::usual, "", "", 0, 0, 0, copied},
      {"an old file without attributes", Old::without_attributes, "", "", 0, 0, 0, {}},
      {"no attributes where the old file is",
       Old::usual,
       "list_attributes",
       "/old.tex",
       1,
       ENOTSUP,
       0,
       {}},
      {"the old file's list fails", Old::usual, "list_attributes", "/old.tex", 1, EIO, EIO,
       untouched},
      {"the new file's list fails", Old::usual, "list_attributes", "/made.tex", 1, EIO, EIO,
       untouched},
      {"the list grew", Old::usual, "list_attributes", "/old.tex", 2, ERANGE, 0, copied},
      {"a value grew", Old::usual, "get_attribute", "/old.tex", 2, ERANGE, 0, copied},
      {"a value cannot be read", Old::usual, "get_attribute", "/old.tex", 1, EIO, EIO, {}},
      {"an attribute gone already",
       Old::usual,
       "remove_attribute",
       "/made.tex",
       1,
       ENODATA,
       0,
       {"user.empty=", "user.inherited=acl", "user.kept=old value"}},
      {"an attribute that may not go", Old::usual, "remove_attribute", "/made.tex", 1, EPERM, EPERM,
       untouched},
      {"an attribute that cannot be set",
       Old::usual,
       "set_attribute",
       "/made.tex",
       1,
       ENOSPC,
       ENOSPC,
       {}},
      {"the mode cannot be set", Old::usual, "change_mode", "/made.tex", 1, EPERM, EPERM,
       untouched},
      {"the new file cannot be looked at", Old::usual, "stat_open", "/made.tex", 1, EIO, EIO,
       untouched},
      {"the same owner", Old::usual, "change_owner", "/made.tex", 1, EPERM, 0, copied},
      {"another owner", Old::given_away, "", "", 0, 0, 0, copied},
      {"another owner that cannot be set", Old::given_away, "change_owner", "/made.tex", 1, EPERM,
       EPERM, untouched},
  };
  std::string pattern = ::testing::TempDir() + "vxtconv-attributes-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  std::string old_path = pattern + "/old.tex";
  std::string made_path = pattern + "/made.tex";
  bool attributes = true;
  for (const Case& c : cases) {
    ::unlink(old_path.c_str());
    ::unlink(made_path.c_str());
    FailingFileOperations ops;
    int old_fd = ops.open(AT_FDCWD, old_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    int made_fd = ops.open(AT_FDCWD, made_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(old_fd, 0);
    ASSERT_GE(made_fd, 0);
    ASSERT_EQ(::fchmod(old_fd, 0751), 0);
    attributes = ::fsetxattr(made_fd, "user.inherited", "acl", 3, 0) == 0;
    if (attributes && c.old != Old::without_attributes)
      attributes = ::fsetxattr(old_fd, "user.empty", "", 0, 0) == 0 &&
                   ::fsetxattr(old_fd, "user.kept", "old value", 9, 0) == 0;
    bool given =
        c.old != Old::given_away || (::geteuid() == 0 && ::fchown(old_fd, 65534, 65534) == 0);
    struct stat old {};
    ASSERT_EQ(::fstat(old_fd, &old), 0);
    if (c.nth > 0) ops.fail(c.operation, c.name, c.nth, c.error);
    if (attributes && given) {
      errno = EIO;
      EXPECT_EQ(keep_attributes(ops, made_fd, old_fd, facts_of(old)), c.result) << c.what;
      EXPECT_EQ(user_attributes(made_fd), c.attributes) << c.what;
      struct stat made {};
      ASSERT_EQ(::fstat(made_fd, &made), 0);
      bool changed =
          c.result == 0 || std::string(c.operation).find("attribute") != std::string::npos;
      EXPECT_EQ(made.st_mode & 07777, changed ? 0751u : 0600u) << c.what;
      EXPECT_EQ(made.st_uid, changed ? old.st_uid : ::geteuid()) << c.what;
    }
    ::close(old_fd);
    ::close(made_fd);
    if (!attributes) break;
  }
  ::unlink(old_path.c_str());
  ::unlink(made_path.c_str());
  ::rmdir(pattern.c_str());
  if (!attributes) GTEST_SKIP() << "the file system of the test has no extended attributes";
}

}  // namespace
}  // namespace vxt
