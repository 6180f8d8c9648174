#include "text/comments.h"

#include <string_view>

#include "text/characters.h"
#include "text/kanji_encoding.h"

namespace vxt {
namespace {

constexpr std::string_view kArrowLegend = "Legend(Arrow)";

// The record as its comment shows it: letter, count and tail text. With --kanji the text is
// decoded as a string's is, so that the whole picture is UTF-8. Returns how many byte sequences
// were not valid in the encoding, and the first of them.
template <typename Put>
int put_record_text(const ConverterState& state, Put put, std::string_view& first_invalid) {
  const InputRecord& record = state.record;
  put(record.command_letter);
  put(",");
  if (state.options.kanji == KanjiEncoding::none) {
    put(record.count_text);
    put(",");
    put(record.tail_text);
    return 0;
  }
  int invalid = put_as_utf8(record.count_text, state.options.kanji, put, first_invalid);
  put(",");
  std::string_view first_in_tail;
  int in_tail = put_as_utf8(record.tail_text, state.options.kanji, put, first_in_tail);
  if (invalid == 0) first_invalid = first_in_tail;
  return invalid + in_tail;
}

}  // namespace

void copy_as_comment(ConverterState& state) {
  const InputRecord& record = state.record;
  std::string_view first_invalid;
  if (record.command_letter == "%") {
    // In pieces, so that a long comment is shown without a copy of it.
    MessageSink& console = *state.console;
    put_record_text(state, [&](std::string_view piece) { console.write(piece); }, first_invalid);
    console.line_end();
  }
  LineWriter& work = *state.work;
  if (record.command_letter != "%") work.put('%');
  int invalid = put_record_text(state, [&](std::string_view piece) { work.put(piece); },
                                first_invalid);
  work.end_line();
  warn_invalid_bytes(state, invalid, first_invalid);
  if (!state.options.noblcknarrw) {
    state.arrow_state = record.tail_text == kArrowLegend ? ConverterState::kArrowArmed
                                                         : ConverterState::kArrowOff;
  }
  ++state.line_tally;
}

}  // namespace vxt
