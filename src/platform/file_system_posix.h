#pragma once

#include <cstddef>
#include <string>

#include "platform/file_system.h"

namespace vxt {

/// Writes all bytes to a file descriptor; ends the run with the system's text on an error,
/// naming `name` and saying what could not be done (`what`).
void write_all(int fd, const char* data, size_t size, const std::string& name,
               const char* what);

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file of
/// ours takes its number; read-only for 1 and 2 and write-only for 0, so that using it fails as
/// using a closed descriptor does.
void hold_standard_descriptors();

/// Files over POSIX. An output is written to a file of its own and takes the place of the
/// target only when committed: renamed over it, or copied into it when the target has other
/// names, is reached through a symbolic link, or cannot be replaced with its owner kept. The
/// work file is an anonymous file in TMPDIR.
class PosixFileSystem : public FileSystem {
 public:
  InputProbe probe_input(const std::string& name) override;
  void check_output_name(const std::string& name, const std::string& input_name) override;
  std::unique_ptr<ByteSource> open_input(const std::string& name) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(const std::string& name) override;
};

}  // namespace vxt
