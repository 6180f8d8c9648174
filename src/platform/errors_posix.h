#pragma once

#include <string>

namespace vxt {

/// The system's failure text for errno `err` met on `path`.
std::string errno_text(int err, const std::string& path);

/// Ends the run with the failure text of errno `err` met on `path`.
[[noreturn]] void fail_errno(int err, const std::string& path);

/// The directory part of `path` ("." when it has none).
std::string directory_of(const std::string& path);

}  // namespace vxt
