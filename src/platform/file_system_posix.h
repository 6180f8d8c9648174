#pragma once

#include <cstddef>
#include <string>

#include "platform/file_system.h"

namespace vxt {

/// Writes all bytes to a file descriptor; ends the run with the system's text on an error.
void write_all(int fd, const char* data, size_t size, const std::string& path);

/// Files over POSIX: outputs are written beside the target and renamed into place, the work
/// file is an anonymous file in TMPDIR.
class PosixFileSystem : public FileSystem {
 public:
  InputProbe probe_input(const std::string& name) override;
  void check_output_name(const std::string& name) override;
  std::unique_ptr<ByteSource> open_input(const std::string& name) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(const std::string& name) override;
};

}  // namespace vxt
