#pragma once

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
  /// Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file of
/// ours takes its number; read-only for 1 and 2 and write-only for 0, so that using it fails as
/// using a closed descriptor does.
void hold_standard_descriptors();

}  // namespace vxt
