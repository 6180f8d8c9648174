#include "platform/placement/backup_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vxt {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// The magic numbers of tmpfs and ramfs, which hold their files in memory only.
constexpr long kTmpfs = 0x01021994;
constexpr long kRamfs = 0x858458f6;

// The folder that the backup folder hangs from, and the folders from it down to it.
bool backup_base(std::string& base, std::vector<const char*>& below) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    base = state;
    below = {"vxtconv"};
    return true;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return false;
  base = home;
  below = {".local", "state", "vxtconv"};
  return true;
}

BackupFolder failed(BackupFolder folder, int error) {
  folder.dir.reset();
  folder.error = error;
  return folder;
}

// Opens `name` in `dir`, making it where it is missing; the last one is not followed.
Fd open_or_make(FileOperations& ops, int dir, const char* name, bool last) {
  int flags = kFolderFlags | (last ? O_NOFOLLOW : 0);
  Fd opened(ops.open(dir, name, flags));
  if (opened.get() >= 0 || errno != ENOENT) return opened;
  if (ops.make_directory(dir, name, 0700) != 0 && errno != EEXIST) return Fd();
  // The new folder's name lasts before anything is kept in it.
  if (ops.sync(dir) != 0 && errno != EINVAL) return Fd();
  return Fd(ops.open(dir, name, flags));
}

}  // namespace

std::string backup_folder_path() {
  std::string path;
  std::vector<const char*> below;
  if (!backup_base(path, below)) return "";
  for (const char* name : below) path += std::string("/") + name;
  return path;
}

std::string backup_name_of_file(dev_t dev, ino_t ino) {
  return std::to_string(dev) + "-" + std::to_string(ino) + ".vxtconv-backup";
}

BackupFolder look_at_backup_folder(FileOperations& ops) {
  BackupFolder folder;
  folder.path = backup_folder_path();
  if (folder.path.empty()) return folder;
  folder.dir = Fd(ops.open(AT_FDCWD, folder.path.c_str(), kFolderFlags | O_NOFOLLOW));
  // Where no run could have made it, no run left a backup in it.
  if (folder.dir.get() < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES &&
      errno != ELOOP)
    folder.error = errno;
  return folder;
}

BackupFolder open_backup_folder(FileOperations& ops) {
  BackupFolder folder;
  std::vector<const char*> below;
  if (!backup_base(folder.path, below)) {
    folder.unfit = "neither XDG_STATE_HOME nor HOME names a folder to keep it in";
    return folder;
  }
  folder.dir = Fd(ops.open(AT_FDCWD, folder.path.c_str(), kFolderFlags));
  int error = errno;
  for (size_t i = 0; i < below.size() && folder.dir.get() >= 0; ++i) {
    folder.path += std::string("/") + below[i];
    Fd next = open_or_make(ops, folder.dir.get(), below[i], i + 1 == below.size());
    error = errno;
    folder.dir = std::move(next);
  }
  if (folder.dir.get() < 0 && (error == ENOTDIR || error == ELOOP)) {
    folder.unfit = "the backup folder " + folder.path +
                   " is no folder (a symbolic link there is not followed)";
    return folder;
  }
  if (folder.dir.get() < 0) return failed(std::move(folder), error);
  struct stat info;
  if (ops.stat_open(folder.dir.get(), info) != 0) return failed(std::move(folder), errno);
  struct statfs kind;
  if (ops.stat_file_system(folder.dir.get(), kind) != 0) return failed(std::move(folder), errno);
  if (info.st_uid != ops.effective_user() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    folder.unfit = "the backup folder " + folder.path + " is another user's or others may write it";
  else if (kind.f_type == kTmpfs || kind.f_type == kRamfs)
    folder.unfit = "the backup folder " + folder.path +
                   " lies on a file system in memory, which keeps nothing past a restart";
  if (!folder.unfit.empty()) folder.dir.reset();
  return folder;
}

}  // namespace vxt
