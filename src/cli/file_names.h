#pragma once

#include <string>

namespace vxt {

/// Which default extension a name gets.
enum class FileKind { input, output };

/// Adds the default extension (".vxt" or ".tex") when the file name proper holds no ".".
/// Directories end at "/" or "\"; everything before a first ":" is a prefix too.
void complete_file_name(std::string& name, FileKind kind);

}  // namespace vxt
