/*
 * Implements FileOperations with the Linux system calls. The class holds no data, so what lasts
 * between calls lies in the descriptors and the process itself. The tests derive from it and
 * override single calls, such as write_at, while the others still reach the system.
 */
#pragma once

#include "platform/system/file_operations.h"

namespace vxt {

/// The file operations as the system makes them.
class PosixFileOperations : public FileOperations {
 public:
  // Default arguments go by the static type, so the 0 is repeated here for calls made through this
  // class.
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
  // Leaves the file position alone, unlike read, so it can be mixed with read, write and seek on
  // one descriptor; write_at does the same.
  ssize_t read_at(int fd, char* data, size_t size, off_t offset) override;
  ssize_t write(int fd, const char* data, size_t size) override;
  ssize_t write_at(int fd, const char* data, size_t size, off_t offset) override;
  off_t seek(int fd, off_t offset, int whence) override;
  int sync(int fd) override;
  int truncate(int fd, off_t size) override;
  int allocate(int fd, off_t offset, off_t size) override;
  int set_blocking(int fd) override;
  // The lock belongs to the open file description: it lasts until the last duplicate of fd is
  // closed, and a second open of the same file competes for it even within this process.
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
};

}  // namespace vxt
