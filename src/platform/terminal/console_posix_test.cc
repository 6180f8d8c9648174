#include "platform/terminal/console_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vxt {
namespace {

// Standard output on `fd` for the test's life.
class StdoutOn {
 public:
  explicit StdoutOn(int fd) : saved_(::dup(STDOUT_FILENO)) { ::dup2(fd, STDOUT_FILENO); }
  ~StdoutOn() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(PosixConsoleTest, TheScreenIsATerminalOnlyOnATerminal) {
  int master, slave;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  PosixConsole console;
  {
    StdoutOn on(slave);
    EXPECT_TRUE(console.screen_is_terminal());
  }
  {
    StdoutOn on(ends[1]);
    EXPECT_FALSE(console.screen_is_terminal());
  }
  for (int fd : {master, slave, ends[0], ends[1]}) ::close(fd);
}

TEST(PosixConsoleTest, AScreenPipeIsMadeLarge) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_LT(::fcntl(ends[1], F_GETPIPE_SZ), 1 << 20);
  PosixConsole console;
  {
    StdoutOn on(ends[1]);
    console.reserve_screen_output(100);
  }
  EXPECT_GE(::fcntl(ends[1], F_GETPIPE_SZ), 1 << 20);
  ::close(ends[0]);
  ::close(ends[1]);
}

// A regular file takes the room from where the bytes will go: the write position, or the end
// where it appends. The file is then cut to the room's end, so room past it would be gone.
TEST(PosixConsoleTest, AScreenFileIsReservedWhereTheBytesGo) {
  constexpr off_t kRoom = 1 << 16;
  constexpr off_t kFar = 1 << 20;
  for (bool append : {false, true}) {
    std::string name = ::testing::TempDir() + "vxtconv-screen-XXXXXX";
    int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::unlink(name.c_str());
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) != 0) GTEST_SKIP() << "no fallocate here";
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    if (append) {
      // Appending at the empty file's end, though the position is far on.
      ASSERT_EQ(::fcntl(fd, F_SETFL, O_APPEND), 0);
      ASSERT_EQ(::lseek(fd, kFar, SEEK_SET), kFar);
    } else {
      // Writing from the start of a long sparse file.
      ASSERT_EQ(::ftruncate(fd, kFar), 0);
      ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    }
    PosixConsole console;
    {
      StdoutOn on(fd);
      console.reserve_screen_output(kRoom);
    }
    ASSERT_EQ(::ftruncate(fd, kRoom), 0);
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_GE(info.st_blocks * 512, kRoom) << "append " << append;
    ::close(fd);
  }
}

}  // namespace
}  // namespace vxt
