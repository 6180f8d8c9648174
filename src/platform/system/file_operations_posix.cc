/*
 * Passes the file operations on to the Linux calls and gives back their result with errno as the
 * system left it. Nothing is retried here: an interrupted call returns -1 with EINTR, which the
 * loops in file_io.cc deal with. The few functions that do more choose between two calls, combine
 * two of them, or turn a system value into the form the interface promises.
 */
#include "platform/system/file_operations_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vxt {

// A path is opened with open() itself, as tools that watch the calls (the fault suite's shim)
// tell the files in TMPDIR from those beside the output by it.
int PosixFileOperations::open(int dir, const char* name, int flags, mode_t mode) {
  // The mode is passed in either case; the system looks at it only when the flags may create a
  // file.
  return dir == AT_FDCWD ? ::open(name, flags, mode) : ::openat(dir, name, flags, mode);
}

// The name made is written over the X's of the pattern, so the buffer must be writable and the
// caller reads the name from it.
int PosixFileOperations::open_unique(char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); }

// The leading :: matters: without it the call would find this member and recurse.
int PosixFileOperations::close(int fd) { return ::close(fd); }

// The copy shares the file position, the status flags and any open file description lock with fd.
int PosixFileOperations::duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int PosixFileOperations::link(int from_dir, const char* from, int dir, const char* name,
                              int flags) {
  return ::linkat(from_dir, from, dir, name, flags);
}

int PosixFileOperations::rename(int from_dir, const char* from, int dir, const char* name) {
  return ::renameat(from_dir, from, dir, name);
}

// With flags of 0 a directory is refused; removing one would take AT_REMOVEDIR.
int PosixFileOperations::unlink(int dir, const char* name) { return ::unlinkat(dir, name, 0); }

int PosixFileOperations::make_directory(int dir, const char* name, mode_t mode) {
  return ::mkdirat(dir, name, mode);
}

int PosixFileOperations::stat(int dir, const char* name, struct stat& info, int flags) {
  return ::fstatat(dir, name, &info, flags);
}

int PosixFileOperations::stat_open(int fd, struct stat& info) { return ::fstat(fd, &info); }

int PosixFileOperations::stat_file_system(int fd, struct statfs& info) {
  return ::fstatfs(fd, &info);
}

int PosixFileOperations::access(int dir, const char* name, int mode, int flags) {
  return ::faccessat(dir, name, mode, flags);
}

ssize_t PosixFileOperations::read_link(const char* path, char* text, size_t size) {
  // No null byte is added, and a longer target is cut without an error, so a result equal to size
  // may be incomplete.
  return ::readlink(path, text, size);
}

ssize_t PosixFileOperations::read(int fd, char* data, size_t size) {
  return ::read(fd, data, size);
}

ssize_t PosixFileOperations::read_at(int fd, char* data, size_t size, off_t offset) {
  return ::pread(fd, data, size, offset);
}

ssize_t PosixFileOperations::write(int fd, const char* data, size_t size) {
  return ::write(fd, data, size);
}

ssize_t PosixFileOperations::write_at(int fd, const char* data, size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}

off_t PosixFileOperations::seek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int PosixFileOperations::sync(int fd) { return ::fsync(fd); }

int PosixFileOperations::truncate(int fd, off_t size) { return ::ftruncate(fd, size); }

int PosixFileOperations::allocate(int fd, off_t offset, off_t size) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size);
}

int PosixFileOperations::set_blocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  // Only O_NONBLOCK is taken out, so flags such as O_APPEND stay as they were; a failed F_GETFL
  // returns before its -1 could be used as a set of flags.
  return flags < 0 ? -1 : ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

namespace {

int lock_whole_file(int fd, int command) {
  // The zeroed fields count: l_start and l_len of 0 cover the file from its start to its end
  // however far it grows, and the F_OFD commands demand an l_pid of 0.
  struct flock lock {};
  // A write lock needs a descriptor that is open for writing.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, command, &lock);
}

}  // namespace

int PosixFileOperations::lock(int fd) { return lock_whole_file(fd, F_OFD_SETLKW); }

int PosixFileOperations::try_lock(int fd) { return lock_whole_file(fd, F_OFD_SETLK); }

int PosixFileOperations::change_mode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileOperations::change_owner(int fd, uid_t uid, gid_t gid) {
  return ::fchown(fd, uid, gid);
}

ssize_t PosixFileOperations::list_attributes(int fd, char* list, size_t size) {
  // A size of 0 asks only for the length needed; the names come one after another, each ended by a
  // null byte.
  return ::flistxattr(fd, list, size);
}

ssize_t PosixFileOperations::get_attribute(int fd, const char* name, char* value, size_t size) {
  return ::fgetxattr(fd, name, value, size);
}

int PosixFileOperations::set_attribute(int fd, const char* name, const char* value, size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}

int PosixFileOperations::remove_attribute(int fd, const char* name) {
  return ::fremovexattr(fd, name);
}

uint64_t PosixFileOperations::file_size_limit() {
  rlimit limit{};
  // A limit that cannot be read counts as none.
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

mode_t PosixFileOperations::creation_mask() {
  // The mask can be read only by setting it, so it is 0 for a moment, for the whole process, until
  // the second call puts it back.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

uid_t PosixFileOperations::effective_user() { return ::geteuid(); }

}  // namespace vxt
