#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/system/file_operations_posix.h"

namespace vxt::test {

/// The system's file operations with a record of every call, and failures where a test asks
/// for them: the n-th call of an operation on a name, or the n-th call of all. A call on a
/// descriptor is on the name it was opened with ("anonymous in DIR" for an O_TMPFILE file).
/// An open without O_CLOEXEC aborts the test.
class FailingFileOperations : public FileOperations {
 public:
  /// Fails the `nth` call (from 1) of `operation` (as `calls` names it) on a name containing
  /// `name` with `error`; an `error` of 0 makes a read find the end of the file there instead.
  void fail(const std::string& operation, const std::string& name, int nth, int error);
  /// Fails the `nth` call of all (from 1) with `error`.
  void fail_call(size_t nth, int error);

  /// Every call so far, as "operation name", in order.
  std::vector<std::string> calls;
  /// A read hands out at most this many bytes, as a read of a pipe or a signal may.
  size_t most_read = SIZE_MAX;
  /// A write takes at most this many bytes, as a write that a signal cuts short does.
  size_t most_written = SIZE_MAX;
  /// What file_size_limit tells.
  uint64_t size_limit = UINT64_MAX;
  /// Runs before each call with what `calls` will note of it, so that a test can change the
  /// files at an exact moment of a run (another process swapping a file, say).
  std::function<void(const std::string& call)> before;

  int open(int dir, const char* name, int flags, mode_t mode = 0) override;
  int open_unique(char* pattern) override;
  int close(int fd) override;
  int duplicate(int fd) override;
  int link(int from_dir, const char* from, int dir, const char* name, int flags) override;
  int rename(int from_dir, const char* from, int dir, const char* name) override;
  int unlink(int dir, const char* name) override;
  int make_directory(int dir, const char* name, mode_t mode) override;
  int stat(int dir, const char* name, struct stat& info, int flags) override;
  int stat_open(int fd, struct stat& info) override;
  int stat_file_system(int fd, struct statfs& info) override;
  int access(int dir, const char* name, int mode, int flags) override;
  ssize_t read_link(const char* path, char* text, size_t size) override;
  ssize_t read(int fd, char* data, size_t size) override;
  ssize_t read_at(int fd, char* data, size_t size, off_t offset) override;
  ssize_t write(int fd, const char* data, size_t size) override;
  ssize_t write_at(int fd, const char* data, size_t size, off_t offset) override;
  off_t seek(int fd, off_t offset, int whence) override;
  int sync(int fd) override;
  int truncate(int fd, off_t size) override;
  int allocate(int fd, off_t offset, off_t size) override;
  int set_blocking(int fd) override;
  int lock(int fd) override;
  int try_lock(int fd) override;
  int change_mode(int fd, mode_t mode) override;
  int change_owner(int fd, uid_t uid, gid_t gid) override;
  ssize_t list_attributes(int fd, char* list, size_t size) override;
  ssize_t get_attribute(int fd, const char* name, char* value, size_t size) override;
  int set_attribute(int fd, const char* name, const char* value, size_t size) override;
  int remove_attribute(int fd, const char* name) override;
  uint64_t file_size_limit() override;
  mode_t creation_mask() override;
  uid_t effective_user() override;

 private:
  struct Rule {
    std::string operation;
    std::string name;
    int nth;
    int error;
    int seen = 0;
  };

  /// Records the call; true, with errno set, when it is to fail. `end` is set instead where the
  /// failure is a read's early end.
  bool fails(const char* operation, const std::string& name, bool* end = nullptr);
  /// The name `fd` was opened with.
  std::string name_of(int fd) const;
  /// Notes that `fd` (when it is one) stands for `name`; returns `fd`.
  int opened(int fd, const std::string& name);

  std::vector<Rule> rules_;
  size_t failing_call_ = 0;
  int failing_error_ = 0;
  std::map<int, std::string> names_;
  PosixFileOperations real_;
};

}  // namespace vxt::test
