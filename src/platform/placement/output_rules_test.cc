/*
 * Checks the placement rules on made-up file facts, so no file is touched and no privilege is
 * needed. The helpers build the facts of a directory or an entry, and most tests run a table of
 * cases through a rule, with a text that names the failing row. The ACL test builds the
 * attribute's bytes itself and compares the resulting mode.
 */
#include "platform/placement/output_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vxt {
namespace {

// The rules only compare these numbers with each other; root as the running user gets no
// exception, as the second sticky case shows.
constexpr uid_t kRoot = 0;
constexpr uid_t kMe = 1000;
constexpr uid_t kOther = 2000;

FileFacts directory(uid_t owner, mode_t permissions) {
  FileFacts facts;
  facts.mode = S_IFDIR | permissions;
  facts.uid = owner;
  return facts;
}

// Device and inode are the same by default, so two entries count as one file unless a test passes
// another `ino`, as the commit checks do.
FileFacts entry(mode_t type, uid_t owner, nlink_t links = 1, ino_t ino = 7) {
  FileFacts facts;
  facts.mode = type | 0644;
  facts.uid = owner;
  facts.nlink = links;
  facts.dev = 1;
  facts.ino = ino;
  return facts;
}

// The three sticky rules share their cases: only an open sticky directory protects, and
// there only the run's user and the directory's owner are trusted.
TEST(StickyRules, TrustOnlyTheUserAndTheOwnerInOpenStickyDirectories) {
  struct Case {
    const char* why;
    FileFacts dir;
    uid_t owner;
    uid_t user;
    // One expected answer for the link, the regular file and the FIFO alike.
    bool trusted;
  };
  const Case cases[] = {
      {"another user's, in /tmp", directory(kRoot, 01777), kOther, kMe, false},
      {"another user's, root running", directory(kRoot, 01777), kOther, kRoot, false},
      {"the user's own", directory(kRoot, 01777), kMe, kMe, true},
      {"the directory owner's", directory(kOther, 01777), kOther, kMe, true},
      {"sticky, only the group may write", directory(kRoot, 01775), kOther, kMe, true},
      {"world-writable, not sticky", directory(kRoot, 0777), kOther, kMe, true},
      {"an ordinary directory", directory(kRoot, 0755), kOther, kMe, true},
  };
  // The same owner is tried on three types, so a rule that drifts from the others fails on its own
  // line.
  for (const Case& c : cases) {
    EXPECT_EQ(link_may_be_followed(c.dir, entry(S_IFLNK, c.owner), c.user), c.trusted) << c.why;
    EXPECT_EQ(existing_may_be_opened(c.dir, entry(S_IFREG, c.owner), c.user), c.trusted) << c.why;
    EXPECT_EQ(existing_may_be_opened(c.dir, entry(S_IFIFO, c.owner), c.user), c.trusted) << c.why;
  }
}

TEST(StickyRules, LeaveDevicesAndDirectoriesToTheirOwnChecks) {
  FileFacts tmp = directory(kRoot, 01777);
  // For these types the answer is true before the directory is looked at, although another user
  // owns the entry in a directory like /tmp.
  EXPECT_TRUE(existing_may_be_opened(tmp, entry(S_IFCHR, kOther), kMe));
  EXPECT_TRUE(existing_may_be_opened(tmp, entry(S_IFDIR, kOther), kMe));
}

// A second name is used only where any user could have made it: a plain file that everybody
// may read and write. The user's own file and root's are no exception.
TEST(StickyRules, UseAFileOfSeveralNamesOnlyWhereAnybodyMayLinkIt) {
  // `mode` replaces the whole mode that entry() set, type included, so a case can also make a
  // FIFO, a link or a directory.
  auto file = [](mode_t mode, nlink_t links) {
    FileFacts facts = entry(S_IFREG, kMe, links);
    facts.mode = mode;
    return facts;
  };
  FileFacts tmp = directory(kRoot, 01777);
  struct Case {
    const char* why;
    FileFacts dir;
    FileFacts file;
    bool used;
  };
  // In /tmp a second name needs all of 0066: 0646 lacks the group's write bit and 0662 the others'
  // read bit. The symbolic link has those bits with 0777 and fails on its type alone. The last two
  // cases pass with 0600 because their directories are not both sticky and world-writable.
  const Case cases[] = {
      {"one name", tmp, file(S_IFREG | 0600, 1), true},
      {"two names, others may only read", tmp, file(S_IFREG | 0644, 2), false},
      {"two names, everybody reads and writes", tmp, file(S_IFREG | 0666, 3), true},
      {"the group may not write", tmp, file(S_IFREG | 0646, 2), false},
      {"others may not read", tmp, file(S_IFREG | 0662, 2), false},
      {"set-user-ID", tmp, file(S_IFREG | 04666, 2), false},
      {"a set-group-ID program", tmp, file(S_IFREG | 02676, 2), false},
      {"set-group-ID, not a program", tmp, file(S_IFREG | 02666, 2), true},
      {"a FIFO", tmp, file(S_IFIFO | 0666, 2), false},
      {"a device", tmp, file(S_IFCHR | 0666, 2), false},
      {"a symbolic link", tmp, file(S_IFLNK | 0777, 2), false},
      {"a directory and its subdirectories", tmp, file(S_IFDIR | 0755, 5), true},
      {"world-writable, not sticky", directory(kRoot, 0777), file(S_IFREG | 0600, 2), true},
      {"sticky, only the group may write", directory(kMe, 01775), file(S_IFREG | 0600, 2), true},
  };
  for (const Case& c : cases) EXPECT_EQ(hard_link_may_be_used(c.dir, c.file), c.used) << c.why;
}

TEST(Placement, FollowsWhatTheTargetIs) {
  struct Case {
    const char* why;
    std::optional<FileFacts> existing;
    Placement placement;
  };
  // A link count of 0 goes with 1, not with 2: no other name is left whose content would have to
  // be rewritten in place.
  const Case cases[] = {
      {"nothing there", std::nullopt, Placement::create_new},
      {"a file with one name", entry(S_IFREG, kMe, 1), Placement::replace},
      {"a file with a second name", entry(S_IFREG, kMe, 2), Placement::write_through},
      {"a file renamed over as it was looked at", entry(S_IFREG, kMe, 0), Placement::replace},
      {"a FIFO", entry(S_IFIFO, kMe), Placement::write_directly},
      {"a character device", entry(S_IFCHR, kRoot), Placement::write_directly},
      {"a directory", entry(S_IFDIR, kMe), Placement::refuse},
  };
  for (const Case& c : cases) EXPECT_EQ(placement_for(c.existing), c.placement) << c.why;
}

TEST(CommitChecks, RefuseTheInputAndAFileThatTookTheName) {
  // All on device 1, so the inodes 10, 20 and 30 alone tell these files apart.
  FileFacts planned = entry(S_IFREG, kMe, 2, 10);
  FileFacts input = entry(S_IFREG, kMe, 1, 20);
  FileFacts other = entry(S_IFREG, kMe, 1, 30);
  // The input's inode number on another device is another file: a check of the inode alone would
  // take it for the input.
  FileFacts input_elsewhere = input;
  input_elsewhere.dev = 2;
  EXPECT_EQ(check_written_file(planned, planned, input), CommitCheck::go);
  EXPECT_EQ(check_written_file(planned, input, input), CommitCheck::is_input);
  EXPECT_EQ(check_written_file(planned, other, input), CommitCheck::swapped);
  EXPECT_EQ(check_written_file(planned, input_elsewhere, input), CommitCheck::swapped);

  // Renaming over any file is the plan, unless the name leads to the input either way.
  FileFacts link = entry(S_IFLNK, kMe, 1, 40);
  // The first argument is the name itself, the second what it leads to; both are missing where
  // nothing holds the name.
  EXPECT_EQ(check_renamed_over(std::nullopt, std::nullopt, input), CommitCheck::go);
  EXPECT_EQ(check_renamed_over(other, other, input), CommitCheck::go);
  EXPECT_EQ(check_renamed_over(input, input, input), CommitCheck::is_input);
  // The link's own inode is 40, so only the followed facts, inode 20, give the input away.
  EXPECT_EQ(check_renamed_over(link, input, input), CommitCheck::is_input);
  // A dangling link: it leads nowhere, so it cannot lead to the input, and the rename replaces the
  // link itself.
  EXPECT_EQ(check_renamed_over(link, std::nullopt, input), CommitCheck::go);
}

// The mode under a default ACL: its owner, mask (else group) and other entries cut 0666; a
// value that is no whole ACL gives none.
TEST(OutputRules, TheModeUnderADefaultAcl) {
  // Builds a 4-byte header, then 8 bytes for each tag and permissions pair. The id bytes are all
  // 0xff; the function under test does not read them.
  auto acl = [](std::initializer_list<std::pair<int, int>> entries, int version = 2) {
    std::string value{static_cast<char>(version), 0, 0, 0};
    for (auto [tag, permissions] : entries)
      value += std::string{static_cast<char>(tag),
                           0,
                           static_cast<char>(permissions),
                           0,
                           '\xff',
                           '\xff',
                           '\xff',
                           '\xff'};
    return value;
  };
  // First case: 0750 cut to 0666 gives 0640. In the third, the entry with tag 2 is passed over and
  // the mask 0 wins over the group's 7, hence 0606. In the fourth, permissions of 0 are still an
  // entry, as -1 marks a missing one. The last three lack the group entry, carry version 1, or end
  // one byte short.
  struct Case {
    std::string value;
    int mode;
  } cases[] = {
      {acl({{1, 7}, {4, 5}, {0x20, 0}}), 0640},
      {acl({{1, 6}, {4, 4}, {0x10, 6}, {0x20, 4}}), 0664},
      {acl({{1, 6}, {2, 7}, {4, 7}, {0x10, 0}, {0x20, 6}}), 0606},
      {acl({{1, 0}, {4, 0}, {0x20, 4}}), 0004},
      {acl({{1, 6}, {0x20, 6}}), -1},
      {acl({{1, 6}, {4, 4}, {0x20, 0}}, 1), -1},
      {acl({{1, 6}, {4, 4}, {0x20, 0}}).substr(0, 27), -1},
  };
  // The size goes along with the data because the value is full of zero bytes, at which a C string
  // would end.
  for (const Case& c : cases)
    EXPECT_EQ(mode_under_default_acl(c.value.data(), c.value.size(), 0666), c.mode) << c.mode;
  // Only the value's own bytes count, not an entry that follows them in the buffer.
  std::string followed = acl({{1, 6}, {4, 4}, {0x20, 0}, {0x20, 6}});
  // The value has 36 bytes and 28 are passed. Reading on would let the second 0x20 entry overwrite
  // the first and give 0646.
  EXPECT_EQ(mode_under_default_acl(followed.data(), followed.size() - 8, 0666), 0640);
}

}  // namespace
}  // namespace vxt
