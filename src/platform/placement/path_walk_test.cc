/*
 * Checks walk_to_output and walk_to_input against a tree held in memory, so that owners, modes and
 * open descriptors can be set without touching the real file system. A test adds nodes under
 * absolute paths, walks a name, and compares the refusal, error, directory, leaf and descriptor of
 * the place it gets. The fake answers the walk's questions from its map of nodes and hands out
 * handles that index a list of opened directories. Closing only counts, so a handle's path can
 * still be looked up and unclosed handles show as a difference.
 */
#include "platform/placement/path_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <vector>

namespace vxt {
namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kMe = 1000;
constexpr uid_t kOther = 2000;

// A tree of absolute paths; handles are indices of the directories opened so far.
class FakeTree : public DirectoryTree {
 public:
  // `link` holds the text of a symbolic link and stays empty for other nodes; the type bits in
  // `facts.mode` decide which of them a node is.
  struct Node {
    FileFacts facts;
    std::string link;
  };

  // Both directories must exist before a walk: it starts in "/" or in `cwd`, and look_at throws
  // for an opened path that has no node.
  FakeTree() {
    add_directory("/", kRoot, 0755);
    add_directory("/home", kMe, 0755);
  }
  void add_directory(const std::string& path, uid_t owner, mode_t permissions) {
    add(path, S_IFDIR | permissions, owner);
  }
  void add_file(const std::string& path, uid_t owner = kMe, mode_t type = S_IFREG) {
    add(path, type | 0644, owner);
  }
  void add_link(const std::string& path, const std::string& text, uid_t owner = kMe) {
    add(path, S_IFLNK | 0777, owner).link = text;
  }

  // A second name for the file at `path`, with its mode.
  void link_again(const std::string& path, const std::string& at, mode_t permissions) {
    // Changing the mode before the copy gives both names the same mode, inode number and link
    // count of 2. The reference outlasts the insertion of `at`, since a std::map does not move its
    // elements.
    Node& node = nodes.at(path);
    node.facts.mode = (node.facts.mode & S_IFMT) | permissions;
    node.facts.nlink = 2;
    nodes[at] = node;
  }

  int open_start(bool absolute) override { return open(absolute ? "/" : cwd); }
  // Errors come back negative here, because a handle counts from 0 up, while look returns a plain
  // errno. A link fails with ENOTDIR, its own mode not being a directory's, so the walk has to
  // resolve links itself.
  int open_directory(int dir, const std::string& name) override {
    std::string path = join(open_dirs[dir], name);
    auto it = nodes.find(path);
    if (it == nodes.end()) return -ENOENT;
    if (!S_ISDIR(it->second.facts.mode)) return -ENOTDIR;
    return open(path);
  }
  // The entry stays in `open_dirs`: removing it would shift the indices that serve as handles. The
  // count is right only if a handle is closed once, which DirHandle ensures by setting its own to
  // -1.
  void close(int) override { ++closed; }
  int look(int dir, const std::string& name, FileFacts& facts) override {
    auto it = nodes.find(join(open_dirs[dir], name));
    if (it == nodes.end()) return ENOENT;
    facts = it->second.facts;
    return 0;
  }
  int look_at(int dir, FileFacts& facts) override {
    facts = nodes.at(open_dirs[dir]).facts;
    return 0;
  }
  // The walk asks for the text only after look has found the same name, so the lookup cannot miss.
  int read_link(int dir, const std::string& name, std::string& text) override {
    text = nodes.at(join(open_dirs[dir], name)).link;
    return 0;
  }
  uid_t user() override { return me; }
  // ENOENT makes the walk fall back to following the link by its text, both in another directory
  // and for a number that is not in `descriptors`.
  int look_at_descriptor(int dir, int descriptor, FileFacts& facts) override {
    auto it = descriptors.find(descriptor);
    if (open_dirs[dir] != descriptor_dir || it == descriptors.end()) return ENOENT;
    facts = it->second;
    return 0;
  }

  std::string path_of(const DirHandle& dir) const { return open_dirs.at(dir.get()); }
  int still_open() const { return static_cast<int>(open_dirs.size()) - closed; }

  std::string cwd = "/home";
  uid_t me = kMe;
  /// The directory that lists the process's open descriptors, and what is open on them.
  std::string descriptor_dir;
  std::map<int, FileFacts> descriptors;

 private:
  Node& add(const std::string& path, mode_t mode, uid_t owner) {
    Node& node = nodes[path];
    node.facts.mode = mode;
    node.facts.uid = owner;
    // Taken after the insertion, so that "/" gets 1, "/home" 2, and a later new path a number of
    // its own.
    node.facts.ino = nodes.size();
    return node;
  }
  // Opening the same directory twice gives two handles, as the system gives two descriptors, so
  // each needs its own close.
  int open(const std::string& path) {
    open_dirs.push_back(path);
    return static_cast<int>(open_dirs.size()) - 1;
  }
  // "." and ".." as the kernel reads them; ".." of "/" is "/".
  static std::string join(const std::string& dir, const std::string& name) {
    if (name == ".") return dir;
    if (name == "..") {
      // "/home/real" has its last slash at 5 and gives "/home"; "/home" and "/" have it at 0,
      // where the substring would be empty, so "/" is returned instead.
      size_t slash = dir.find_last_of('/');
      return slash == 0 ? "/" : dir.substr(0, slash);
    }
    return dir == "/" ? "/" + name : dir + "/" + name;
  }

  std::map<std::string, Node> nodes;
  std::vector<std::string> open_dirs;
  int closed = 0;
};

struct Where {
  std::string dir;
  std::string leaf;
  bool exists;
};

// A refusal is reported here but does not stop the test. The path is copied out, so a temporary
// place may be passed in and closed afterwards.
Where where(FakeTree& tree, const OutputPlace& place) {
  EXPECT_EQ(place.refusal, WalkRefusal::none) << "error " << place.error;
  return Where{tree.path_of(place.dir), place.leaf, place.existing.has_value()};
}

TEST(WalkToOutput, FindsTheDirectoryAndNameThatANameLeadsTo) {
  FakeTree tree;
  tree.add_directory("/home/real", kMe, 0755);
  tree.add_file("/home/real/target.tex");
  tree.add_file("/home/out.tex");
  tree.add_link("/home/rel.tex", "real/target.tex");
  tree.add_link("/home/abs.tex", "/home/real/target.tex");
  tree.add_link("/home/up.tex", "../home/./real/target.tex");
  tree.add_link("/home/chain.tex", "rel.tex");
  tree.add_link("/home/dangling.tex", "real/new.tex");
  tree.add_link("/home/real/back", "..");
  struct Case {
    const char* name;
    std::string dir;
    std::string leaf;
    bool exists;
  };
  // A link's text is read from the directory that holds the link: "real/back" is ".." inside
  // /home/real and so leads to /home. "up.tex" goes from /home to "/", back to /home, stays there
  // for ".", then enters real. A dangling link yields the place where its target would be made,
  // with no existing file.
  const Case cases[] = {
      {"new.tex", "/home", "new.tex", false},
      {"out.tex", "/home", "out.tex", true},
      {"real//target.tex", "/home/real", "target.tex", true},
      {"/home/out.tex", "/home", "out.tex", true},
      {"rel.tex", "/home/real", "target.tex", true},
      {"abs.tex", "/home/real", "target.tex", true},
      {"up.tex", "/home/real", "target.tex", true},
      {"chain.tex", "/home/real", "target.tex", true},
      {"dangling.tex", "/home/real", "new.tex", false},
      {"real/back/out.tex", "/home", "out.tex", true},
  };
  for (const Case& c : cases) {
    OutputPlace place = walk_to_output(tree, c.name);
    Where got = where(tree, place);
    EXPECT_EQ(got.dir, c.dir) << c.name;
    EXPECT_EQ(got.leaf, c.leaf) << c.name;
    EXPECT_EQ(got.exists, c.exists) << c.name;
  }
}

TEST(WalkToOutput, RefusesNamesThatLeadNowhereWithTheSystemsError) {
  FakeTree tree;
  tree.add_file("/home/file");
  tree.add_link("/home/loop", "loop");
  tree.add_link("/home/root", "/");
  tree.add_link("/home/empty", "");
  struct Case {
    const char* name;
    int error;
  };
  // "dir/" is refused for its final slash before anything is looked up, so it needs no node.
  // "root" leads to "/", which leaves no part to serve as a leaf. A missing part gives ENOENT here
  // because it is not the last one; as the last it would be a new file.
  const Case cases[] = {
      // clang-format off
      {"", EISDIR},          {"dir/", EISDIR},        {"root", EISDIR},
      {"nowhere/out.tex", ENOENT}, {"file/out.tex", ENOTDIR}, {"loop", ELOOP},
      {"empty", ENOENT},
      // clang-format on
  };
  for (const Case& c : cases) {
    OutputPlace place = walk_to_output(tree, c.name);
    EXPECT_EQ(place.refusal, WalkRefusal::system_error) << c.name;
    EXPECT_EQ(place.error, c.error) << c.name;
  }
}

// A name leads through as many links as the system follows, 40, and no more.
TEST(WalkToOutput, FollowsFortyLinksAndRefusesTheFortyFirst) {
  FakeTree tree;
  tree.add_file("/home/out.tex");
  tree.add_link("/home/link1", "out.tex");
  // Link i leads to link i - 1, so linkN crosses N links before out.tex. Link40 brings the walk's
  // count to 40, still within its limit, and link41 to 41, which gives ELOOP.
  for (int i = 2; i <= 41; ++i)
    tree.add_link("/home/link" + std::to_string(i), "link" + std::to_string(i - 1));
  OutputPlace forty = walk_to_output(tree, "link40");
  EXPECT_EQ(forty.refusal, WalkRefusal::none);
  EXPECT_EQ(where(tree, forty).leaf, "out.tex");
  OutputPlace more = walk_to_output(tree, "link41");
  EXPECT_EQ(more.refusal, WalkRefusal::system_error);
  EXPECT_EQ(more.error, ELOOP);
}

TEST(WalkToOutput, FollowsALinkInAnOpenStickyDirectoryOnlyFromTrustedOwners) {
  FakeTree tree;
  tree.add_directory("/tmp", kRoot, 01777);
  tree.add_file("/home/victim");
  tree.add_link("/tmp/planted", "/home/victim", kOther);
  tree.add_link("/tmp/mine", "/home/victim", kMe);
  tree.add_link("/tmp/roots", "/home/victim", kRoot);

  OutputPlace planted = walk_to_output(tree, "/tmp/planted");
  EXPECT_EQ(planted.refusal, WalkRefusal::protected_link);
  EXPECT_EQ(planted.error, EACCES);
  EXPECT_EQ(where(tree, walk_to_output(tree, "/tmp/mine")).dir, "/home");
  EXPECT_EQ(where(tree, walk_to_output(tree, "/tmp/roots")).dir, "/home");
  // The link's owner counts, not the directory the link itself leads to.
  tree.me = kRoot;
  // Root as the user gets no exemption; the link still belongs to somebody else.
  EXPECT_EQ(walk_to_output(tree, "/tmp/planted").refusal, WalkRefusal::protected_link);
}

// In an open sticky directory: a file of several names is neither read nor written unless
// anybody may read and write it; another user's link is not followed to an input either, at
// any part of the name; another user's file there is read, not written.
TEST(WalkToInput, TakesTheStickyRulesOfLinksAndLeavesOtherUsersFilesReadable) {
  FakeTree tree;
  tree.add_directory("/tmp", kRoot, 01777);
  tree.add_file("/home/secret.vxt");
  tree.add_file("/home/shared.vxt");
  tree.add_file("/tmp/theirs.vxt", kOther);
  tree.add_link("/tmp/planted.vxt", "/home/secret.vxt", kOther);
  tree.add_link("/tmp/up", "/home", kOther);
  // The first file keeps mode 0644, so its second name in /tmp is refused, while /home/secret.vxt
  // passes with the same two links because /home is not sticky. The second file gets 0666 and
  // passes under both names.
  tree.link_again("/home/secret.vxt", "/tmp/second.vxt", 0644);
  tree.link_again("/home/shared.vxt", "/tmp/shared.vxt", 0666);
  struct Case {
    const char* name;
    WalkRefusal input;
    WalkRefusal output;
  };
  const Case cases[] = {
      {"/tmp/planted.vxt", WalkRefusal::protected_link, WalkRefusal::protected_link},
      {"/tmp/up/secret.vxt", WalkRefusal::protected_link, WalkRefusal::protected_link},
      {"/tmp/second.vxt", WalkRefusal::protected_hard_link, WalkRefusal::protected_hard_link},
      {"/tmp/shared.vxt", WalkRefusal::none, WalkRefusal::none},
      {"/tmp/theirs.vxt", WalkRefusal::none, WalkRefusal::protected_file},
      {"/home/secret.vxt", WalkRefusal::none, WalkRefusal::none},
  };
  for (const Case& c : cases) {
    OutputPlace input = walk_to_input(tree, c.name);
    EXPECT_EQ(input.refusal, c.input) << c.name;
    EXPECT_EQ(input.error, c.input == WalkRefusal::none ? 0 : EACCES) << c.name;
    EXPECT_EQ(walk_to_output(tree, c.name).refusal, c.output) << c.name;
  }
  // The hard link rule is not told who the user is, so root gets the same answers.
  tree.me = kRoot;
  EXPECT_EQ(walk_to_input(tree, "/tmp/second.vxt").refusal, WalkRefusal::protected_hard_link);
  EXPECT_EQ(where(tree, walk_to_input(tree, "/tmp/shared.vxt")).leaf, "shared.vxt");
}

// An input name is what the system makes of it: "" names nothing, a file named with a final
// "/" is no directory, and a directory so named is the place's file.
TEST(WalkToInput, ReadsNamesAsTheSystemDoes) {
  FakeTree tree;
  tree.add_file("/home/fig.vxt");
  tree.add_link("/home/link", "fig.vxt");
  EXPECT_EQ(walk_to_input(tree, "").error, ENOENT);
  // The final slash leaves no part of its own, so fig.vxt is still the last part; not being a
  // directory, it cannot be the place and ends in ENOTDIR. "link/" is first followed to the same
  // file.
  EXPECT_EQ(walk_to_input(tree, "fig.vxt/").error, ENOTDIR);
  EXPECT_EQ(walk_to_input(tree, "link/").error, ENOTDIR);
  // The place is "home" inside "/", not an empty leaf inside /home; walk_to_output would refuse
  // this name with EISDIR.
  OutputPlace dir = walk_to_input(tree, "/home/");
  EXPECT_EQ(where(tree, dir).leaf, "home");
  EXPECT_TRUE(dir.existing && S_ISDIR(dir.existing->mode));
  OutputPlace file = walk_to_input(tree, "link");
  EXPECT_EQ(where(tree, file).leaf, "fig.vxt");
  EXPECT_TRUE(file.existing.has_value());
}

// A link that stands for one of the process's open descriptors is that descriptor, whatever
// its text (a pipe's leads nowhere); a link of digits elsewhere is followed, the sticky rules
// hold on the way, and an input is read where the link leads.
TEST(WalkToOutput, TakesALinkForAnOpenDescriptorAsThatDescriptor) {
  FakeTree tree;
  tree.add_directory("/proc", kRoot, 0555);
  tree.add_link("/proc/self", "77", kRoot);
  tree.add_directory("/proc/77", kMe, 0555);
  tree.add_directory("/proc/77/fd", kMe, 0500);
  tree.add_link("/proc/77/fd/1", "pipe:[5]");
  tree.add_link("/proc/77/fd/3", "/home/out.tex");
  // Descriptor 8 has a link here but no entry in `descriptors`, so the walk follows its text to
  // /home/out.tex and leaves the descriptor at -1.
  tree.add_link("/proc/77/fd/8", "/home/out.tex");
  // The path without links, since the walk has replaced "self" by "77" before it opens the
  // directory.
  tree.descriptor_dir = "/proc/77/fd";
  FileFacts pipe;
  pipe.mode = S_IFIFO | 0600;
  pipe.ino = 500;
  FileFacts file;
  file.mode = S_IFREG | 0644;
  file.ino = 300;
  tree.descriptors = {{1, pipe}, {3, file}};
  tree.add_directory("/dev", kRoot, 0755);
  tree.add_link("/dev/fd", "/proc/self/fd", kRoot);
  tree.add_link("/dev/stdout", "/proc/self/fd/1", kRoot);
  tree.add_directory("/home/fd", kMe, 0755);
  tree.add_link("/home/fd/3", "../out.tex");
  tree.add_file("/home/out.tex");
  tree.add_link("/home/mine", "/dev/stdout");
  tree.add_directory("/tmp", kRoot, 01777);
  // The sticky rules are asked before the descriptor is looked for, so this link is refused
  // although it leads to an open one.
  tree.add_link("/tmp/planted", "/proc/self/fd/1", kOther);
  struct Case {
    const char* name;
    int descriptor;
    mode_t type;
  };
  const Case cases[] = {
      {"/dev/stdout", 1, S_IFIFO},   {"/dev/fd/1", 1, S_IFIFO},
      {"mine", 1, S_IFIFO},          {"../proc/self/fd/3", 3, S_IFREG},
      {"/proc/77/fd/3", 3, S_IFREG}, {"/proc/self/fd/8", -1, S_IFREG},
      {"/home/fd/3", -1, S_IFREG},
  };
  for (const Case& c : cases) {
    OutputPlace place = walk_to_output(tree, c.name);
    EXPECT_EQ(place.refusal, WalkRefusal::none) << c.name;
    EXPECT_EQ(place.descriptor, c.descriptor) << c.name;
    ASSERT_TRUE(place.existing.has_value()) << c.name;
    EXPECT_EQ(place.existing->mode & S_IFMT, c.type) << c.name;
    if (c.descriptor < 0) {
      EXPECT_EQ(where(tree, place).dir, "/home") << c.name;
    }
  }
  EXPECT_EQ(walk_to_output(tree, "/tmp/planted").refusal, WalkRefusal::protected_link);
  // Only an output stops at a descriptor; for an input the same link is followed by its text.
  OutputPlace input = walk_to_input(tree, "/proc/self/fd/3");
  EXPECT_EQ(input.descriptor, -1);
  EXPECT_EQ(where(tree, input).leaf, "out.tex");
}

TEST(WalkToOutput, HoldsOnlyTheDirectoryOfThePlaceOpen) {
  FakeTree tree;
  tree.add_directory("/home/a", kMe, 0755);
  tree.add_directory("/home/a/b", kMe, 0755);
  tree.add_link("/home/a/b/up", "/home/a");
  {
    // The walk opens /home, a and b, then "/", home and a again for the absolute link: six
    // handles. Moving a new handle into the place closes the one before, so five are closed and
    // one is left until the place goes.
    OutputPlace place = walk_to_output(tree, "a/b/up/out.tex");
    EXPECT_EQ(where(tree, place).dir, "/home/a");
    EXPECT_EQ(tree.still_open(), 1);
  }
  EXPECT_EQ(tree.still_open(), 0);
}

}  // namespace
}  // namespace vxt
