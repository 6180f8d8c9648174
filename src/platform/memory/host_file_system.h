#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/placement/file_system.h"

namespace vxt {

/// What a name is among the host's files.
struct HostEntry {
  enum class Kind { missing, file, directory };
  Kind kind = Kind::missing;
  uint64_t size = 0;
  bool readable = true;
  /// A regular file, not a FIFO or a device.
  bool regular = true;
};

/// The files as the program that runs the converter holds them: a page's chosen file, or the
/// file system of a JavaScript process. An operation that fails throws the Failure that
/// fail_host builds from the host's error code.
class FileHost {
 public:
  virtual ~FileHost() = default;
  /// What `name` is; a missing name is no failure.
  virtual HostEntry look(const std::string& name) = 0;
  /// Whether the two names lead to the same file.
  virtual bool same_file(const std::string& a, const std::string& b) = 0;
  /// Opens a file for reading.
  virtual std::unique_ptr<ByteSource> open(const std::string& name) = 0;
  /// Opens the host's standard input for reading.
  virtual std::unique_ptr<ByteSource> open_standard_input() = 0;
  /// Starts a file that takes the place of `name` when committed, and not before.
  virtual std::unique_ptr<OutputFile> create(const std::string& name) = 0;
  /// A private work file of the host's own, or none: then the run keeps it in memory.
  virtual std::unique_ptr<WorkFile> create_work_file() { return nullptr; }
};

/// Ends the run with the failure of the host's error `code` ("ENOENT", "EACCES", ...) met on
/// `name` while the run tried `what`, in the words the POSIX build uses.
[[noreturn]] void fail_host(FileHost& host, std::string_view code, const std::string& name,
                            std::string_view what);

/// The file operations of a run over a FileHost; the work file is held in memory.
class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(FileHost& host) : host_(host) {}
  InputProbe probe_input(const std::string& name) override;
  std::unique_ptr<OutputPlan> check_output_name(const std::string& name,
                                                const std::string& input_name) override;
  OpenedInput open_input(const std::string& name) override;
  OpenedInput open_standard_input() override;
  bool is_directory(const std::string& name) override;
  /// The host holds files and directories only.
  bool is_device_or_fifo(const std::string&) override { return false; }
  /// Standard output is the page's, never one of the host's files.
  bool is_standard_output(const FileIdentity&) override { return false; }
  std::string regular_file_start(const std::string& name, size_t size) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(std::unique_ptr<OutputPlan> plan,
                                            const FileIdentity& input) override;

 private:
  FileHost& host_;
};

}  // namespace vxt
