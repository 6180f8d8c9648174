#include "text/vertical_strings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_rules.h"
#include "text/characters.h"
#include "text/fonts.h"
#include "text/metrics.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// 1.1 as the single 1.100000023841858: the row spacing of a stack.
constexpr uint32_t kRowSpacingBits = 0x3F8CCCCD;
// The single product of the singles 1.1 and 0.3515.
constexpr uint32_t kColumnFactorBits = 0x3EC5F6FE;

// floor(height * 1.1): the height a stack of `height` takes with its row spacing.
double spaced(float height) {
  return std::floor(static_cast<double>(height) *
                    static_cast<double>(single_from_bits(kRowSpacingBits)));
}

void write_stack_item(ConverterState& state, char c) {
  if (c == ' ')
    state.work->put("\\phantom{t}");
  else if (c == '(')
    state.work->put("$\\frown$");
  else if (c == ')')
    state.work->put("$\\smile$");
  else if (is_special_char(c))
    write_escaped_char(state, c);
  else
    state.work->put(c);
}

bool right_of_middle(const ConverterState& state) {
  double middle = (static_cast<double>(state.box.xmin) + state.box.xmax) / 2;
  return written_x(state, state.pen_x) > middle;
}

// With -SMALL the font shrinks by the height available over the height needed; where that
// ratio is undefined (nothing between T and ymin) or asks for a size beyond 16 bits, the
// string keeps the current size.
void shrink_font(ConverterState& state, int16_t top) {
  int16_t available = sub16(state.box.ymax, state.box.ymin);
  int16_t needed = sub16(top, state.box.ymin);
  if (needed == 0) return;
  float ratio = to_single(static_cast<double>(available) / needed);
  double request = std::floor(current_point_size(state) * static_cast<double>(ratio));
  if (request < -32768.0 || request > 32767.0) return;
  select_font(state, static_cast<int16_t>(request));
}

bool is_break_blocker(char c) {
  return std::string_view("\\-AEIOU").find(to_upper(c)) != std::string_view::npos;
}

// The break of an S string: after how many bytes the head ends (0: no split). May insert a
// backslash, the stack's hyphen, at the break or turn a hyphen before it into one.
size_t s_string_break(std::string& text) {
  size_t r = text.size() / 2;
  while (r > 0 && is_break_blocker(text[r])) --r;
  if (r == 0) return 0;
  if (text[r - 1] != '\\' && text[r] != ' ') text.insert(r++, 1, '\\');
  if (text[r - 1] == '-') text[r - 1] = '\\';
  return r;
}

// Characters that fit between Y0 and ymax. n * h is formed exactly: cut to 16 bits it would
// wrap for a label of a dozen characters and lose the head's padding.
double rows_below_top(const ConverterState& state, size_t n, float height) {
  int16_t room = add16(add16(state.pen_y, state.box.ymax), state.origin_y);
  return std::floor(static_cast<double>(n) * room /
                    (static_cast<double>(height) *
                     static_cast<double>(single_from_bits(kRowSpacingBits))));
}

void write_head_column(ConverterState& state, const std::string& head, bool kanji, int16_t y0) {
  state.pen_x = sub16(state.pen_x, column_step(state));
  int16_t x2 = written_x(state, state.pen_x);
  begin_put(state, x2, y0);
  state.work->put("{{").put(state.font_command);
  note_point(state, x2, y0);
  float head_height = 0.0f;
  write_shortstack(state, head, kanji, head_height);
  state.pen_x = add16(state.pen_x, column_step(state));
  ++state.line_tally;
}

void split_stack(ConverterState& state, bool kanji, size_t n, float& height, int16_t y0) {
  double fit = rows_below_top(state, n, height);
  std::string& text = state.record.tail_text;
  size_t r = kanji ? n / 2 : s_string_break(text);
  if (r == 0 && !kanji) {
    write_shortstack(state, text, kanji, height);
    return;
  }
  std::string head = text.substr(0, r);
  std::string rest = text.substr(r);
  if (static_cast<double>(r) <= fit) head.append(static_cast<size_t>(fit) - r, ' ');
  write_shortstack(state, rest, kanji, height);
  write_head_column(state, head, kanji, y0);
}

}  // namespace

void write_rotated(ConverterState& state, bool kanji) {
  LineWriter& work = *state.work;
  int16_t x = written_x(state, state.pen_x);
  int16_t y = written_y(state, state.pen_y);
  begin_put(state, x, y);
  work.put("{\\special{rt 0 0 -1.57080}%").end_line();
  work.put('{').put(state.font_command).put(' ').put("\\makebox(0,0)[bl]{");
  int16_t h = real_to_int16(std::floor(char_height(state, string_height_index(state, kanji))));
  note_point(state, add16(sub16(state.pen_x, h), state.origin_x), y);
  write_characters(state, kanji, PenDirection::up_the_page);
  work.put("}}%").end_line();
  work.put("\\special{rt 0 0 0}}").end_line();
  note_point(state, x, written_y(state, state.pen_y));
}

void write_stacked(ConverterState& state, bool kanji) {
  size_t n = state.record.tail_text.size();
  float height = to_single(static_cast<double>(n) *
                           char_height(state, string_height_index(state, kanji)));
  int16_t shift = char_advance(state, state.font_style, 'W');
  int16_t y0 = written_y(state, state.pen_y);
  int16_t top = real_to_int16(y0 + spaced(height));
  bool small = state.options.small != 0;
  if (!small && right_of_middle(state) && state.box.ymax < top)
    shift = sub16(shift, column_step(state));
  state.pen_x = sub16(state.pen_x, shift);
  if (small && state.box.ymax < top) shrink_font(state, top);
  int16_t x1 = written_x(state, state.pen_x);
  begin_put(state, x1, y0);
  state.work->put("{{").put(state.font_command).put(' ');
  note_point(state, x1, y0);
  if (!small && state.box.ymax < top)
    split_stack(state, kanji, n, height, y0);
  else
    write_shortstack(state, state.record.tail_text, kanji, height);
  state.pen_x = add16(state.pen_x, shift);
  state.pen_y = real_to_int16(state.pen_y - spaced(height));
}

void write_shortstack(ConverterState& state, std::string_view text, bool kanji, float& height) {
  LineWriter& work = *state.work;
  work.put("\\shortstack{");
  int16_t widest = 0;
  height = 0.0f;
  double row_height = char_height(state, string_height_index(state, kanji));
  for (size_t i = 0; i < text.size(); ++i) {
    // The blank replacement is for S strings; K bytes stand as they are.
    unsigned char code = static_cast<unsigned char>(text[i]);
    if (!kanji) code = printable_code(code);
    int16_t width = kanji ? kanji_advance(state) : char_advance(state, state.font_style, code);
    height = to_single(row_height + height);
    widest = std::max(widest, width);
    write_stack_item(state, static_cast<char>(code));
    work.put(i + 1 == text.size() ? "}}}" : " \\\\ ");
  }
  if (text.empty()) work.put("}}}");
  work.end_line();
  int16_t y0 = written_y(state, state.pen_y);
  note_point(state, add16(written_x(state, state.pen_x), widest),
             real_to_int16(y0 + spaced(height)));
}

int16_t column_step(const ConverterState& state) {
  double step = static_cast<double>(mul16(kanji_char_width, current_point_size(state))) *
                static_cast<double>(single_from_bits(kColumnFactorBits)) / 10.0;
  return real_to_int16(std::floor(step));
}

}  // namespace vxt
