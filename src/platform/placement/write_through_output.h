#pragma once

#include "platform/placement/file_system.h"
#include "platform/placement/output_target.h"

namespace vxt {

/// Writes into the target itself, the way a shell redirection does, but only when committed:
/// until then the bytes wait in an anonymous file in TMPDIR. For a target with other names and
/// one that cannot be replaced with its owner and attributes kept.
///
/// The commit opens the target without blocking and without following a link, and goes on
/// only when it is still the file planned. It takes an exclusive lock on it (an open file
/// description lock), so that parallel runs into one target end with one whole output. Then,
/// with every signal held, it copies the old content into a flushed backup beside the target
/// (or in the runner's backup folder where that directory may not be written, named by the
/// file's device and inode), which gets its name only once it is whole where the file system
/// has anonymous files, writes the new content, flushes it, and removes the backup. A
/// failure of any kind on the way puts the old content back; only a kill or a power loss can
/// leave the backup, and every later run into that file finds it there and stops.
class WriteThroughOutput : public OutputFile {
 public:
  /// `planned` is the target as it was when the output was created.
  WriteThroughOutput(OutputTarget target, const FileFacts& planned);

  void write(const char* data, size_t size) override;
  void commit() override;

 private:
  /// The target opened for the commit, locked, and checked to be the file planned.
  Fd open_target();

  OutputTarget target_;
  FileFacts planned_;
  Fd held_;
  std::string held_dir_;
};

/// The name of the backup beside a target named `leaf`, the file `ino`: NAME.vxtconv-backup,
/// or INO.vxtconv-backup where that name would be too long.
std::string backup_name(const std::string& leaf, ino_t ino);

}  // namespace vxt
