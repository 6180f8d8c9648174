/*
 * Parses a record line and passes it to the function that handles its letter. The list of letters
 * is expanded at compile time into a table indexed by byte, and both the dispatch and the two
 * letter queries look there, so their answers agree. Handlers receive nothing but the state, so
 * parsing has to fill state.record first.
 */
#include "dispatch/read_record.h"

#include <array>

#include "draw/arrows.h"
#include "draw/circles.h"
#include "draw/lines_and_boxes.h"
#include "draw/state_records.h"
#include "record/parse_record.h"
#include "text/comments.h"
#include "text/fonts.h"
#include "text/horizontal_strings.h"

namespace vxt {
namespace {

using Handler = void (*)(ConverterState&);

// Separate functions give handle_string the one-argument form of a Handler, and their addresses
// let is_string_letter recognise the two letters.
void handle_s_string(ConverterState& state) { handle_string(state, StringKind::s); }
void handle_k_string(ConverterState& state) { handle_string(state, StringKind::k); }

struct LetterHandler {
  char letter;
  Handler handle;
};

// The one place that knows the record letters: every letter that a handler takes. The others
// are copied as comments.
constexpr LetterHandler kHandlers[] = {
    {'V', handle_origin},   {'A', handle_line_attributes}, {'O', handle_fill_style},
    {'M', handle_move_to},  {'N', handle_move_by},         {'L', handle_line},
    {'T', handle_draw_to},  {'C', handle_circle},          {'B', handle_box},
    {'P', handle_point},    {'D', handle_polyline},        {'F', handle_font},
    {'S', handle_s_string}, {'K', handle_k_string},
};

// The handler by the letter's byte; none for a letter copied as a comment.
constexpr auto kHandlerOf = [] {
  // The empty braces set all 256 entries to null, so a letter not listed, such as a lower-case
  // 'v', has no handler.
  std::array<Handler, 256> table{};
  for (const LetterHandler& entry : kHandlers)
    table[static_cast<unsigned char>(entry.letter)] = entry.handle;
  return table;
}();

Handler handler_of(std::string_view letter) {
  // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
  return letter.empty() ? nullptr : kHandlerOf[static_cast<unsigned char>(letter[0])];
}

void dispatch(ConverterState& state) {
  Handler handle = handler_of(state.record.command_letter);
  if (handle != nullptr) return handle(state);
  // Only records without a handler get here, so an L or V between the points of an arrow head does
  // not switch the heads off.
  copy_as_comment(state);
  arm_by_comment(state);
}

}  // namespace

bool is_comment_letter(std::string_view letter) { return handler_of(letter) == nullptr; }

bool is_string_letter(std::string_view letter) {
  // Null for an empty or unlisted letter, which equals neither function, so the answer is false.
  Handler handle = handler_of(letter);
  return handle == handle_s_string || handle == handle_k_string;
}

void read_record(ConverterState& state, std::string_view line, size_t slack) {
  parse_record(state.record, line, slack);
  dispatch(state);
}

}  // namespace vxt
