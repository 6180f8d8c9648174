#include "platform/placement/work_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/file_operations_posix.h"

namespace vxt {
namespace {

// TMPDIR set to a directory of the test's own for as long as it lives.
class OwnTempDirectory {
 public:
  OwnTempDirectory() {
    std::string pattern = ::testing::TempDir() + "vxtconv-work-test-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (::mkdtemp(path.data()) != nullptr) dir_ = path.data();
    const char* old = std::getenv("TMPDIR");
    if (old != nullptr) old_ = old;
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  ~OwnTempDirectory() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    ::rmdir(dir_.c_str());
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::optional<std::string> old_;
};

// The blocks of 512 bytes that the one open file in `dir` holds; the work file has no name,
// so it is found among this process's descriptors.
long long blocks_held_in(const std::string& dir) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  long long blocks = -1;
  while (dirent* entry = ::readdir(fds)) {
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[4096];
    ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n <= 0 || std::string(target, n).rfind(dir + "/", 0) != 0) continue;
    struct stat info;
    if (::stat(link.c_str(), &info) == 0) blocks = info.st_blocks;
  }
  ::closedir(fds);
  return blocks;
}

// Whether the file system of `dir` takes room ahead for a file (fallocate).
bool takes_room_ahead(const std::string& dir) {
  std::string path = dir + "/probe";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  bool taken = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 1 << 20) == 0;
  ::close(fd);
  ::unlink(path.c_str());
  return taken;
}

// Bytes that differ from piece to piece and within one, so that a piece written twice, lost
// or moved shows.
std::string piece(int k, size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (k * 7 + i / 97) % 26);
  return bytes;
}

// Past its first MiB the work file takes room ahead of its writes, and gives back what it did
// not use before it is read; what is read is what was written.
TEST(AnonymousWorkFile, ReadsBackWhatWasWrittenPastTheRoomTakenAhead) {
  OwnTempDirectory temp;
  PosixFileOperations ops;
  ASSERT_FALSE(temp.dir().empty());
  if (!takes_room_ahead(temp.dir()))
    GTEST_SKIP() << "the file system of TMPDIR takes no room ahead";
  std::unique_ptr<WorkFile> work = create_anonymous_work_file(ops);
  std::string written;
  // Pieces of odd sizes up to 5 MiB and a bit: the room is taken at 1, 2 and 4 MiB.
  for (int k = 0; written.size() < (5u << 20) + 12345; ++k) {
    std::string bytes = piece(k, 65536 + 1000 * (k % 50));
    work->write(bytes.data(), bytes.size());
    written += bytes;
  }
  // Taken at 4 MiB, the room reaches past 8 MiB.
  EXPECT_GE(blocks_held_in(temp.dir()) * 512, static_cast<long long>(written.size()) * 3 / 2)
      << "no room was taken ahead";

  ByteSource& source = work->reopen_for_reading();
  long long blocks_read = blocks_held_in(temp.dir());
  EXPECT_LE(blocks_read * 512, static_cast<long long>(written.size() + 4096))
      << "the room past the end is still held";
  std::string read;
  char buffer[70000];
  for (size_t n; (n = source.read(buffer, sizeof buffer)) > 0;) read.append(buffer, n);
  EXPECT_EQ(read.size(), written.size());
  EXPECT_TRUE(read == written) << "the bytes read back differ from those written";
}

// A small work file takes no room ahead: a small run costs what it did.
TEST(AnonymousWorkFile, ASmallFileTakesNoRoomAhead) {
  OwnTempDirectory temp;
  PosixFileOperations ops;
  ASSERT_FALSE(temp.dir().empty());
  std::unique_ptr<WorkFile> work = create_anonymous_work_file(ops);
  std::string first = piece(1, 512 << 10);
  std::string second = piece(2, (511 << 10) + 1000);
  work->write(first.data(), first.size());
  work->write(second.data(), second.size());
  EXPECT_LE(blocks_held_in(temp.dir()) * 512,
            static_cast<long long>(first.size() + second.size() + 4096));
}

// The room that a growing file asks for, each time, as "at+size"; every ask fails where `fails`.
class RoomAsked : public PosixFileOperations {
 public:
  explicit RoomAsked(bool fails) : fails_(fails) {}
  int allocate(int, off_t offset, off_t size) override {
    asked.push_back(std::to_string(offset >> 10) + "K+" + std::to_string(size >> 10) + "K");
    return fails_ ? -1 : 0;
  }
  int truncate(int, off_t size) override {
    asked.push_back("cut at " + std::to_string(size >> 10) + "K");
    return 0;
  }
  std::vector<std::string> asked;

 private:
  bool fails_;
};

// No room is taken before the file holds a MiB; then, when a write would pass the room taken,
// the room from there to as much again as the file will hold, at most 64 MiB past it. What was
// taken past the end is given back; after a failed ask no more is asked for.
TEST(RoomAhead, TakesAsMuchAgainAsTheFileHoldsOnceItHoldsAMib) {
  constexpr uint64_t kK = 1 << 10;
  constexpr size_t kHalf = 512 << 10;
  RoomAsked ops(false);
  RoomAhead room;
  for (uint64_t end = 0; end < 3 * kHalf * 2; end += kHalf) room.before_write(ops, 3, end, kHalf);
  room.before_write(ops, 3, 200 << 20, kHalf);
  room.give_back(ops, 3, (200 << 20) + kHalf);
  room.give_back(ops, 3, (200 << 20) + 64 * kK);
  room.give_back(ops, 3, (200 << 20) + 64 * kK);
  EXPECT_EQ(ops.asked, (std::vector<std::string>{"1024K+1536K", "2560K+3072K", "204800K+66048K",
                                                 "cut at 205312K", "cut at 204864K"}));

  RoomAsked refusing(true);
  RoomAhead none;
  for (uint64_t end = 0; end < 8 * kHalf; end += kHalf) none.before_write(refusing, 3, end, kHalf);
  EXPECT_EQ(refusing.asked, (std::vector<std::string>{"1024K+1536K"}));
}

}  // namespace
}  // namespace vxt
