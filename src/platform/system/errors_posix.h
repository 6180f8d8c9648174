#pragma once

#include <string>
#include <string_view>

namespace vxt {

/// The failures of the file system as the original told them apart.
enum class SystemFailure {
  file_not_found,
  path_not_found,
  permission_denied,
  access_error,
  disk_full,
  too_many_files,
  out_of_memory,
  device_io_error,
  bad_file_name,
};

/// Which failure errno `err` met on `path` is; a missing file is told from a missing directory
/// by looking at the directory part of `path`.
SystemFailure classify_errno(int err, const std::string& path);

/// The original's text of a failure ("File not found", "Disk full", ...).
const char* failure_text(SystemFailure failure);

/// The system's failure text for errno `err` met on `path`.
std::string errno_text(int err, const std::string& path);

/// Ends the run with the failure text of errno `err` met on `path`, and a line of our own at
/// `name` (the file as the user named it): what could not be done, why, and the system's own
/// error text, for example "cannot create the output (Permission denied)".
[[noreturn]] void fail_errno(int err, const std::string& path, const std::string& name,
                             std::string_view what);

/// Ends the run with the original's access error ("Path/File access error") and a line of our
/// own at `name` saying why (`cause`).
[[noreturn]] void fail_access(std::string cause, const std::string& name);

/// Ends the run: the output `name` is the input file `input_name`.
[[noreturn]] void fail_is_the_input(const std::string& name, const std::string& input_name);

/// The same where the path is the name.
[[noreturn]] void fail_errno(int err, const std::string& name, std::string_view what);

/// The directory part of `path` ("." when it has none).
std::string directory_of(const std::string& path);

/// Writes "vxtconv: " and `line` straight to standard error, for a notice of the platform
/// that cannot wait for the run's messages (a wait that is about to begin).
void tell_directly(const std::string& line);

/// Writes the out-of-memory message straight to standard error; for when nothing else can.
void report_out_of_memory_directly();

}  // namespace vxt
