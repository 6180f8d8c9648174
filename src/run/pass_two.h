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

/// Pass 2: copies the work file to `out` line by line by the reading rules, each line ended with
/// CR LF, and shows a star on the console after every star_interval-th line. `to_console` when
/// `out` goes to the screen, where each star then stands after the text copied before it.
void pass_two(ConverterState& state, ByteSource& work, LineWriter& out, Console& console,
              bool to_console, WorkLines lines = WorkLines::unknown,
              size_t block_size = kPassTwoBlockSize);

/// Pass 2 of --svg: draws the `lines` lines of the work file as an SVG document, with the
/// stars of pass_two; "Input past end of file" where there are none.
void draw_svg(ConverterState& state, WorkFile& work, unsigned long lines, LineWriter& out,
              Console& console, bool to_console);

}  // namespace vxt
