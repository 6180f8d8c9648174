#pragma once

#include <memory>

#include "platform/placement/file_system.h"
#include "platform/placement/output_target.h"

namespace vxt {

/// An output written to a new file in the target's directory, which is renamed over the
/// target's name at the commit: anonymous until then where the file system allows (not even
/// SIGKILL leaves it behind), else under a temporary name that an ending signal removes.
/// Uncommitted, it goes, and an earlier output stays as it was.
class NewFileOutput : public OutputFile {
 public:
  explicit NewFileOutput(OutputTarget target) : target_(std::move(target)) {}
  ~NewFileOutput() override { drop(); }

  /// Makes the new file, or takes `made`, a new anonymous file in the target's directory that
  /// already holds what was written (anonymous_file_beside); 0 or the errno of the creation.
  int create(Fd made = Fd());
  int fd() const { return fd_.get(); }

  void write(const char* data, size_t size) override;
  void reserve(uint64_t size) override;
  /// Flushes the new file, renames it over the target's name and flushes the directory, unless
  /// that name now leads to the input or a signal that ends the run is already waiting: then
  /// the earlier output stays as it was, and the signal ends the run when the commit lets it
  /// through.
  void commit() override;

 private:
  /// The named new file renamed over the target's; false where a waiting signal kept the
  /// earlier output.
  bool put_in_place();
  int create_named(int flags, int anonymous);
  void drop();

  OutputTarget target_;
  Fd fd_;
  std::string temp_;
};

/// A new anonymous file in `dir` that a NewFileOutput can later name; none where the file system
/// makes no such file, or it could not be named.
Fd anonymous_file_beside(FileOperations& ops, int dir);

/// A new output where no file is: mode 0666 less the umask, as a shell redirection makes it.
/// `made`, where given, is its file (NewFileOutput::create).
std::unique_ptr<OutputFile> create_new_output(OutputTarget target, Fd made = Fd());

/// A replacement of the regular file at the target's name that keeps its owner, mode and extended
/// attributes (its ACL among them), like `cp -a`; none when the directory refuses a new file or one
/// of them cannot be read or kept (the target is then written through). `made`, where given, is
/// its file.
std::unique_ptr<OutputFile> try_replacing(const OutputTarget& target, Fd made = Fd());

}  // namespace vxt
