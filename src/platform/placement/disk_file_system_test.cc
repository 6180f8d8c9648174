#include "platform/placement/disk_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "platform/placement/directory_tree_posix.h"
#include "platform/placement/write_through_output.h"
#include "platform/system/file_operations_posix.h"
#include "test_support/failing_file_operations.h"

namespace vxt {
namespace {

namespace fs = std::filesystem;
using test::FailingFileOperations;

constexpr char kOld[] = "the old content\r\n";

// Sets an environment variable for the life of the object, or unsets it (`value` null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A directory of the test's own with TMPDIR and the backup folder's base (XDG_STATE_HOME)
// inside it; it goes with all it holds.
class Scratch {
 public:
  Scratch()
      : dir_(make_dir()),
        tmpdir_("TMPDIR", temp().c_str()),
        state_("XDG_STATE_HOME", state().c_str()) {
    fs::create_directory(temp());
    fs::create_directory(state());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string temp() const { return dir_ + "/tmp"; }
  std::string state() const { return dir_ + "/state"; }
  // The backup folder's path.
  std::string backups() const { return state() + "/vxtconv"; }
  // Every file in the directory, in TMPDIR and below the backup folder's base, by name.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "tmp" && entry.path().filename() != "state")
        names.push_back(entry.path().filename());
    for (const auto& entry : fs::directory_iterator(temp()))
      names.push_back("tmp/" + entry.path().filename().string());
    std::error_code none;
    for (const auto& entry : fs::recursive_directory_iterator(state(), none))
      if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), dir_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static std::string make_dir() {
    std::string pattern = ::testing::TempDir() + "vxtconv-place-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    return ::mkdtemp(path.data()) != nullptr ? path.data() : "";
  }

  std::string dir_;
  ScopedEnv tmpdir_;
  ScopedEnv state_;
};

// The bytes of a file, or "(none)" where there is none.
std::string content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that differ from place to place, so that a block written twice or lost shows.
std::string new_content(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

// Whether a failure of `call` (as FailingFileOperations notes it) must end the run: one that
// moves or keeps bytes. The others have a way around them (another way of putting the output
// in place, a named file for an anonymous one) or only guard against the input.
bool must_end_the_run(const std::string& call) {
  for (const char* operation : {"write ", "write_at ", "read ", "read_at ", "truncate ", "rename ",
                                "close ", "lock ", "set_blocking ", "seek "})
    if (call.rfind(operation, 0) == 0) return true;
  return call.rfind("sync ", 0) == 0 && call != "sync .";
}

// An output put in place as a run does it: the set-up check, the creation, the bytes, the
// commit. "" or the failure's text and cause.
std::string place(FileOperations& ops, const std::string& output, const std::string& bytes,
                  const std::string& input) {
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  try {
    std::unique_ptr<OutputPlan> plan = files.check_output_name(output, input);
    std::unique_ptr<OutputFile> file = files.create_output(std::move(plan), {});
    file->reserve(bytes.size());
    file->write(bytes.data(), bytes.size());
    file->commit();
    return "";
  } catch (const Failure& failure) {
    return failure.text() + ": " + failure.cause();
  }
}

// What is at the output's name before the run.
struct Target {
  const char* what;
  std::function<void(const Scratch&)> make;
  /// The names that show the output's content (a second link shows it too).
  std::vector<std::string> names;
  /// What they hold before the run.
  std::string old;
  /// Failures that belong to the target's place, or null.
  std::function<void(FailingFileOperations&)> rules;
};

// A file of two names whose directory takes no backup: it is kept in the backup folder.
void refuse_the_backup_beside(FailingFileOperations& ops) {
  ops.fail("open", "anonymous in .", 1, EACCES);
}

// A file system without anonymous files: the backup is made at its name.
void refuse_anonymous_backups(FailingFileOperations& ops) {
  ops.fail("open", "anonymous in .", 1, EOPNOTSUPP);
}

void make_two_names(const Scratch& s) {
  put(s.path("out.tex"), kOld);
  ::link(s.path("out.tex").c_str(), s.path("other.tex").c_str());
}

const Target kTargets[] = {
    {"no file", [](const Scratch&) {}, {"out.tex"}, "(none)", nullptr},
    {"a file of one name",
     [](const Scratch& s) { put(s.path("out.tex"), kOld); },
     {"out.tex"},
     kOld,
     nullptr},
    {"a file of two names (written through)",
     make_two_names,
     {"out.tex", "other.tex"},
     kOld,
     nullptr},
    {"a file of two names, its backup in the backup folder",
     make_two_names,
     {"out.tex", "other.tex"},
     kOld,
     refuse_the_backup_beside},
    {"a file of two names, its backup made at its name",
     make_two_names,
     {"out.tex", "other.tex"},
     kOld,
     refuse_anonymous_backups},
};

// After a run whose call `failed` with EIO: `failure` is "" or that failure, each name of the
// target shows the new bytes (none failed) or its old content, and no file is left besides
// those there `before` and the output. A backup that cannot be removed is told after the new
// content is whole.
void expect_old_or_new(const Scratch& scratch, const Target& target, const std::string& bytes,
                       const std::string& failed, const std::string& failure,
                       std::vector<std::string> before) {
  if (failed.rfind("unlink", 0) == 0 && failed.find(".vxtconv-backup") != std::string::npos) {
    EXPECT_NE(failure.find("its backup"), std::string::npos) << failure;
    for (const std::string& name : target.names) EXPECT_TRUE(content(scratch.path(name)) == bytes);
    return;
  }
  std::string expected = failure.empty() ? bytes : target.old;
  for (const std::string& name : target.names)
    EXPECT_TRUE(content(scratch.path(name)) == expected)
        << name << " holds " << content(scratch.path(name)).size() << " bytes; " << failure;
  if (!failure.empty()) {
    EXPECT_EQ(failure.rfind("Device I/O error", 0), 0u) << failure;
  }
  if (failure.empty() && std::find(before.begin(), before.end(), "out.tex") == before.end())
    before.push_back("out.tex");
  std::sort(before.begin(), before.end());
  EXPECT_EQ(scratch.files(), before) << failure;
}

// Each call of a run fails in turn: the run either ends with the failure and leaves the old
// content whole (or no file where there was none), or takes the failure in its stride and puts
// the whole new content in place; no other file is left behind in either case.
TEST(OutputPlacement, EachStepFailingInTurnLeavesTheOldContentOrTheNew) {
  const std::string bytes = new_content(70000);
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.what);
    size_t steps;
    {
      Scratch scratch;
      target.make(scratch);
      put(scratch.path("in.vxt"), "drawing");
      FailingFileOperations ops;
      if (target.rules) target.rules(ops);
      ASSERT_EQ(place(ops, scratch.path("out.tex"), bytes, scratch.path("in.vxt")), "");
      for (const std::string& name : target.names) ASSERT_EQ(content(scratch.path(name)), bytes);
      steps = ops.calls.size();
    }
    for (size_t step = 1; step <= steps; ++step) {
      Scratch scratch;
      target.make(scratch);
      put(scratch.path("in.vxt"), "drawing");
      std::vector<std::string> before = scratch.files();
      FailingFileOperations ops;
      if (target.rules) target.rules(ops);
      ops.fail_call(step, EIO);
      std::string failure = place(ops, scratch.path("out.tex"), bytes, scratch.path("in.vxt"));
      std::string failed = step <= ops.calls.size() ? ops.calls[step - 1] : "(no such call)";
      SCOPED_TRACE("failing " + failed);
      if (must_end_the_run(failed)) {
        EXPECT_NE(failure, "");
      }
      expect_old_or_new(scratch, target, bytes, failed, failure, before);
    }
  }
}

// The anonymous new file gets a name at the commit by a link through /proc, else by the file
// itself; where neither can be made, the run ends and the old content stays.
TEST(NewFileOutput, ANewFileThatCannotBeNamedEndsTheRun) {
  for (int links_failing : {1, 2}) {
    SCOPED_TRACE(links_failing);
    Scratch scratch;
    put(scratch.path("in.vxt"), "drawing");
    put(scratch.path("out.tex"), kOld);
    FailingFileOperations ops;
    for (int nth = 1; nth <= links_failing; ++nth) ops.fail("link", ".vxtconv-", nth, EIO);
    std::string failure = place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt"));
    bool linked = std::any_of(ops.calls.begin(), ops.calls.end(),
                              [](const std::string& call) { return call.rfind("link", 0) == 0; });
    if (!linked) GTEST_SKIP() << "the file system of the test makes no anonymous files";
    // A process that may read any file links the file itself.
    if (links_failing == 1 && ::geteuid() == 0) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(content(scratch.path("out.tex")), "new\r\n");
      continue;
    }
    if (links_failing == 1) continue;
    EXPECT_EQ(failure, "Device I/O error: cannot put the output in place (Input/output error)");
    EXPECT_EQ(content(scratch.path("out.tex")), kOld);
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{"in.vxt", "out.tex"}));
  }
}

// The input as it was opened is never written: a link to it put at the output's name during
// the run, or the input itself renamed there, is refused, and the input stays whole.
TEST(OutputPlacement, TheOpenedInputIsNeverTheOutput) {
  {
    // Named another way at set-up, the input is refused there, before it is read.
    Scratch scratch;
    put(scratch.path("in.vxt"), "drawing");
    ASSERT_EQ(::link(scratch.path("in.vxt").c_str(), scratch.path("out.tex").c_str()), 0);
    PosixFileOperations ops;
    PosixDirectoryTree directories;
    DiskFileSystem files(ops, directories);
    try {
      files.check_output_name(scratch.path("out.tex"), scratch.path("in.vxt"));
      ADD_FAILURE() << "the input was taken as the output";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.cause(), "this output is the input file " + scratch.path("in.vxt"));
    }
  }
  for (bool renamed : {false, true}) {
    SCOPED_TRACE(renamed ? "renamed" : "linked");
    Scratch scratch;
    put(scratch.path("in.vxt"), "drawing");
    PosixFileOperations ops;
    PosixDirectoryTree directories;
    DiskFileSystem files(ops, directories);
    std::unique_ptr<OutputPlan> plan = files.check_output_name(scratch.path("out.tex"), "in.vxt");
    OpenedInput input = files.open_input(scratch.path("in.vxt"));
    if (renamed)
      ASSERT_EQ(::rename(scratch.path("in.vxt").c_str(), scratch.path("out.tex").c_str()), 0);
    else
      ASSERT_EQ(::symlink("in.vxt", scratch.path("out.tex").c_str()), 0);
    try {
      files.create_output(std::move(plan), input.identity);
      ADD_FAILURE() << "the input was opened as the output";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.cause(), "this output is the input file in.vxt");
    }
    EXPECT_EQ(content(scratch.path("out.tex")), "drawing");
  }
}

// The target of a scratch directory as it was before and after "new\r\n" was put over it
// with the real operations.
std::pair<struct stat, struct stat> placed_over_target(const Scratch& scratch) {
  struct stat before {};
  struct stat after {};
  EXPECT_EQ(::stat(scratch.path("out.tex").c_str(), &before), 0);
  PosixFileOperations ops;
  EXPECT_EQ(place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt")), "");
  EXPECT_EQ(::stat(scratch.path("out.tex").c_str(), &after), 0);
  return {before, after};
}

// A file of one name is replaced by a new file that keeps its mode; a file of two names is
// written through, so that both names show the new content.
TEST(OutputPlacement, AFileOfOneNameIsReplacedAndOneOfTwoWrittenThrough) {
  for (const Target& target : {kTargets[1], kTargets[2]}) {
    SCOPED_TRACE(target.what);
    Scratch scratch;
    put(scratch.path("in.vxt"), "drawing");
    target.make(scratch);
    ASSERT_EQ(::chmod(scratch.path("out.tex").c_str(), 0640), 0);
    auto [before, after] = placed_over_target(scratch);
    EXPECT_EQ(after.st_ino != before.st_ino, target.names.size() == 1);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    for (const std::string& name : target.names) EXPECT_EQ(content(scratch.path(name)), "new\r\n");
  }
}

// A new file takes an earlier output's place only once its bytes are on the disk, and the
// rename is made lasting after it: a crash then finds the old content or the new one, never
// an empty file. A flush that fails ends the run with the old content in place.
TEST(NewFileOutput, TheNewFileIsFlushedBeforeTheRenameAndTheDirectoryAfter) {
  Scratch scratch;
  put(scratch.path("in.vxt"), "drawing");
  put(scratch.path("out.tex"), kOld);
  FailingFileOperations ops;
  ASSERT_EQ(place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt")), "");
  std::vector<std::string>& calls = ops.calls;
  auto rename = std::find_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("rename ", 0) == 0; });
  ASSERT_NE(rename, calls.end());
  // The file renamed is the one the writes went to, under whatever name it was opened.
  auto write = std::find_if(calls.begin(), rename,
                            [](const std::string& call) { return call.rfind("write ", 0) == 0; });
  ASSERT_NE(write, rename);
  std::string new_file = write->substr(6);
  std::vector<std::string> syncs_before;
  for (auto call = write; call != rename; ++call)
    if (call->rfind("sync ", 0) == 0) syncs_before.push_back(*call);
  EXPECT_EQ(syncs_before, std::vector<std::string>{"sync " + new_file});
  EXPECT_NE(std::find(rename, calls.end(), "sync ."), calls.end());

  FailingFileOperations failing;
  failing.fail("sync", new_file.substr(0, new_file.find(' ')), 1, EIO);
  EXPECT_EQ(place(failing, scratch.path("out.tex"), "newer\r\n", scratch.path("in.vxt")),
            "Device I/O error: cannot write the output (Input/output error)");
  EXPECT_EQ(content(scratch.path("out.tex")), "new\r\n");
  EXPECT_EQ(scratch.files(), (std::vector<std::string>{"in.vxt", "out.tex"}));
}

// A replacement keeps the old file's owner and group, and its extended attributes, where the
// run may set them (the owner: as root; the attributes: where the file system has them).
TEST(OutputPlacement, AReplacementKeepsTheOwnerAndTheAttributes) {
  Scratch scratch;
  put(scratch.path("in.vxt"), "drawing");
  put(scratch.path("out.tex"), kOld);
  ASSERT_EQ(::chmod(scratch.path("out.tex").c_str(), 0640), 0);
  bool owner = ::geteuid() == 0 && ::chown(scratch.path("out.tex").c_str(), 65534, 65534) == 0;
  bool attributes = ::setxattr(scratch.path("out.tex").c_str(), "user.vxtconv", "kept", 4, 0) == 0;
  if (!owner && !attributes) GTEST_SKIP() << "neither an owner nor an attribute can be set";
  auto [before, after] = placed_over_target(scratch);
  EXPECT_NE(after.st_ino, before.st_ino) << "written through instead of replaced";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  if (owner) {
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
  }
  if (attributes) {
    char value[16] = {};
    EXPECT_EQ(::getxattr(scratch.path("out.tex").c_str(), "user.vxtconv", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
}

// Where the directory takes anonymous files, the new file has no name until the commit: not
// even a kill during the run leaves one behind.
TEST(NewFileOutput, TheNewFileHasNoNameBeforeTheCommit) {
  Scratch scratch;
  int probe = ::open(scratch.path("").c_str(), O_TMPFILE | O_RDWR, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system of the test makes no anonymous files";
  ::close(probe);
  put(scratch.path("in.vxt"), "drawing");
  FailingFileOperations ops;
  std::vector<std::string> seen;
  ops.before = [&](const std::string& call) {
    if (call.rfind("write ", 0) == 0) seen = scratch.files();
  };
  EXPECT_EQ(place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt")), "");
  EXPECT_EQ(seen, std::vector<std::string>{"in.vxt"});
  EXPECT_EQ(content(scratch.path("out.tex")), "new\r\n");
}

// An input file reads its bytes again from the start; standard input from a pipe cannot.
TEST(DiskFileSystem, AnInputFileReadsAgainFromItsStart) {
  Scratch scratch;
  put(scratch.path("fig.vxt"), "first line\r\n");
  PosixFileOperations ops;
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  OpenedInput input = files.open_input(scratch.path("fig.vxt"));
  char bytes[32];
  ASSERT_EQ(input.source->read(bytes, 5), 5u);
  ASSERT_TRUE(input.source->rewind());
  EXPECT_EQ(std::string(bytes, input.source->read(bytes, sizeof bytes)), "first line\r\n");
  ASSERT_EQ(::mkfifo(scratch.path("pipe").c_str(), 0600), 0);
  int writer = ::open(scratch.path("pipe").c_str(), O_RDWR);
  OpenedInput piped = files.open_input(scratch.path("pipe"));
  EXPECT_FALSE(piped.source->rewind());
  ::close(writer);
}

// What is put at an input's name after its walk is held to the same rules: a link is not
// followed, and in a sticky directory everybody may write a file of other names is not read.
TEST(DiskFileSystem, AnInputNameChangedAfterItsWalkIsHeldToTheRules) {
  Scratch scratch;
  const std::string fig = scratch.path("fig.vxt");
  const std::string secret = scratch.path("secret.vxt");
  put(secret, "secret");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  FailingFileOperations ops;
  std::function<void()> swap;
  ops.before = [&](const std::string& call) {
    if (call == "open fig.vxt" && swap) std::exchange(swap, nullptr)();
  };
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  auto cause_of_opening = [&]() -> std::string {
    try {
      files.open_input(fig);
      return "";
    } catch (const Failure& f) {
      return f.cause();
    }
  };
  put(fig, "drawing");
  swap = [&] { ASSERT_EQ(::unlink(fig.c_str()) | ::symlink("secret.vxt", fig.c_str()), 0); };
  EXPECT_EQ(cause_of_opening(), "cannot open the input (Too many levels of symbolic links)");
  ASSERT_EQ(::unlink(fig.c_str()), 0);
  put(fig, "drawing");
  ASSERT_EQ(::chmod(scratch.path("").c_str(), 01777), 0);
  EXPECT_EQ(cause_of_opening(), "");
  swap = [&] { ASSERT_EQ(::unlink(fig.c_str()) | ::link(secret.c_str(), fig.c_str()), 0); };
  EXPECT_EQ(cause_of_opening(),
            "cannot open the input: in a sticky directory a file with other names is read only "
            "when everybody may read and write it: another user may have linked it there "
            "(Permission denied)");
}

// In a sticky directory everybody may write, a second name for another file put at the
// output's name during the run is refused as one found at set-up: that file is left as it is.
TEST(OutputPlacement, AFileOfOtherNamesPutAtTheNameInAStickyDirectoryIsNotWritten) {
  Scratch scratch;
  const std::string victim = scratch.path("victim");
  put(victim, kOld);
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(scratch.path("").c_str(), 01777), 0);
  PosixFileOperations ops;
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  std::unique_ptr<OutputPlan> plan = files.check_output_name(scratch.path("out.tex"), "in.vxt");
  ASSERT_EQ(::link(victim.c_str(), scratch.path("out.tex").c_str()), 0);
  std::string cause;
  try {
    files.create_output(std::move(plan), {})->commit();
  } catch (const Failure& f) {
    cause = f.cause();
  }
  EXPECT_EQ(cause,
            "cannot write the output: in a sticky directory a file with other names is written "
            "only when everybody may read and write it: another user may have linked it there "
            "(Permission denied)");
  EXPECT_EQ(content(victim), kOld);
}

// A link put at the output's name just before the replacement reads the old file's attributes
// is not followed: the file it leads to stays as it is.
TEST(OutputPlacement, ALinkSwappedInBeforeTheReplacementIsNotFollowed) {
  Scratch scratch;
  put(scratch.path("in.vxt"), "drawing");
  put(scratch.path("out.tex"), kOld);
  put(scratch.path("other.tex"), "another file");
  FailingFileOperations ops;
  bool swapped = false;
  ops.before = [&](const std::string& call) {
    if (swapped || call != "open out.tex") return;
    swapped = true;
    ::unlink(scratch.path("out.tex").c_str());
    ::symlink("other.tex", scratch.path("out.tex").c_str());
  };
  std::string failure = place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt"));
  ASSERT_TRUE(swapped);
  EXPECT_EQ(failure,
            "Path/File access error: another file took the output's name during the run; it was "
            "left as it is");
  EXPECT_EQ(content(scratch.path("other.tex")), "another file");
  struct stat link;
  ASSERT_EQ(::lstat(scratch.path("out.tex").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// Where the folder has no default ACL, a new output gets the mode of a shell redirection: 0666
// less the umask.
TEST(NewFileOutput, ANewOutputGetsTheModeOfARedirection) {
  Scratch scratch;
  char acl[256];
  if (::getxattr(scratch.path("").c_str(), "system.posix_acl_default", acl, sizeof acl) > 0)
    GTEST_SKIP() << "the folder of the test has a default ACL";
  put(scratch.path("in.vxt"), "drawing");
  PosixFileOperations ops;
  for (mode_t mask : {022, 027, 077}) {
    std::string out = scratch.path("out" + std::to_string(mask) + ".tex");
    mode_t old_mask = ::umask(mask);
    std::string failure = place(ops, out, "new\r\n", scratch.path("in.vxt"));
    ::umask(old_mask);
    EXPECT_EQ(failure, "");
    struct stat made {};
    ASSERT_EQ(::stat(out.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0666u & ~mask) << "umask " << mask;
  }
}

// A default ACL that grants nothing gives a new output no permission at all, as it gives a
// file made by a redirection; the umask does not stand in for it.
TEST(NewFileOutput, ADefaultAclThatGrantsNothingGivesModeZero) {
  // user::---, group::---, other::---: a version word, then each entry's tag, permissions and
  // id, little-endian.
  const std::string value(
      "\x02\0\0\0"
      "\x01\0\0\0\xff\xff\xff\xff"
      "\x04\0\0\0\xff\xff\xff\xff"
      "\x20\0\0\0\xff\xff\xff\xff",
      28);
  Scratch scratch;
  if (::setxattr(scratch.path("").c_str(), "system.posix_acl_default", value.data(), value.size(),
                 0) != 0)
    GTEST_SKIP() << "the file system of the test takes no default ACL";
  put(scratch.path("in.vxt"), "drawing");
  PosixFileOperations ops;
  mode_t old_mask = ::umask(022);
  std::string failure = place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt"));
  ::umask(old_mask);
  EXPECT_EQ(failure, "");
  struct stat made {};
  ASSERT_EQ(::stat(scratch.path("out.tex").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0u);
}

// A new output gets the mode and ACL that a shell redirection gives a file made there: under
// a default ACL, whatever the umask.
TEST(NewFileOutput, ANewOutputGetsWhatTheFoldersDefaultAclGives) {
  struct Entry {
    uint16_t tag, permissions;
    uint32_t id;
  };
  // user::rw-, user:<nobody>:rw-, group::r--, mask::rw-, other::rwx
  const Entry entries[] = {{1, 6, 0xffffffff},
                           {2, 6, 65534},
                           {4, 4, 0xffffffff},
                           {0x10, 6, 0xffffffff},
                           {0x20, 7, 0xffffffff}};
  // A version word, then each entry's tag, permissions and id, little-endian.
  std::string value("\x02\0\0\0", 4);
  auto add = [&value](uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) value += static_cast<char>((number >> (8 * i)) & 0xff);
  };
  for (const Entry& e : entries) {
    add(e.tag, 2);
    add(e.permissions, 2);
    add(e.id, 4);
  }
  Scratch scratch;
  std::string dir = scratch.path("");
  if (::setxattr(dir.c_str(), "system.posix_acl_default", value.data(), value.size(), 0) != 0)
    GTEST_SKIP() << "the file system of the test takes no default ACL";
  put(scratch.path("in.vxt"), "drawing");
  mode_t old_mask = ::umask(022);
  int made = ::open(scratch.path("redirected").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
  PosixFileOperations ops;
  std::string failure = place(ops, scratch.path("out.tex"), "new\r\n", scratch.path("in.vxt"));
  ::umask(old_mask);
  ASSERT_GE(made, 0);
  ::close(made);
  EXPECT_EQ(failure, "");
  struct stat redirected, output;
  ASSERT_EQ(::stat(scratch.path("redirected").c_str(), &redirected), 0);
  ASSERT_EQ(::stat(scratch.path("out.tex").c_str(), &output), 0);
  EXPECT_EQ(output.st_mode & 07777, redirected.st_mode & 07777);
  // The ACL, not the umask, cuts the 0666 asked for.
  EXPECT_EQ(output.st_mode & 07777, 0666u);
  char a[256], b[256];
  ssize_t as = ::getxattr(scratch.path("out.tex").c_str(), "system.posix_acl_access", a, sizeof a);
  ssize_t bs =
      ::getxattr(scratch.path("redirected").c_str(), "system.posix_acl_access", b, sizeof b);
  ASSERT_GT(bs, 0);
  EXPECT_EQ(std::string(a, as > 0 ? static_cast<size_t>(as) : 0),
            std::string(b, static_cast<size_t>(bs)));
}

// The start of a regular file is read without waiting; a FIFO or a file that is not there
// has none.
TEST(DiskFileSystem, ReadsTheStartOfARegularFileOnly) {
  Scratch scratch;
  put(scratch.path("fig.vxt"), "head line\r\nmore");
  ASSERT_EQ(::mkfifo(scratch.path("pipe").c_str(), 0600), 0);
  PosixFileOperations ops;
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  EXPECT_EQ(files.regular_file_start(scratch.path("fig.vxt"), 9), "head line");
  EXPECT_EQ(files.regular_file_start(scratch.path("pipe"), 9), "");
  EXPECT_EQ(files.regular_file_start(scratch.path("none"), 9), "");
  EXPECT_TRUE(files.is_directory(scratch.temp()));
  EXPECT_FALSE(files.is_directory(scratch.path("fig.vxt")));
  FailingFileOperations failing;
  failing.fail("read_at", "fig.vxt", 1, EIO);
  DiskFileSystem failing_files(failing, directories);
  EXPECT_EQ(failing_files.regular_file_start(scratch.path("fig.vxt"), 9), "") << "a failed read";
}

// The real directory tree: a link is read and not followed, a directory opened, a file looked
// at as it is.
TEST(PosixDirectoryTree, LooksAtLinksAndDirectoriesAsTheyAre) {
  Scratch scratch;
  put(scratch.path("file"), "x");
  ASSERT_EQ(::symlink("tmp/elsewhere", scratch.path("link").c_str()), 0);
  ASSERT_EQ(::symlink("tmp", scratch.path("to_tmp").c_str()), 0);
  PosixDirectoryTree tree;
  int start = tree.open_start(scratch.path("")[0] == '/');
  ASSERT_GE(start, 0);
  DirHandle root(tree, start);
  std::string dir = scratch.path("").substr(1);
  dir.pop_back();
  int opened = tree.open_directory(root.get(), dir);
  ASSERT_GE(opened, 0);
  DirHandle here(tree, opened);
  std::string text;
  EXPECT_EQ(tree.read_link(here.get(), "link", text), 0);
  EXPECT_EQ(text, "tmp/elsewhere");
  EXPECT_EQ(tree.read_link(here.get(), "file", text), EINVAL);
  FileFacts facts;
  EXPECT_EQ(tree.look(here.get(), "link", facts), 0);
  EXPECT_TRUE(S_ISLNK(facts.mode));
  EXPECT_EQ(tree.look(here.get(), "none", facts), ENOENT);
  EXPECT_EQ(tree.open_directory(here.get(), "to_tmp"), -ENOTDIR) << "a link to a directory";
  EXPECT_EQ(tree.open_directory(here.get(), "file"), -ENOTDIR);
  EXPECT_EQ(tree.open_directory(here.get(), "none"), -ENOENT);
  EXPECT_EQ(tree.look_at(here.get(), facts), 0);
  EXPECT_TRUE(S_ISDIR(facts.mode));
}

// The file-size limit as the system tells it, and none where there is none.
TEST(PosixFileOperations, TellsTheFileSizeLimit) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  PosixFileOperations ops;
  if (saved.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(ops.file_size_limit(), UINT64_MAX);
  }
  rlimit lower = saved;
  lower.rlim_cur = saved.rlim_max == RLIM_INFINITY ? 1 << 30 : saved.rlim_max / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
  EXPECT_EQ(ops.file_size_limit(), static_cast<uint64_t>(lower.rlim_cur));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
}

// A scratch directory with the input and a target of two names, which is written through.
struct WriteThrough {
  WriteThrough() {
    put(scratch.path("in.vxt"), "drawing");
    kTargets[2].make(scratch);
  }
  std::string run(FileOperations& ops, const std::string& bytes) {
    return place(ops, scratch.path("out.tex"), bytes, scratch.path("in.vxt"));
  }
  std::string target() const { return content(scratch.path("out.tex")); }
  Scratch scratch;
};

// The writes, links, flushes and removals among `calls`, a run of writes to one file noted once.
std::vector<std::string> writes_flushes_and_removals(const std::vector<std::string>& calls) {
  std::vector<std::string> order;
  for (const std::string& call : calls)
    if ((call.rfind("sync ", 0) == 0 || call.rfind("unlink ", 0) == 0 ||
         call.rfind("write_at ", 0) == 0 || call.rfind("link ", 0) == 0) &&
        (order.empty() || order.back() != call))
      order.push_back(call);
  return order;
}

// The open of the target at the commit tells a file that took its name (a link, a FIFO
// without a reader, none at all) from one that may not be written.
TEST(WriteThroughOutput, TheTargetsOpenTellsASwappedFileFromARefusal) {
  struct Case {
    int error;
    const char* expected;
  };
  const Case cases[] = {
      {ELOOP, "Path/File access error: another file took the output's name during the run"},
      {ENXIO, "Path/File access error: another file took the output's name during the run"},
      {ENOENT, "Path/File access error: another file took the output's name during the run"},
      {EACCES, "Permission denied: cannot write the output (Permission denied)"},
      {EIO, "Device I/O error: cannot write the output (Input/output error)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    WriteThrough run;
    FailingFileOperations ops;
    ops.fail("open", "out.tex", 1, c.error);
    std::string failure = run.run(ops, "new\r\n");
    EXPECT_EQ(failure.substr(0, std::string(c.expected).size()), c.expected) << failure;
    EXPECT_EQ(run.target(), kOld);
  }
}

// The copies into the backup and into the target go on after a short read, and a read that
// finds the end before the size it was told is a failure, never a shorter file.
TEST(WriteThroughOutput, ShortReadsCopyAllAndAnEarlyEndFails) {
  const std::string bytes = new_content(200000);
  {
    WriteThrough run;
    FailingFileOperations ops;
    ops.most_read = 4093;
    ops.most_written = 4091;
    EXPECT_EQ(run.run(ops, bytes), "");
    EXPECT_TRUE(run.target() == bytes) << run.target().size() << " bytes";
  }
  {
    // A byte at a time, every read and every write.
    WriteThrough run;
    FailingFileOperations ops;
    ops.most_read = 1;
    ops.most_written = 1;
    EXPECT_EQ(run.run(ops, "new\r\n"), "");
    EXPECT_EQ(run.target(), "new\r\n");
  }
  struct Case {
    const char* name;
    int nth;
    const char* expected;
  };
  const Case ends[] = {
      // The held copy of the new content ends in its second block.
      {"anonymous in", 2, "Device I/O error: cannot write the output (Input/output error)"},
      // The target ends before its size while it is backed up.
      {"out.tex", 1, "Device I/O error: cannot keep a backup of the output before writing"},
  };
  for (const Case& end : ends) {
    SCOPED_TRACE(end.expected);
    WriteThrough run;
    FailingFileOperations ops;
    ops.fail("read_at", end.name, end.nth, 0);
    std::string failure = run.run(ops, bytes);
    EXPECT_EQ(failure.substr(0, std::string(end.expected).size()), end.expected) << failure;
    EXPECT_EQ(run.target(), kOld);
    EXPECT_EQ(run.scratch.files(), (std::vector<std::string>{"in.vxt", "other.tex", "out.tex"}));
  }
}

// A copy of exactly the file-size limit is written; one byte more fails before the target is
// touched, as "Disk full".
TEST(WriteThroughOutput, ACopyUpToTheFileSizeLimitIsWritten) {
  const std::string bytes = new_content(5000);
  {
    WriteThrough run;
    FailingFileOperations ops;
    ops.size_limit = bytes.size();
    EXPECT_EQ(run.run(ops, bytes), "");
    EXPECT_TRUE(run.target() == bytes);
  }
  WriteThrough run;
  FailingFileOperations ops;
  ops.size_limit = bytes.size() - 1;
  EXPECT_EQ(run.run(ops, bytes), "Disk full: cannot write the output (File too large)");
  EXPECT_EQ(run.target(), kOld);
  // A file system that can tell at once that the room is not there: no backup is even made.
  WriteThrough full;
  FailingFileOperations no_room;
  no_room.fail("allocate", "out.tex", 1, ENOSPC);
  EXPECT_EQ(full.run(no_room, bytes),
            "Disk full: cannot write the output (No space left on device)");
  EXPECT_EQ(full.target(), kOld);
  EXPECT_EQ(std::count_if(
                no_room.calls.begin(), no_room.calls.end(),
                [](const std::string& call) { return call.find("backup") != std::string::npos; }),
            0);
}

// When the new content fails and the old one cannot be put back either, the failure says
// where the old content is kept, and the backup holds it whole.
TEST(WriteThroughOutput, ABackupThatCannotBePutBackStaysAndIsNamed) {
  WriteThrough run;
  FailingFileOperations ops;
  // The writes of a few bytes each into the target: the new content, the old one back.
  ops.fail("write_at", "out.tex", 1, ENOSPC);
  ops.fail("write_at", "out.tex", 2, EIO);
  std::string failure = run.run(ops, "new\r\n");
  std::string backup = run.scratch.path("out.tex.vxtconv-backup");
  EXPECT_EQ(failure, "Disk full: cannot write the output; its old content is kept in " + backup +
                         " (No space left on device)");
  EXPECT_EQ(content(backup), kOld);
}

// The backup's name is flushed before the target changes and its removal after: a crash
// finds the backup where the target may be mixed, and none where it is whole. A backup that
// cannot be removed is named, with a failure, rather than left to refuse every later run; one
// whose directory cannot be flushed ends the run before the target is touched.
TEST(WriteThroughOutput, TheBackupIsFlushedBothWaysAndOneThatStaysIsTold) {
  {
    WriteThrough run;
    FailingFileOperations ops;
    ASSERT_EQ(run.run(ops, "new\r\n"), "");
    std::vector<std::string> order = writes_flushes_and_removals(ops.calls);
    std::vector<std::string> expected{"write_at anonymous in .",
                                      "sync anonymous in .",
                                      "link out.tex.vxtconv-backup",
                                      "sync .",
                                      "write_at out.tex",
                                      "sync out.tex",
                                      "unlink out.tex.vxtconv-backup",
                                      "sync ."};
    EXPECT_EQ(order, expected);
  }
  {
    WriteThrough run;
    FailingFileOperations ops;
    ops.fail("unlink", ".vxtconv-backup", 1, EPERM);
    std::string backup = run.scratch.path("out.tex.vxtconv-backup");
    EXPECT_EQ(run.run(ops, "new\r\n"),
              "Permission denied: the output is written, but its backup " + backup +
                  " cannot be removed; remove it (Operation not permitted)");
    EXPECT_EQ(run.target(), "new\r\n");
    EXPECT_EQ(content(backup), kOld);
  }
  size_t flush_open = 0;
  {
    WriteThrough run;
    FailingFileOperations ops;
    ASSERT_EQ(run.run(ops, "new\r\n"), "");
    auto synced = std::find_if(ops.calls.begin(), ops.calls.end(), [](const std::string& call) {
      return call == "sync anonymous in .";
    });
    auto opened = std::find(synced, ops.calls.end(), "open .");
    ASSERT_NE(opened, ops.calls.end());
    flush_open = static_cast<size_t>(opened - ops.calls.begin()) + 1;
  }
  WriteThrough run;
  FailingFileOperations ops;
  ops.fail_call(flush_open, EMFILE);
  EXPECT_EQ(run.run(ops, "new\r\n"),
            "Too many files: cannot keep a backup of the output before writing into it (Too many "
            "open files)");
  EXPECT_EQ(run.target(), kOld);
  EXPECT_EQ(run.scratch.files(), (std::vector<std::string>{"in.vxt", "other.tex", "out.tex"}));
}

// The backup holds the old content where others may see it only as the run may: it is the
// run's own, readable and writable by it alone, while it is there.
TEST(WriteThroughOutput, TheBackupIsPrivate) {
  WriteThrough run;
  FailingFileOperations ops;
  std::vector<unsigned> modes;
  ops.before = [&](const std::string& call) {
    if (call != "write_at out.tex") return;
    struct stat info;
    if (::stat(run.scratch.path("out.tex.vxtconv-backup").c_str(), &info) == 0)
      modes.push_back(info.st_mode & 07777);
  };
  EXPECT_EQ(run.run(ops, "new\r\n"), "");
  EXPECT_EQ(modes, std::vector<unsigned>{0600});
}

// A backup left by an earlier run may hold the only whole copy of the old content: it is
// neither written over nor removed, and the target stays as it is.
TEST(WriteThroughOutput, ABackupOfAnEarlierRunIsLeftAlone) {
  WriteThrough run;
  put(run.scratch.path("out.tex.vxtconv-backup"), "older");
  FailingFileOperations ops;
  std::string failure = run.run(ops, "new\r\n");
  EXPECT_EQ(failure.rfind("Path/File access error: a backup of an earlier run is in the way", 0),
            0u)
      << failure;
  EXPECT_EQ(run.target(), kOld);
  EXPECT_EQ(content(run.scratch.path("out.tex.vxtconv-backup")), "older");
}

// The backup is beside the target where its directory takes a file, by the target's name or,
// where that is too long, by its inode; else in the backup folder, by the file's device and
// inode, so that a run into the file by any of its names finds it. Wherever it is, it is
// written without a name and named only when it is whole (where the file system has no
// anonymous files, at its name), holds the old content, flushed with its folder, before the
// first byte of the target changes, and is gone after, its folder flushed again.
TEST(WriteThroughOutput, TheBackupIsKeptWhereTheNextRunLooks) {
  struct Case {
    const char* what;
    bool long_name;
    bool directory_refuses;
    bool anonymous;
  };
  const Case cases[] = {
      {"beside, by the target's name", false, false, true},
      {"beside, by the inode", true, false, true},
      {"in the backup folder", false, true, true},
      {"in the backup folder, for a long name", true, true, true},
      {"beside, with no anonymous files", false, false, false},
      {"in the backup folder, with no anonymous files", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    std::string leaf = c.long_name ? std::string(NAME_MAX - 14, 'n') : "out.tex";
    put(scratch.path("in.vxt"), "drawing");
    put(scratch.path(leaf), kOld);
    ASSERT_EQ(::link(scratch.path(leaf).c_str(), scratch.path("other.tex").c_str()), 0);
    struct stat file;
    ASSERT_EQ(::stat(scratch.path(leaf).c_str(), &file), 0);
    std::string beside =
        c.long_name ? std::to_string(file.st_ino) + ".vxtconv-backup" : leaf + ".vxtconv-backup";
    std::string name = beside;
    std::string where = scratch.path(beside);
    FailingFileOperations ops;
    if (c.directory_refuses) {
      ops.fail("open", c.anonymous ? "anonymous in ." : beside.c_str(), 1, EACCES);
      name = std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino) + ".vxtconv-backup";
      where = scratch.backups() + "/" + name;
    }
    for (int nth = 1; !c.anonymous && nth <= (c.directory_refuses ? 2 : 1); ++nth)
      ops.fail("open", "anonymous in .", nth, EOPNOTSUPP);
    std::string kept_before_the_first_byte = "(not looked at)";
    unsigned mode = 0;
    ops.before = [&](const std::string& call) {
      if (call != "write_at " + leaf || kept_before_the_first_byte != "(not looked at)") return;
      kept_before_the_first_byte = content(where);
      struct stat info;
      if (::stat(where.c_str(), &info) == 0) mode = info.st_mode & 07777;
    };
    ASSERT_EQ(place(ops, scratch.path(leaf), "new\r\n", scratch.path("in.vxt")), "");
    EXPECT_EQ(kept_before_the_first_byte, kOld);
    EXPECT_EQ(mode, 0600u);
    std::vector<std::string> order = writes_flushes_and_removals(ops.calls);
    std::vector<std::string> expected{
        "write_at anonymous in .", "sync anonymous in .", "link " + name,   "sync .",
        "write_at " + leaf,        "sync " + leaf,        "unlink " + name, "sync ."};
    if (!c.anonymous) {
      expected.erase(expected.begin(), expected.begin() + 3);
      expected.insert(expected.begin(), {"write_at " + name, "sync " + name});
    }
    // The backup folder made in its base lasts before a backup is kept in it.
    if (c.directory_refuses) expected.insert(expected.begin(), "sync " + scratch.state());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(content(scratch.path("other.tex")), "new\r\n");
    std::vector<std::string> left{"in.vxt", leaf, "other.tex"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(scratch.files(), left);
    if (c.directory_refuses) {
      EXPECT_EQ(fs::status(scratch.backups()).permissions(), fs::perms::owner_all);
    }
  }
}

// A backup left in the backup folder stops every run into its file, by any of its names, as
// one beside the target does; only the runner's or the target owner's file is taken for one.
TEST(WriteThroughOutput, ABackupLeftInTheBackupFolderStopsEveryRunIntoTheFile) {
  struct Case {
    const char* what;
    bool link;
    uid_t owner;  // 0: the runner's
    const char* output;
    const char* cause;
  };
  constexpr char kEarlier[] = "a backup of an earlier run is in the way: ";
  constexpr char kPlanted[] = "a file planted at the backup's name is in the way: ";
  const Case cases[] = {
      {"the runner's", false, 0, "out.tex", kEarlier},
      {"the runner's, by the other name", false, 0, "other.tex", kEarlier},
      {"a link of the runner's", true, 0, "out.tex", kPlanted},
      // Only root can give the file away: without, the test skips from here.
      {"another user's", false, 54321, "out.tex", kPlanted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteThrough run;
    struct stat file;
    ASSERT_EQ(::stat(run.scratch.path("out.tex").c_str(), &file), 0);
    fs::create_directory(run.scratch.backups());
    fs::permissions(run.scratch.backups(), fs::perms::owner_all);
    std::string backup = run.scratch.backups() + "/" + std::to_string(file.st_dev) + "-" +
                         std::to_string(file.st_ino) + ".vxtconv-backup";
    if (c.link)
      ASSERT_EQ(::symlink("../../other.tex", backup.c_str()), 0);
    else
      put(backup, "older");
    if (c.owner != 0 && ::lchown(backup.c_str(), c.owner, c.owner) != 0)
      GTEST_SKIP() << "only root gives a file away";
    FailingFileOperations ops;
    std::string failure =
        place(ops, run.scratch.path(c.output), "new\r\n", run.scratch.path("in.vxt"));
    std::string expected =
        std::string("Path/File access error: ") + c.cause + backup +
        (c.cause == kEarlier ? " may hold the output's old content; put it back or remove it"
                             : " is another user's or no regular file, so no backup of this "
                               "output; the output is left as it is");
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(run.target(), kOld);
    if (!c.link) {
      EXPECT_EQ(content(backup), "older");
    }
  }
}

// The backup folder holds its files in memory.
class BackupFolderInMemory : public FailingFileOperations {
 public:
  int stat_file_system(int fd, struct statfs& info) override {
    int result = FailingFileOperations::stat_file_system(fd, info);
    info.f_type = 0x01021994;
    return result;
  }
};

// Where the target's directory takes no backup and there is no backup folder where it lasts
// and is the runner's alone, nothing is written: the run says which place and why, and leaves
// the target, its room and the folder as they were.
TEST(WriteThroughOutput, NoLastingPlaceForTheBackupLeavesTheTargetAlone) {
  const std::string bytes = new_content(1 << 20);
  constexpr char kHead[] =
      "Permission denied: cannot keep a backup of the output before writing into it: its "
      "directory takes none, and ";
  constexpr char kTail[] = "; the output is left as it is (Permission denied)";
  enum Folder { no_base, in_memory, open_to_others, a_link };
  for (Folder folder : {no_base, in_memory, open_to_others, a_link}) {
    SCOPED_TRACE(folder);
    WriteThrough run;
    std::string backups = run.scratch.backups();
    std::optional<ScopedEnv> no_state, no_home;
    if (folder == no_base) {
      no_state.emplace("XDG_STATE_HOME", nullptr);
      no_home.emplace("HOME", "relative/home");
    }
    if (folder == open_to_others) {
      fs::create_directory(backups);
      fs::permissions(backups, fs::perms::owner_all | fs::perms::group_all);
    }
    if (folder == a_link) {
      ASSERT_EQ(::symlink(run.scratch.temp().c_str(), backups.c_str()), 0);
    }
    std::vector<std::string> before = run.scratch.files();
    struct stat old;
    ASSERT_EQ(::stat(run.scratch.path("out.tex").c_str(), &old), 0);
    BackupFolderInMemory in_memory_ops;
    FailingFileOperations plain_ops;
    FailingFileOperations& ops = folder == in_memory ? in_memory_ops : plain_ops;
    refuse_the_backup_beside(ops);
    std::string failure = run.run(ops, bytes);
    switch (folder) {
      case no_base:
        EXPECT_EQ(failure, std::string(kHead) +
                               "neither XDG_STATE_HOME nor HOME names a folder to keep it in" +
                               kTail);
        break;
      case in_memory:
        EXPECT_EQ(failure, kHead + ("the backup folder " + backups) +
                               " lies on a file system in memory, which keeps nothing past a "
                               "restart" +
                               kTail);
        break;
      case open_to_others:
        EXPECT_EQ(failure, kHead + ("the backup folder " + backups) +
                               " is another user's or others may write it" + kTail);
        break;
      case a_link:
        EXPECT_EQ(failure, kHead + ("the backup folder " + backups) +
                               " is no folder (a symbolic link there is not followed)" + kTail);
        break;
    }
    EXPECT_EQ(run.target(), kOld);
    EXPECT_EQ(content(run.scratch.path("other.tex")), kOld);
    EXPECT_EQ(run.scratch.files(), before);
    struct stat after;
    ASSERT_EQ(::stat(run.scratch.path("out.tex").c_str(), &after), 0);
    EXPECT_EQ(after.st_blocks, old.st_blocks);
  }
}

// A write-through that ends before its first byte (a backup in the way, no room for the copy)
// gives back the room it took past the target's end.
TEST(WriteThroughOutput, ARunEndedBeforeTheCopyGivesBackItsRoom) {
  const std::string bytes = new_content(4 << 20);
  for (bool no_room : {false, true}) {
    SCOPED_TRACE(no_room ? "no room" : "a backup in the way");
    WriteThrough run;
    std::string target = run.scratch.path("out.tex");
    struct stat before;
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    FailingFileOperations ops;
    if (no_room)
      ops.fail("open", "anonymous in .", 1, ENOSPC);
    else
      put(run.scratch.path("out.tex.vxtconv-backup"), "older");
    EXPECT_NE(run.run(ops, bytes), "");
    EXPECT_EQ(run.target(), kOld);
    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_blocks, before.st_blocks);
  }
}

// A run that must wait for another process's lock on the output says so before it waits, and
// one that gets the lock at once says nothing.
TEST(WriteThroughOutput, AWaitForAnotherProcesssLockIsToldFirst) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "free");
    WriteThrough run;
    int other = ::open(run.scratch.path("out.tex").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (held) {
      ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    }
    FailingFileOperations ops;
    std::string told_before_the_wait;
    ops.before = [&](const std::string& call) {
      if (call != "lock out.tex") return;
      told_before_the_wait = ::testing::internal::GetCapturedStderr();
      ::close(other);  // the other process lets go
      other = -1;
    };
    ::testing::internal::CaptureStderr();
    std::string failure = run.run(ops, "new\r\n");
    if (held) {
      EXPECT_EQ(told_before_the_wait,
                "vxtconv: " + run.scratch.path("out.tex") +
                    ": another process holds a lock on this file; waiting until it lets go "
                    "(Ctrl-C ends the wait)\n");
    } else {
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      ::close(other);
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(run.target(), "new\r\n");
  }
}

// A file at the backup's name is taken for a backup of an earlier run only when it is the
// target owner's or the runner's; another user's is named as such, and nothing advises
// copying it into the target.
TEST(WriteThroughOutput, AFileOfAnotherUserAtTheBackupsNameIsNoBackup) {
  struct Case {
    const char* what;
    bool link;
    uid_t owner;         // the file's; 0: the runner's
    uid_t target_owner;  // 0: the runner's
    const char* cause;
  };
  constexpr char kEarlier[] = "a backup of an earlier run is in the way";
  constexpr char kPlanted[] = "a file planted at the backup's name is in the way";
  const Case cases[] = {
      {"the runner's", false, 0, 0, kEarlier},
      {"a link of the runner's", true, 0, 0, kPlanted},
      // Only root can give the files below away: without, the test skips from here.
      {"the target owner's", false, 54321, 54321, kEarlier},
      {"another user's", false, 54321, 0, kPlanted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteThrough run;
    std::string backup = run.scratch.path("out.tex.vxtconv-backup");
    if (c.link)
      ASSERT_EQ(::symlink("other.tex", backup.c_str()), 0);
    else
      put(backup, "planted");
    if (c.owner != 0 && ::lchown(backup.c_str(), c.owner, c.owner) != 0)
      GTEST_SKIP() << "only root gives a file away";
    if (c.target_owner != 0) {
      ASSERT_EQ(::chown(run.scratch.path("out.tex").c_str(), c.target_owner, c.target_owner), 0);
    }
    FailingFileOperations ops;
    std::string failure = run.run(ops, "new\r\n");
    EXPECT_EQ(failure.rfind(std::string("Path/File access error: ") + c.cause, 0), 0u) << failure;
    EXPECT_EQ(failure.find("put it back") == std::string::npos, c.cause == kPlanted);
    EXPECT_EQ(run.target(), kOld);
  }
}

// The backup's name beside the target is the target's name and a suffix of 15 bytes, up to
// the longest name a directory holds; beyond it, the target's inode and the suffix.
TEST(WriteThroughOutput, TheBackupNameBesideTheTargetFitsUpToNameMax) {
  std::string longest(NAME_MAX - 15, 'n');
  EXPECT_EQ(backup_name(longest, 77), longest + ".vxtconv-backup");
  EXPECT_EQ(backup_name(longest + "n", 77), "77.vxtconv-backup");
  EXPECT_EQ(backup_name("out.tex", 77), "out.tex.vxtconv-backup");
}

// A FIFO with a reader is written as it is, and only when it is the file found at set-up.
TEST(DirectOutput, AFifoWithAReaderGetsTheBytesAndEachFailureEndsTheRun) {
  for (size_t step = 0;; ++step) {
    SCOPED_TRACE("failing call " + std::to_string(step));
    Scratch scratch;
    std::string fifo = scratch.path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    put(scratch.path("in.vxt"), "drawing");
    FailingFileOperations ops;
    ops.fail_call(step, EIO);
    std::string failure = place(ops, fifo, "a line\r\n", scratch.path("in.vxt"));
    char got[64];
    ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{"in.vxt", "out.fifo"}));
    if (step == 0) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "a line\r\n");
      continue;
    }
    if (step > ops.calls.size()) break;
    // Only the looks for the input (at it, and at where the name leads), which keep the run
    // from writing into it, may fail unseen.
    if (ops.calls[step - 1].rfind("stat ", 0) != 0) {
      EXPECT_NE(failure, "") << ops.calls[step - 1];
    }
  }
}

// A FIFO put in the place of the one found at set-up is left alone.
TEST(DirectOutput, AnotherFifoAtTheNameIsLeftAlone) {
  Scratch scratch;
  std::string fifo = scratch.path("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Made before the first goes, so that it cannot take the first one's inode number.
  std::string other = scratch.path("new.fifo");
  ASSERT_EQ(::mkfifo(other.c_str(), 0600), 0);
  int reader = ::open(other.c_str(), O_RDONLY | O_NONBLOCK);
  // The swap comes after the set-up (as any time in the run), or between the look at the
  // FIFO and its open.
  for (const char* swap_before : {"duplicate", "open out.fifo"}) {
    SCOPED_TRACE(swap_before);
    FailingFileOperations ops;
    ops.before = [&](const std::string& call) {
      if (call.rfind(swap_before, 0) == 0) ::rename(other.c_str(), fifo.c_str());
    };
    EXPECT_EQ(place(ops, fifo, "a line\r\n", scratch.path("in.vxt")),
              "Path/File access error: another file took the output's name during the run; it "
              "was left as it is");
    ::rename(fifo.c_str(), other.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }
  char got[16];
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "the other FIFO was written";
  ::close(reader);
}

// A link put at the name of the FIFO found at set-up is not followed, even to that FIFO.
TEST(DirectOutput, ALinkSwappedInIsNotFollowed) {
  Scratch scratch;
  std::string fifo = scratch.path("out.fifo");
  std::string moved = scratch.path("moved.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  put(scratch.path("in.vxt"), "drawing");
  FailingFileOperations ops;
  ops.before = [&](const std::string& call) {
    if (call.rfind("open out.fifo", 0) != 0 || ::access(moved.c_str(), F_OK) == 0) return;
    ::rename(fifo.c_str(), moved.c_str());
    ::symlink("moved.fifo", fifo.c_str());
  };
  EXPECT_EQ(place(ops, fifo, "a line\r\n", scratch.path("in.vxt")),
            "Path/File access error: cannot write the output (Too many levels of symbolic links)");
  char got[16];
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "the FIFO was written through the link";
  ::close(reader);
}

// A name that stands for one of the process's descriptors is written through that descriptor,
// as a redirection left it: a pipe's reader gets the bytes, a file opened for appending gets
// them after what it held, and nothing is made beside the name. A descriptor open on the input
// is refused, at set-up where the input's name shows it, else once the input is open.
TEST(DescriptorOutput, TheBytesGoWhereTheDescriptorLeadsButNeverIntoTheInput) {
  Scratch scratch;
  put(scratch.path("in.vxt"), "drawing");
  put(scratch.path("kept.tex"), "kept\r\n");
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  int appended = ::open(scratch.path("kept.tex").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  int input = ::open(scratch.path("in.vxt").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(appended, 0);
  ASSERT_GE(input, 0);
  std::string kept = "/proc/self/fd/" + std::to_string(appended);
  ASSERT_EQ(::symlink(kept.c_str(), scratch.path("out").c_str()), 0);
  PosixFileOperations ops;

  char got[64];
  for (const char* list : {"/dev/fd/", "/proc/thread-self/fd/"}) {
    EXPECT_EQ(place(ops, list + std::to_string(ends[1]), "a line\r\n", "in.vxt"), "") << list;
    ssize_t n = ::read(ends[0], got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "a line\r\n") << list;
  }
  EXPECT_EQ(place(ops, scratch.path("out"), "a line\r\n", "in.vxt"), "");
  EXPECT_EQ(content(scratch.path("kept.tex")), "kept\r\na line\r\n");

  std::string on_input = "/proc/self/fd/" + std::to_string(input);
  EXPECT_EQ(place(ops, on_input, "a line\r\n", scratch.path("in.vxt")),
            "Path/File access error: this output is the input file " + scratch.path("in.vxt"));
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  std::unique_ptr<OutputPlan> plan = files.check_output_name(on_input, "-");
  struct stat info;
  ASSERT_EQ(::fstat(input, &info), 0);
  try {
    files.create_output(std::move(plan), {info.st_dev, info.st_ino});
    ADD_FAILURE() << "the input was opened as the output";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.cause(), "this output is the input file -");
  }
  EXPECT_EQ(content(scratch.path("in.vxt")), "drawing");

  // A descriptor that holds another file by the time the output is made is left alone.
  plan = files.check_output_name(kept, "in.vxt");
  ASSERT_EQ(::dup3(ends[1], appended, O_CLOEXEC), appended);
  try {
    files.create_output(std::move(plan), {});
    ADD_FAILURE() << "the other file was taken as the output";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.cause(),
              "another file took the output's name during the run; it was left as it is");
  }
  EXPECT_LT(::read(ends[0], got, sizeof got), 1);
  EXPECT_EQ(content(scratch.path("kept.tex")), "kept\r\na line\r\n");
  EXPECT_EQ(scratch.files(), (std::vector<std::string>{"in.vxt", "kept.tex", "out"}));
  for (int fd : {ends[0], ends[1], appended, input}) ::close(fd);
}

// The work file reads back what was written, also in short reads; a failure of any of its
// steps ends the run naming the work file, and nothing is left in TMPDIR.
TEST(WorkFile, EachStepFailingEndsTheRunAndLeavesNothing) {
  const std::string bytes = new_content(150000);
  for (size_t step = 0;; ++step) {
    SCOPED_TRACE("failing call " + std::to_string(step));
    Scratch scratch;
    FailingFileOperations ops;
    ops.most_read = 5000;
    ops.fail_call(step, EIO);
    std::string read;
    std::string failure;
    try {
      PosixDirectoryTree directories;
      DiskFileSystem files(ops, directories);
      std::unique_ptr<WorkFile> work = files.create_work_file();
      work->write(bytes.data(), bytes.size() / 2);
      work->write(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2);
      ByteSource& source = work->reopen_for_reading();
      char buffer[65536];
      for (size_t n; (n = source.read(buffer, sizeof buffer)) > 0;) read.append(buffer, n);
    } catch (const Failure& f) {
      failure = f.text() + ": " + f.cause();
    }
    EXPECT_EQ(scratch.files(), std::vector<std::string>{});
    if (step > ops.calls.size()) break;
    if (step == 0) {
      EXPECT_EQ(failure, "");
      EXPECT_TRUE(read == bytes) << read.size() << " bytes read";
      continue;
    }
    SCOPED_TRACE(ops.calls[step - 1]);
    // Where no anonymous file can be made, a named one is, and removed at once.
    if (ops.calls[step - 1].rfind("open anonymous", 0) == 0) {
      EXPECT_EQ(failure, "");
      EXPECT_TRUE(read == bytes) << read.size() << " bytes read";
      continue;
    }
    EXPECT_NE(failure.find("the work file"), std::string::npos) << failure;
  }
}

// An output whose work lines pass 1 wrote into a work file made for it, as a run does: the
// work file with a gap of `gap` bytes, the lines in two writes (the gap asked for again as
// `then` between them, where given), then the output after them,
// which takes the work file where the head fills the gap, else gets the head and a copy of the
// lines. "" or the failure's text and cause; `taken` says which way it went.
std::string place_after(FileOperations& ops, const std::string& output, const std::string& head,
                        size_t gap, const std::string& lines, bool& taken, size_t then = 0) {
  PosixDirectoryTree directories;
  DiskFileSystem files(ops, directories);
  taken = false;
  try {
    std::unique_ptr<OutputPlan> plan = files.check_output_name(output, output + ".vxt");
    std::unique_ptr<WorkFile> work = files.create_work_file_for(*plan);
    work->leave_gap(gap);
    work->write(lines.data(), 40000);
    if (then != 0) work->leave_gap(then);
    work->write(lines.data() + 40000, lines.size() - 40000);
    WrittenBody body{*work, head};
    std::unique_ptr<OutputFile> file = files.create_output_after(std::move(plan), {}, body);
    taken = body.taken;
    if (!taken) {
      file->write(head.data(), head.size());
      ByteSource& source = work->reopen_for_reading();
      char buffer[65536];
      for (size_t n; (n = source.read(buffer, sizeof buffer)) > 0;) file->write(buffer, n);
    }
    file->write("%\r\n", 3);
    file->commit();
    return "";
  } catch (const Failure& failure) {
    return failure.text() + ": " + failure.cause();
  }
}

// The work lines are written once where the output is a new file of ours and the head fills
// the gap, also one asked for again after some lines; a head longer or shorter than the gap,
// or an output written through, takes a copy.
// Either way the output holds the same bytes. Each call failing in turn leaves the old content
// whole or puts the new one in place, and no file behind; a failed write of the work lines
// moves them to TMPDIR, and the run goes on.
TEST(OutputPlacement, AWorkFileMadeForTheOutputBecomesItWhereTheHeadFillsItsGap) {
  const std::string head = "% the head\r\n";
  const std::string lines = new_content(70000);
  const std::string bytes = head + lines + "%\r\n";
  for (const Target& target : kTargets) {
    bool written_through = target.names.size() > 1;
    const std::pair<size_t, size_t> gaps[] = {{head.size(), 0},
                                              {head.size() - 1, 0},
                                              {head.size() + 1, 0},
                                              {head.size() + 1, head.size()}};
    for (auto [first, then] : gaps) {
      size_t gap = then != 0 ? then : first;
      SCOPED_TRACE(std::string(target.what) + ", a gap of " + std::to_string(first) + " then " +
                   std::to_string(then));
      size_t steps;
      {
        Scratch scratch;
        target.make(scratch);
        FailingFileOperations ops;
        bool taken;
        ASSERT_EQ(place_after(ops, scratch.path("out.tex"), head, first, lines, taken, then), "");
        EXPECT_EQ(taken, gap == head.size() && !written_through);
        for (const std::string& name : target.names) ASSERT_EQ(content(scratch.path(name)), bytes);
        steps = ops.calls.size();
      }
      for (size_t step = 1; step <= steps; ++step) {
        Scratch scratch;
        target.make(scratch);
        std::vector<std::string> before = scratch.files();
        FailingFileOperations ops;
        ops.fail_call(step, EIO);
        bool taken;
        std::string failure =
            place_after(ops, scratch.path("out.tex"), head, first, lines, taken, then);
        const std::string& failed = ops.calls[step - 1];
        SCOPED_TRACE("failing " + failed);
        expect_old_or_new(scratch, target, bytes, failed, failure, before);
      }
    }
  }
}

// A write of the work lines that fails (a full disk) moves the lines written so far to TMPDIR
// and writes the rest there; the output then gets a copy, and only a failure there ends the run.
TEST(OutputPlacement, AWorkFileMadeForTheOutputMovesToTmpdirWhenAWriteFails) {
  const std::string head = "% the head\r\n";
  const std::string lines = new_content(70000);
  // The lines written before the failure are moved whole, even where every read gives one byte.
  for (auto [nth, most_read] : {std::pair{1, SIZE_MAX}, {2, SIZE_MAX}, {2, size_t{1}}}) {
    SCOPED_TRACE("the write of part " + std::to_string(nth) + " fails, reads of at most " +
                 std::to_string(most_read));
    Scratch scratch;
    FailingFileOperations ops;
    ops.most_read = most_read;
    ops.fail("write_at", "anonymous", nth, ENOSPC);
    bool taken;
    EXPECT_EQ(place_after(ops, scratch.path("out.tex"), head, head.size(), lines, taken), "");
    EXPECT_FALSE(taken);
    EXPECT_TRUE(content(scratch.path("out.tex")) == head + lines + "%\r\n");
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"out.tex"});
  }
  Scratch scratch;
  ::rmdir(scratch.temp().c_str());
  FailingFileOperations ops;
  ops.fail("write_at", "anonymous", 1, ENOSPC);
  bool taken;
  EXPECT_EQ(place_after(ops, scratch.path("out.tex"), head, head.size(), lines, taken)
                .rfind("Path not found", 0),
            0u);
  EXPECT_EQ(content(scratch.path("out.tex")), "(none)");
  ::mkdir(scratch.temp().c_str(), 0700);
}

}  // namespace
}  // namespace vxt
