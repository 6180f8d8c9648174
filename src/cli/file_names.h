#pragma once

#include <string>

namespace vxt {

/// Which default extension a name gets.
enum class FileKind { input, output, svg_output };

/// Adds the default extension (".vxt", ".tex", or ".svg" for --svg) when the file name proper holds
/// no ".". Directories end at "/" or "\"; everything before a first ":" is a prefix too.
void complete_file_name(std::string& name, FileKind kind);

/// An output name that ends in "/" names a directory, as for cp and mv: the output goes there
/// under the input's file name with ".tex" (".svg" for --svg) for its extension.
void place_in_directory(std::string& output_name, const std::string& input_name,
                        FileKind kind = FileKind::output);

}  // namespace vxt
