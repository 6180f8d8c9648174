#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>

namespace vxt {

/// Owns a file descriptor; closes it without a check (used where the data do not matter).
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset();
  /// Closes with a check, so that a late write error (NFS, quota) is not lost; 0 or errno.
  int close_checked();

 private:
  int fd_;
};

/// Reads what is there, retrying after a signal; ends the run with the system's text on an
/// error, naming `name` and saying what could not be done (`what`).
size_t read_some(int fd, char* data, size_t size, const std::string& name, const char* what);

/// Writes all bytes to a file descriptor; ends the run as read_some does.
void write_all(int fd, const char* data, size_t size, const std::string& name,
               const char* what);

/// Reads up to `size` bytes at `offset`; 0 at the end, -1 with errno on an error.
ssize_t read_at(int fd, char* data, size_t size, off_t offset);

/// Writes all bytes at `offset`; 0 or errno.
int write_all_at(int fd, const char* data, size_t size, off_t offset);

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file of
/// ours takes its number; read-only for 1 and 2 and write-only for 0, so that using it fails as
/// using a closed descriptor does.
void hold_standard_descriptors();

}  // namespace vxt
