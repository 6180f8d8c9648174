#pragma once

#include <string>

#include "platform/placement/output_rules.h"
#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// What every way of putting an output in place needs: where the target is (its directory,
/// held open, and its name there), how the user named it, and the input it must never be.
struct OutputTarget {
  /// The operations that every step takes.
  FileOperations* ops;
  Fd dir;
  std::string leaf;
  /// The output as the user named it, for messages.
  std::string name;
  std::string input_name;
  /// The input file as it was opened.
  FileFacts input;

  /// A copy with a directory descriptor of its own; ends the run when none is left.
  OutputTarget copy() const;
  /// The file at the leaf now, a link itself (not followed); false when there is none.
  bool look(FileFacts& facts, bool follow = false) const;
  /// Ends the run: the file about to be written is the input.
  [[noreturn]] void fail_is_input() const;
  /// Ends the run: another file took the name of the one planned, and is left as it is.
  [[noreturn]] void fail_swapped() const;
};

}  // namespace vxt
