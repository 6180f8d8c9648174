/*
 * Turns single calls of FileOperations, which may stop short or be interrupted by a signal, into
 * whole steps. read_some and write_all end the run through fail_errno, while the other functions
 * hand errno back to their caller. No state is kept between calls.
 */
#include "platform/system/file_io.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/system/errors_posix.h"

namespace vxt {

size_t read_some(FileOperations& ops, int fd, char* data, size_t size, const std::string& name,
                 const char* what) {
  for (;;) {
    ssize_t n = ops.read(fd, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) fail_errno(errno, name, what);
  }
}

void write_all(FileOperations& ops, int fd, const char* data, size_t size, const std::string& name,
               const char* what) {
  while (size > 0) {
    ssize_t n = ops.write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, name, what);
    }
    // A write of 0 bytes sets no errno, so ENOSPC is given in its place; going on could loop
    // without end.
    if (n == 0) fail_errno(ENOSPC, name, what);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

ssize_t read_block_at(FileOperations& ops, int fd, char* data, size_t size, off_t offset) {
  for (;;) {
    ssize_t n = ops.read_at(fd, data, size, offset);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int write_all_at(FileOperations& ops, int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ops.write_at(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    // With 6 bytes for offset 10, writes of 2, 3 and 1 bytes land at 10, 12 and 15.
    data += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int close_checked(FileOperations& ops, Fd& fd) {
  // Released first, so that fd holds -1 even when the close fails.
  int number = fd.release();
  return ops.close(number) != 0 && errno != EINTR ? errno : 0;
}

int flush_directory(FileOperations& ops, int dir, const char* name) {
  // Opened anew, as dir may be AT_FDCWD, which cannot be synced.
  Fd readable(ops.open(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() < 0) return errno;
  return ops.sync(readable.get()) != 0 && errno != EINVAL ? errno : 0;
}

}  // namespace vxt
