#include "draw/comments.h"

#include <string_view>

namespace vxt {
namespace {

constexpr std::string_view kArrowLegend = "Legend(Arrow)";

}  // namespace

void copy_as_comment(ConverterState& state) {
  const InputRecord& record = state.record;
  if (record.command_letter == "%") {
    // In pieces, so that a long comment is shown without a copy of it.
    MessageSink& console = *state.console;
    console.write(record.command_letter);
    console.write(",");
    console.write(record.count_text);
    console.write(",");
    console.write(record.tail_text);
    state.console->line_end();
  }
  LineWriter& work = *state.work;
  if (record.command_letter != "%") work.put('%');
  work.put(record.command_letter).put(',').put(record.count_text).put(',').put(record.tail_text);
  work.end_line();
  if (!state.options.noblcknarrw) state.arrow_state = record.tail_text == kArrowLegend ? 0 : 4;
  ++state.line_tally;
}

}  // namespace vxt
