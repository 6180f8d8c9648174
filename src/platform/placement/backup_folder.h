#pragma once

#include <sys/types.h>

#include <string>

#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// The runner's own folder for the backups that cannot go beside their target:
/// $XDG_STATE_HOME/vxtconv, else $HOME/.local/state/vxtconv; "" when neither names an absolute
/// place.
std::string backup_folder_path();

/// The name of the backup of the file `ino` on the device `dev` in that folder: every run into
/// that file, by whatever name, looks there.
std::string backup_name_of_file(dev_t dev, ino_t ino);

/// The backup folder, opened.
struct BackupFolder {
  Fd dir;
  /// Its path, for messages.
  std::string path;
  /// What it lacks when `dir` is not open: "" for a system failure (then in `error`), else why
  /// a backup may not go there.
  std::string unfit;
  int error = 0;
};

/// Opens the backup folder as it stands, to look for a backup left there; `dir` stays closed
/// (and `error` 0) where there is none. A symbolic link at its own name is not followed.
BackupFolder look_at_backup_folder(FileOperations& ops);

/// Opens the backup folder to keep a backup in, making it (mode 0700) and the folders above it
/// in the base where they are missing, each made one flushed in its parent. It must be the
/// runner's, written by nobody else, on a file system whose files outlast a restart.
BackupFolder open_backup_folder(FileOperations& ops);

}  // namespace vxt
