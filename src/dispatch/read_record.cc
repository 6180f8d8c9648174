/*
 * Parses one input line into the state's record and hands the state to the handler for the
 * record's letter. Parsing has to come first, since the switch reads the letter just stored.
 */
#include "dispatch/read_record.h"

#include "draw/arrows.h"
#include "draw/circles.h"
#include "text/comments.h"
#include "draw/lines_and_boxes.h"
#include "draw/state_records.h"
#include "record/parse_record.h"
#include "text/fonts.h"
#include "text/horizontal_strings.h"

namespace vxt {
namespace {

// The one place that knows the record letters: those of the handlers below.
constexpr std::string_view kHandledLetters = "VAOMNLTCBPDFSK";

// The cases and kHandledLetters must list the same letters, or is_comment_letter would disagree
// with what happens here. An empty letter becomes '\0', which matches no case and ends as a
// comment.
void dispatch(ConverterState& state) {
  std::string_view letter = state.record.command_letter;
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

bool is_comment_letter(std::string_view letter) {
  // The empty test guards letter[0]. Case matters: "l" is a comment letter, "L" is not.
  return letter.empty() || kHandledLetters.find(letter[0]) == std::string_view::npos;
}

void read_record(ConverterState& state, std::string_view line, size_t slack) {
  parse_record(state.record, line, slack);
  dispatch(state);
}

}  // namespace vxt
