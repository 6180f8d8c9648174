#include "platform/system/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/system/file_operations_posix.h"

namespace vxt {
namespace {

// Writes at an offset that take `most` bytes at a time; 0 takes nothing and tells no error.
class ShortWrites : public PosixFileOperations {
 public:
  explicit ShortWrites(size_t most) : most_(most) {}
  ssize_t write_at(int fd, const char* data, size_t size, off_t offset) override {
    if (most_ == 0) {
      errno = 0;
      return 0;
    }
    return PosixFileOperations::write_at(fd, data, size < most_ ? size : most_, offset);
  }

 private:
  size_t most_;
};

TEST(WriteAllAt, ShortWritesGoOnWhereTheyStoppedAndANullWriteIsNoRoom) {
  std::string name = ::testing::TempDir() + "vxtconv-io-XXXXXX";
  int fd = ::mkstemp(name.data());
  ASSERT_GE(fd, 0);
  ::unlink(name.c_str());
  ASSERT_EQ(::pwrite(fd, "0123456789", 10, 0), 10);
  ShortWrites three(3);
  EXPECT_EQ(write_all_at(three, fd, "abcdefg", 7, 2), 0);
  char back[11] = {};
  ASSERT_EQ(::pread(fd, back, 10, 0), 10);
  EXPECT_STREQ(back, "01abcdefg9");
  ShortWrites none(0);
  EXPECT_EQ(write_all_at(none, fd, "x", 1, 0), ENOSPC);
  ::close(fd);
}

// One result of a call: what it returns and what errno holds afterwards. A call that succeeds
// leaves errno as an earlier call set it, so a result of 0 or more comes with a stale errno
// that the caller must not read.
struct Step {
  ssize_t result;
  int error;
};

// Reads, writes, closes and flushes that return what a script says, in turn; a read of n bytes
// hands out the next n of "abcdefghij...", a write of n takes the first n it is given. Past the
// script every call fails with EBADMSG, which no caller takes for anything else.
class Scripted : public PosixFileOperations {
 public:
  explicit Scripted(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

  ssize_t read(int, char* data, size_t size) override { return take(data, size, 0); }
  ssize_t read_at(int, char* data, size_t size, off_t offset) override {
    return take(data, size, offset);
  }
  ssize_t write(int, const char* data, size_t size) override { return put(data, size, -1); }
  ssize_t write_at(int, const char* data, size_t size, off_t offset) override {
    return put(data, size, offset);
  }
  int close(int) override { return static_cast<int>(next(0)); }
  int sync(int) override { return static_cast<int>(next(0)); }

  /// The bytes written, each piece as "@offset:bytes" (no offset for a plain write).
  std::string written;

 private:
  ssize_t next(size_t size) {
    Step step = steps_.empty() ? Step{-1, EBADMSG} : steps_.front();
    if (!steps_.empty()) steps_.pop_front();
    errno = step.error;
    return step.result > static_cast<ssize_t>(size) && size > 0 ? static_cast<ssize_t>(size)
                                                                : step.result;
  }
  ssize_t take(char* data, size_t size, off_t offset) {
    ssize_t n = next(size);
    for (ssize_t i = 0; i < n; ++i) data[i] = static_cast<char>('a' + (offset + i) % 26);
    return n;
  }
  ssize_t put(const char* data, size_t size, off_t offset) {
    ssize_t n = next(size);
    if (n > 0)
      written += (offset >= 0 ? "@" + std::to_string(offset) + ":" : ":") +
                 std::string(data, static_cast<size_t>(n));
    return n;
  }

  std::deque<Step> steps_;
};

// The failure's text, or "" when none came.
template <typename Call>
std::string failure_of(Call call) {
  try {
    call();
    return "";
  } catch (const Failure& failure) {
    return failure.text() + ": " + failure.cause();
  }
}

// A read retries after a signal only; the end of the file (0 bytes) is no error, whatever a
// call before it left in errno.
TEST(ReadSome, RetriesAfterASignalAndTakesTheEndAsIt) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    size_t got;
    const char* failure;
  } cases[] = {
      {"bytes", {{3, 0}}, 3, ""},
      {"a signal, then bytes", {{-1, EINTR}, {-1, EINTR}, {2, 0}}, 2, ""},
      {"the end after a signal's errno", {{0, EINTR}, {4, 0}}, 0, ""},
      {"the end after an error's errno", {{0, EIO}}, 0, ""},
      {"an error", {{-1, EIO}, {4, 0}}, 0, "Device I/O error: cannot read (Input/output error)"},
  };
  for (const Case& c : cases) {
    Scripted ops(c.steps);
    char data[8] = {};
    size_t got = 99;
    EXPECT_EQ(
        failure_of([&] { got = read_some(ops, 5, data, sizeof data, "in.vxt", "cannot read"); }),
        c.failure)
        << c.what;
    if (*c.failure == '\0') {
      EXPECT_EQ(got, c.got) << c.what;
    }
  }
}

// A write goes on after a short write and after a signal; a write that takes nothing is a full
// disk, whatever errno holds; an error ends the run.
TEST(WriteAll, GoesOnUntilAllIsWrittenOrFails) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* written;
    const char* failure;
  } cases[] = {
      {"at once", {{6, 0}}, ":abcdef", ""},
      {"short writes and a signal", {{2, 0}, {-1, EINTR}, {3, EINTR}, {1, 0}}, ":ab:cde:f", ""},
      {"nothing taken after a signal's errno",
       {{2, 0}, {0, EINTR}, {4, 0}},
       ":ab",
       "Disk full: cannot write (No space left on device)"},
      {"nothing taken after an error's errno",
       {{0, EIO}},
       "",
       "Disk full: cannot write (No space left on device)"},
      {"an error", {{-1, EIO}, {6, 0}}, "", "Device I/O error: cannot write (Input/output error)"},
  };
  for (const Case& c : cases) {
    Scripted ops(c.steps);
    EXPECT_EQ(failure_of([&] { write_all(ops, 5, "abcdef", 6, "out.tex", "cannot write"); }),
              c.failure)
        << c.what;
    EXPECT_EQ(ops.written, c.written) << c.what;
  }
}

// The same at an offset, where the result is an errno rather than the end of the run.
TEST(WriteAllAt, GoesOnAtTheRightOffsetsAndTellsTheErrno) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* written;
    int result;
  } cases[] = {
      {"short writes and a signal",
       {{2, 0}, {-1, EINTR}, {3, EINTR}, {1, 0}},
       "@10:ab@12:cde@15:f",
       0},
      {"nothing taken after a signal's errno", {{0, EINTR}, {6, 0}}, "", ENOSPC},
      {"nothing taken after an error's errno", {{1, 0}, {0, EIO}}, "@10:a", ENOSPC},
      {"an error", {{-1, EIO}, {6, 0}}, "", EIO},
  };
  for (const Case& c : cases) {
    Scripted ops(c.steps);
    EXPECT_EQ(write_all_at(ops, 5, "abcdef", 6, 10), c.result) << c.what;
    EXPECT_EQ(ops.written, c.written) << c.what;
  }
}

TEST(ReadBlockAt, RetriesAfterASignalOnly) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    ssize_t result;
    int error;
  } cases[] = {
      {"bytes after a signal", {{-1, EINTR}, {5, 0}}, 5, 0},
      {"the end after a signal's errno", {{0, EINTR}, {5, 0}}, 0, 0},
      {"an error", {{-1, EIO}, {5, 0}}, -1, EIO},
  };
  for (const Case& c : cases) {
    Scripted ops(c.steps);
    char data[8] = {};
    ssize_t n = read_block_at(ops, 5, data, sizeof data, 3);
    int error = n < 0 ? errno : 0;
    EXPECT_EQ(n, c.result) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(std::string(data, n > 0 ? static_cast<size_t>(n) : 0), n > 0 ? "defgh" : "")
        << c.what;
  }
}

// A close that a signal interrupted has closed the descriptor all the same, so only another
// error counts; a close or a flush that succeeds is no error, whatever errno holds. A
// directory that cannot be flushed (EINVAL) keeps its names by itself; a file is no directory.
TEST(CloseAndFlush, OnlyARealErrorCounts) {
  struct Case {
    Step step;
    int closed;
    int flushed;
  } cases[] = {
      {{0, EIO}, 0, 0},
      {{-1, EINTR}, 0, EINTR},
      {{-1, EINVAL}, EINVAL, 0},
      {{-1, EIO}, EIO, EIO},
  };
  for (const Case& c : cases) {
    std::string what =
        "result " + std::to_string(c.step.result) + ", errno " + std::to_string(c.step.error);
    Scripted closing({c.step});
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Fd fd(ends[0]);
    EXPECT_EQ(close_checked(closing, fd), c.closed) << what;
    EXPECT_EQ(fd.get(), -1) << what;
    ::close(ends[0]);
    ::close(ends[1]);
    Scripted flushing({c.step});
    EXPECT_EQ(flush_directory(flushing, AT_FDCWD, "."), c.flushed) << what;
  }
  Scripted none({});
  EXPECT_EQ(flush_directory(none, AT_FDCWD, "no such directory"), ENOENT);
  std::string file = ::testing::TempDir() + "vxtconv-flush-XXXXXX";
  ::close(::mkstemp(file.data()));
  EXPECT_EQ(flush_directory(none, AT_FDCWD, file.c_str()), ENOTDIR);
  ::unlink(file.c_str());
}

}  // namespace
}  // namespace vxt
