#include "platform/placement/directory_tree_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vxt {
namespace {

int handle_or_error(int fd) { return fd >= 0 ? fd : -errno; }

}  // namespace

int PosixDirectoryTree::open_start(bool absolute) {
  return open_directory(AT_FDCWD, absolute ? "/" : ".");
}

int PosixDirectoryTree::open_directory(int dir, const std::string& name) {
  return handle_or_error(
      ::openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void PosixDirectoryTree::close(int dir) { ::close(dir); }

int PosixDirectoryTree::look(int dir, const std::string& name, FileFacts& facts) {
  struct stat info;
  if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  facts = facts_of(info);
  return 0;
}

int PosixDirectoryTree::look_at(int dir, FileFacts& facts) {
  struct stat info;
  if (::fstat(dir, &info) != 0) return errno;
  facts = facts_of(info);
  return 0;
}

int PosixDirectoryTree::read_link(int dir, const std::string& name, std::string& text) {
  char target[PATH_MAX];
  ssize_t size = ::readlinkat(dir, name.c_str(), target, sizeof target);
  if (size < 0) return errno;
  // A text that fills the buffer may have been cut: it leads nowhere we can know.
  if (static_cast<size_t>(size) == sizeof target) return ENOENT;
  text.assign(target, static_cast<size_t>(size));
  return 0;
}

uid_t PosixDirectoryTree::user() { return ::geteuid(); }

int PosixDirectoryTree::look_at_descriptor(int dir, int descriptor, FileFacts& facts) {
  // Looked up now, while the walk holds `dir`: /proc may number a directory anew once nothing
  // holds it. The process's list and its thread's are two directories of the same descriptors.
  struct stat info;
  if (::fstat(dir, &info) != 0) return errno;
  auto is_dir = [&info](const char* path) {
    struct stat own;
    return ::stat(path, &own) == 0 && own.st_dev == info.st_dev && own.st_ino == info.st_ino;
  };
  if (!is_dir("/proc/self/fd") && !is_dir("/proc/thread-self/fd")) return ENOENT;
  if (::fstat(descriptor, &info) != 0) return errno;
  facts = facts_of(info);
  return 0;
}

}  // namespace vxt
