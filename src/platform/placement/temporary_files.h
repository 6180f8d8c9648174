#pragma once

#include <string>

#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// TMPDIR, or /tmp when it is unset or empty.
std::string temp_directory();

/// A new file of mode 0600 in TMPDIR named "vxtconv-STEM-" and six letters that make it
/// unique; its path in `path`. -1 with errno when none can be made (`path` then shows the
/// pattern).
int create_in_temp_directory(FileOperations& ops, const char* stem, std::string& path);

/// Whether an anonymous file can be given a name, through /proc/self/fd.
bool can_link_anonymous_files(FileOperations& ops);

/// Gives the anonymous file `fd` the name `name` in `dir`; what linkat returns.
int link_anonymous_file(FileOperations& ops, int fd, int dir, const char* name);

/// A file in TMPDIR that no other process can reach: anonymous where the file system allows,
/// else removed at once. Ends the run with `what` when it cannot be made.
Fd anonymous_file(FileOperations& ops, const std::string& what);

}  // namespace vxt
