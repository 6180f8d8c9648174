#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vxt {

/// The file system calls that the input, the work file and the output's placement make, one
/// virtual function each, so that a test can fail any one of them. Each returns what the call
/// it stands for returns (-1 with errno set on a failure); `dir` is an open directory or
/// AT_FDCWD, as for the calls ending in "at".
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  /// openat.
  virtual int open(int dir, const char* name, int flags, mode_t mode = 0) = 0;
  /// mkostemp with O_CLOEXEC: a new file from `pattern`, which ends in "XXXXXX".
  virtual int open_unique(char* pattern) = 0;
  /// close.
  virtual int close(int fd) = 0;
  /// fcntl F_DUPFD_CLOEXEC.
  virtual int duplicate(int fd) = 0;
  /// linkat.
  virtual int link(int from_dir, const char* from, int dir, const char* name, int flags) = 0;
  /// renameat.
  virtual int rename(int from_dir, const char* from, int dir, const char* name) = 0;
  /// unlinkat of a file.
  virtual int unlink(int dir, const char* name) = 0;
  /// mkdirat.
  virtual int make_directory(int dir, const char* name, mode_t mode) = 0;
  /// fstatat.
  virtual int stat(int dir, const char* name, struct stat& info, int flags) = 0;
  /// fstat.
  virtual int stat_open(int fd, struct stat& info) = 0;
  /// fstatfs: what kind of file system holds the open file.
  virtual int stat_file_system(int fd, struct statfs& info) = 0;
  /// faccessat.
  virtual int access(int dir, const char* name, int mode, int flags) = 0;
  /// readlink.
  virtual ssize_t read_link(const char* path, char* text, size_t size) = 0;
  /// read.
  virtual ssize_t read(int fd, char* data, size_t size) = 0;
  /// pread.
  virtual ssize_t read_at(int fd, char* data, size_t size, off_t offset) = 0;
  /// write.
  virtual ssize_t write(int fd, const char* data, size_t size) = 0;
  /// pwrite.
  virtual ssize_t write_at(int fd, const char* data, size_t size, off_t offset) = 0;
  /// lseek.
  virtual off_t seek(int fd, off_t offset, int whence) = 0;
  /// fsync.
  virtual int sync(int fd) = 0;
  /// ftruncate.
  virtual int truncate(int fd, off_t size) = 0;
  /// fallocate with FALLOC_FL_KEEP_SIZE: room for `size` bytes at `offset`, the size unchanged.
  virtual int allocate(int fd, off_t offset, off_t size) = 0;
  /// Clears O_NONBLOCK (fcntl F_GETFL, F_SETFL).
  virtual int set_blocking(int fd) = 0;
  /// An exclusive open file description lock on the whole file, waiting for it (F_OFD_SETLKW).
  virtual int lock(int fd) = 0;
  /// The same lock without waiting (F_OFD_SETLK): -1 with EAGAIN where another holds one.
  virtual int try_lock(int fd) = 0;
  /// fchmod.
  virtual int change_mode(int fd, mode_t mode) = 0;
  /// fchown.
  virtual int change_owner(int fd, uid_t uid, gid_t gid) = 0;
  /// flistxattr.
  virtual ssize_t list_attributes(int fd, char* list, size_t size) = 0;
  /// fgetxattr.
  virtual ssize_t get_attribute(int fd, const char* name, char* value, size_t size) = 0;
  /// fsetxattr, creating or replacing.
  virtual int set_attribute(int fd, const char* name, const char* value, size_t size) = 0;
  /// fremovexattr.
  virtual int remove_attribute(int fd, const char* name) = 0;
  /// The soft limit of the size of a file written (RLIMIT_FSIZE); UINT64_MAX for none.
  virtual uint64_t file_size_limit() = 0;
  /// The process's umask.
  virtual mode_t creation_mask() = 0;
  /// The user the process acts as (geteuid).
  virtual uid_t effective_user() = 0;
};

}  // namespace vxt
