#pragma once

#include <string>
#include <string_view>

namespace vxt {

/// The system's failure text for errno `err` met on `path`.
std::string errno_text(int err, const std::string& path);

/// Ends the run with the failure text of errno `err` met on `path`, and a line of our own at
/// `name` (the file as the user named it): what could not be done, why, and the system's own
/// error text, for example "cannot create the output (Permission denied)".
[[noreturn]] void fail_errno(int err, const std::string& path, const std::string& name,
                             std::string_view what);

/// The same where the path is the name.
[[noreturn]] void fail_errno(int err, const std::string& name, std::string_view what);

/// The directory part of `path` ("." when it has none).
std::string directory_of(const std::string& path);

/// Writes the out-of-memory message straight to standard error; for when nothing else can.
void report_out_of_memory_directly();

}  // namespace vxt
