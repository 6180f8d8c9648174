#include "cli/file_names.h"

namespace vxt {
namespace {

// Where the file name proper starts: after the directories, which end at "/" or "\", and after
// a prefix up to a first ":".
size_t proper_name_start(const std::string& name) {
  size_t proper = name.find(':');
  proper = proper == std::string::npos ? 0 : proper + 1;
  size_t separator = name.find_last_of("/\\");
  if (separator != std::string::npos && separator + 1 > proper) proper = separator + 1;
  return proper;
}

const char* extension(FileKind kind) {
  switch (kind) {
    case FileKind::input: return ".vxt";
    case FileKind::svg_output: return ".svg";
    default: return ".tex";
  }
}

}  // namespace

void complete_file_name(std::string& name, FileKind kind) {
  if (name.empty()) return;
  if (name.find('.', proper_name_start(name)) == std::string::npos) name += extension(kind);
}

void place_in_directory(std::string& output_name, const std::string& input_name, FileKind kind) {
  if (!output_name.ends_with('/')) return;
  std::string base = input_name.substr(proper_name_start(input_name));
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  output_name += base + extension(kind);
}

}  // namespace vxt
