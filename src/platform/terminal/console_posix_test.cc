#include "platform/terminal/console_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace vxt {
namespace {

// Standard output (or another standard descriptor) on `fd` for the test's life.
class StdoutOn {
 public:
  explicit StdoutOn(int fd, int standard = STDOUT_FILENO)
      : standard_(standard), saved_(::dup(standard)) {
    ::dup2(fd, standard);
  }
  ~StdoutOn() {
    ::dup2(saved_, standard_);
    ::close(saved_);
  }

 private:
  int standard_;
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

void on_signal(int) {}

// A message far larger than the pipe of standard error reaches the reader whole and in order,
// though a signal cuts the write short once the pipe is full.
TEST(PosixConsoleTest, AMessageCutShortByASignalGoesOnWhereItStopped) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  int room = ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(room, 0);
  struct sigaction action {};
  action.sa_handler = on_signal;
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);
  std::string text(200000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);

  pthread_t writer = ::pthread_self();
  std::string got;
  std::thread reader([&] {
    int waiting = 0;
    while (::ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting < room)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::pthread_kill(writer, SIGUSR1);
    char buffer[8192];
    // One byte more than was sent shows bytes written twice; the end comes with the close.
    while (got.size() <= text.size()) {
      ssize_t n = ::read(ends[0], buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    ::close(ends[0]);
  });
  {
    StdoutOn on(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    PosixConsole console;
    console.write(text);
  }
  reader.join();
  ::sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text) << "the bytes differ";
}

// What has come to `fd` so far: the bytes that arrive within a moment of each other.
std::string arrived(int fd) {
  std::string text;
  pollfd in{fd, POLLIN, 0};
  char buffer[256];
  while (::poll(&in, 1, 100) > 0 && (in.revents & POLLIN) != 0) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// Colours are sequences for a terminal only.
TEST(PosixConsoleTest, ColoursGoToATerminalOnly) {
  int master, slave;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    StdoutOn on(slave, STDERR_FILENO);
    PosixConsole console;
    console.set_colour(3);
    console.write("x");
    console.set_colour(0);
  }
  EXPECT_EQ(arrived(master), "\x1b[36mx\x1b[39m");
  {
    StdoutOn on(ends[1], STDERR_FILENO);
    PosixConsole console;
    console.set_colour(3);
    console.write("y");
  }
  ::close(ends[1]);
  EXPECT_EQ(arrived(ends[0]), "y");
  for (int fd : {master, slave, ends[0]}) ::close(fd);
}

}  // namespace
}  // namespace vxt
