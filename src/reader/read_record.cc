/*
 * Splits a record line into a letter, a count, numeric parameters and a tail text, then picks the
 * handler by the letter. The fields go into state.record, which the next record reuses, so
 * parameters that record does not set keep their earlier values. Letters without a handler end in
 * copy_as_comment, which writes the record to the work output behind a "%". Malformed input ends
 * in a failure, with the fields read before it already stored.
 */
#include "reader/read_record.h"

#include "app/failure.h"
#include "draw/arrows.h"
#include "draw/circles.h"
#include "draw/lines_and_boxes.h"
#include "draw/state_records.h"
#include "platform/console.h"
#include "text/fonts.h"
#include "text/horizontal_strings.h"

namespace vxt {
namespace {

constexpr std::string_view kArrowLegend = "Legend(Arrow)";

int16_t field_value(std::string_view field) { return real_to_int16(text_to_number(field)); }

// Position (0-based) of the first "," at or after `from`, or npos.
size_t next_comma(std::string_view line, size_t from) {
  return from >= line.size() ? std::string_view::npos : line.find(',', from);
}

void parse_params(InputRecord& record, std::string_view line, size_t comma) {
  // A count of zero or below reads nothing. Each field needs a "," after it: "Q,3,11,22," stores
  // 11 and 22, then fails on the third.
  for (int i = 1; i <= record.param_count; ++i) {
    size_t next = next_comma(line, comma + 1);
    if (next == std::string_view::npos) fail("Illegal function call");
    int16_t value = field_value(line.substr(comma + 1, next - comma - 1));
    // Fields past the last entry are still checked; their values are dropped.
    if (i <= kParamEntries) record.params[i] = value;
    comma = next;
  }
}

void dispatch(ConverterState& state) {
  const std::string& letter = state.record.command_letter;
  switch (letter.empty() ? '\0' : letter[0]) {
    case 'V': return handle_origin(state);
    case 'A': return handle_line_attributes(state);
    case 'O': return handle_fill_style(state);
    case 'M': return handle_move_to(state);
    case 'N': return handle_move_by(state);
    case 'L': return handle_line(state);
    case 'T': return handle_draw_to(state);
    case 'C': return handle_circle(state);
    case 'B': return handle_box(state);
    case 'P': return handle_point(state);
    case 'D': return handle_polyline(state);
    case 'F': return handle_font(state);
    case 'S': return handle_string(state, false);
    case 'K': return handle_string(state, true);
    default: return copy_as_comment(state);
  }
}

}  // namespace

void parse_record(ConverterState& state, std::string_view line) {
  InputRecord& record = state.record;
  record.command_letter.assign(line.substr(0, line.empty() ? 0 : 1));
  // Position 1 is skipped unchecked. A line of two characters or fewer gives npos, so past the
  // check below substr(2) is in range and size() - 1 cannot wrap.
  size_t comma = next_comma(line, 2);
  if (comma == std::string_view::npos) fail("Illegal function call");
  record.count_text.assign(line.substr(2, comma - 2));
  // The line's last character is left out whatever it is: in "X,2,5,7," comma is 3 and tail_end 7,
  // which gives "5,7"; "L,0," gives an empty tail.
  size_t tail_end = line.size() - 1;
  record.tail_text.assign(comma + 1 < tail_end ? line.substr(comma + 1, tail_end - comma - 1)
                                               : std::string_view());
  record.param_count = field_value(record.count_text);
  parse_params(record, line, comma);
}

void read_record(ConverterState& state, std::string_view line) {
  parse_record(state, line);
  dispatch(state);
}

void copy_as_comment(ConverterState& state) {
  const InputRecord& record = state.record;
  if (record.command_letter == "%") {
    state.console->write(record.command_letter + "," + record.count_text + "," + record.tail_text);
    state.console->line_end();
  }
  LineWriter& work = *state.work;
  if (record.command_letter != "%") work.put('%');
  work.put(record.command_letter).put(',').put(record.count_text).put(',').put(record.tail_text);
  work.end_line();
  // The whole tail must equal the legend, case and spaces included; a nonzero noblcknarrw leaves
  // arrow_state as it was.
  if (!state.options.noblcknarrw) state.arrow_state = record.tail_text == kArrowLegend ? 0 : 4;
  ++state.line_tally;
}

}  // namespace vxt
