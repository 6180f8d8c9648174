#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// Reads what is there, retrying after a signal; ends the run with the system's text on an
/// error, naming `name` and saying what could not be done (`what`).
size_t read_some(FileOperations& ops, int fd, char* data, size_t size, const std::string& name,
                 const char* what);

/// Writes all bytes to a file descriptor; ends the run as read_some does.
void write_all(FileOperations& ops, int fd, const char* data, size_t size, const std::string& name,
               const char* what);

/// Reads up to `size` bytes at `offset`, retrying after a signal; 0 at the end, -1 with errno
/// on an error.
ssize_t read_block_at(FileOperations& ops, int fd, char* data, size_t size, off_t offset);

/// Writes all bytes at `offset`; 0 or errno.
int write_all_at(FileOperations& ops, int fd, const char* data, size_t size, off_t offset);

/// Closes `fd` with a check, so that a late write error (NFS, quota) is not lost; 0 or errno.
int close_checked(FileOperations& ops, Fd& fd);

/// Makes the names in a directory durable: flushes the directory `name` (from `dir`); 0 or
/// errno. A file system that cannot flush a directory (EINVAL) makes its names lasting by
/// itself.
int flush_directory(FileOperations& ops, int dir, const char* name);

}  // namespace vxt
