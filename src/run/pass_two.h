#pragma once

#include <cstddef>

#include "base/byte_sink.h"
#include "base/converter_state.h"
#include "base/line_writer.h"
#include "platform/placement/file_system.h"
#include "platform/terminal/console.h"

namespace vxt {

/// Bytes of the work file that pass 2 reads at a time.
constexpr size_t kPassTwoBlockSize = size_t{1} << 18;

/// What pass 1 knows of the work file's lines.
enum class WorkLines {
  unknown,
  /// Every line ends with CR LF and holds no CR, LF, NUL or Ctrl-Z of its own.
  plain,
};

/// How pass 2 shows its progress: a star on the console after every interval-th line.
struct Stars {
  Console& console;
  long long interval;
  /// Whether the picture goes to the console as well, where each star then stands after the
  /// text copied before it.
  bool to_console = false;
  /// No star at all (--quiet).
  bool quiet = false;
};

/// Pass 2: copies the work file to `out` line by line by the reading rules, each line ended with
/// CR LF, showing the stars; returns the number of lines copied.
long long pass_two(ByteSource& work, LineWriter& out, const Stars& stars,
                   WorkLines lines = WorkLines::unknown, size_t block_size = kPassTwoBlockSize);

/// The stars of `lines` lines, where they are in the output already and pass 2 copies none.
/// Not for the console, where the stars stand between the picture's lines.
void show_stars(const Stars& stars, long long lines);

}  // namespace vxt
