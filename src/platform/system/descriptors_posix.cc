#include "platform/system/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/errors_posix.h"

namespace vxt {

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int Fd::close_checked() {
  int fd = fd_;
  fd_ = -1;
  return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

size_t read_some(int fd, char* data, size_t size, const std::string& name, const char* what) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) fail_errno(errno, name, what);
  }
}

void write_all(int fd, const char* data, size_t size, const std::string& name, const char* what) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, name, what);
    }
    if (n == 0) fail_errno(ENOSPC, name, what);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

ssize_t read_at(int fd, char* data, size_t size, off_t offset) {
  for (;;) {
    ssize_t n = ::pread(fd, data, size, offset);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int write_all_at(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    data += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int got = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
}

}  // namespace vxt
