#include "cli/file_names.h"

namespace vxt {

void complete_file_name(std::string& name, FileKind kind) {
  if (name.empty()) return;
  size_t proper = name.find(':');
  proper = proper == std::string::npos ? 0 : proper + 1;
  size_t separator = name.find_last_of("/\\");
  if (separator != std::string::npos && separator + 1 > proper) proper = separator + 1;
  if (name.find('.', proper) == std::string::npos) name += kind == FileKind::input ? ".vxt" : ".tex";
}

}  // namespace vxt
