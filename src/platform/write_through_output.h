#pragma once

#include "platform/file_system.h"
#include "platform/output_target.h"

namespace vxt {

/// Writes into the target itself, the way a shell redirection does, but only when committed:
/// until then the bytes wait in an anonymous file in TMPDIR. For a target with other names and
/// one that cannot be replaced with its owner kept.
class WriteThroughOutput : public OutputFile {
 public:
  /// `planned` is the target as it was at set-up.
  WriteThroughOutput(OutputTarget target, const FileFacts& planned);

  void write(const char* data, size_t size) override;
  void commit() override;

 private:
  OutputTarget target_;
  FileFacts planned_;
  Fd held_;
  std::string held_dir_;
};

}  // namespace vxt
