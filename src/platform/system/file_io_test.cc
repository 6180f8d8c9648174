#include "platform/system/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace vxt
