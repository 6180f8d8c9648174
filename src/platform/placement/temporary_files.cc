/*
 * Makes temporary files and gives names to files that have none. anonymous_file first asks for a
 * file that never has a name; where that fails, it creates a named one and unlinks it, leaving the
 * open descriptor as the only way to the data. Linking relies on /proc/self/fd, which
 * can_link_anonymous_files probes beforehand.
 */
#include "platform/placement/temporary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/system/errors_posix.h"
#include "platform/system/signals_posix.h"

namespace vxt {

std::string temp_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

int create_in_temp_directory(FileOperations& ops, const char* stem, std::string& path) {
  path = temp_directory() + "/vxtconv-" + stem + "-XXXXXX";
  std::vector<char> made(path.begin(), path.end());
  made.push_back('\0');
  int fd = ops.open_unique(made.data());
  if (fd >= 0) path = made.data();
  return fd;
}

bool can_link_anonymous_files(FileOperations& ops) {
  return ops.access(AT_FDCWD, "/proc/self/fd", X_OK, 0) == 0;
}

int link_anonymous_file(FileOperations& ops, int fd, int dir, const char* name) {
  std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  // Without AT_SYMLINK_FOLLOW the link in /proc itself would be linked, not the open file.
  int result = ops.link(AT_FDCWD, proc_path.c_str(), dir, name, AT_SYMLINK_FOLLOW);
  // Where /proc refuses, a process that may read any file can link the file itself.
  if (result < 0 && errno != EEXIST) result = ops.link(fd, "", dir, name, AT_EMPTY_PATH);
  return result;
}

Fd anonymous_file(FileOperations& ops, const std::string& what) {
  std::string dir = temp_directory();
  // With O_TMPFILE, O_EXCL keeps the file from being linked to a name later.
  int fd = ops.open(AT_FDCWD, dir.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return Fd(fd);
  // No signal may come between the creation and the removal.
  EndingSignalsHeld held;
  std::string path;
  fd = create_in_temp_directory(ops, "work", path);
  if (fd < 0) fail_errno(errno, path, dir, what);
  ops.unlink(AT_FDCWD, path.c_str());
  return Fd(fd);
}

}  // namespace vxt
