#include "text/vertical_strings.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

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

void write_stack_byte(ConverterState& state, char c) {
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

// The blank replacement is for S strings; K bytes stand as they are.
void write_stack_item(ConverterState& state, const TextChar& c, StringKind kind) {
  if (!c.plain())
    write_utf8(state, c);
  else
    write_stack_byte(
        state, kind == StringKind::k ? c.byte() : static_cast<char>(printable_code(c.measured[0])));
}

// The row's width: the widest of the bytes that measure its character.
int16_t row_width(const ConverterState& state, const TextChar& c, StringKind kind) {
  int16_t widest = 0;
  for (uint8_t i = 0; i < c.measured_length; ++i)
    widest = std::max(widest, byte_advance(state, kind, c.measured[i]));
  return widest;
}

bool right_of_middle(const ConverterState& state) {
  double middle = (static_cast<double>(state.box.xmin) + state.box.xmax) / 2;
  return written_x(state, state.pen_x) > middle;
}

// With -SMALL the font shrinks by the height available over the height needed; where that
// ratio is undefined (nothing between top and ymin) or asks for a size beyond 16 bits, the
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

bool is_byte(const TextChar& c, char byte) { return c.plain() && c.byte() == byte; }

bool is_break_blocker(const TextChar& c) {
  return c.plain() &&
         std::string_view("\\-AEIOU").find(to_upper(c.byte())) != std::string_view::npos;
}

// The break of an S string: after how many characters the head ends (0: no split). May
// insert a backslash, the stack's hyphen, at the break or turn a hyphen before it into one.
size_t s_string_break(std::vector<TextChar>& text) {
  size_t r = text.size() / 2;
  while (r > 0 && is_break_blocker(text[r])) --r;
  if (r == 0) return 0;
  if (!is_byte(text[r - 1], '\\') && !is_byte(text[r], ' '))
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(r++), plain_char('\\'));
  if (is_byte(text[r - 1], '-')) text[r - 1] = plain_char('\\');
  return r;
}

// Characters that fit between the written pen y and ymax. n * h is formed exactly: cut to 16
// bits it would wrap for a label of a dozen characters and lose the head's padding.
double rows_below_top(const ConverterState& state, size_t n, float height) {
  int16_t room = add16(add16(state.pen_y, state.box.ymax), state.origin_y);
  return std::floor(
      static_cast<double>(n) * room /
      (static_cast<double>(height) * static_cast<double>(single_from_bits(kRowSpacingBits))));
}

// Writes `text` as a \shortstack, one character per row, at the written x of pen x `x`, ends
// the line and notes its far corner; returns the height of its rows.
float write_shortstack(ConverterState& state, std::span<const TextChar> text, StringKind kind,
                       int16_t x) {
  LineWriter& work = *state.work;
  work.put("\\shortstack{");
  int16_t widest = 0;
  float height = 0.0f;
  double row_height = char_height(state, string_height_index(state, kind));
  for (size_t i = 0; i < text.size(); ++i) {
    height = to_single(row_height + height);
    widest = std::max(widest, row_width(state, text[i], kind));
    write_stack_item(state, text[i], kind);
    work.put(i + 1 == text.size() ? "}}}" : " \\\\ ");
  }
  if (text.empty()) work.put("}}}");
  work.end_line();
  int16_t y0 = written_y(state, state.pen_y);
  note_point(state, add16(written_x(state, x), widest), real_to_int16(y0 + spaced(height)));
  return height;
}

// The head of a split stack, in a column of its own one column step left of pen x `x`.
void write_head_column(ConverterState& state, std::span<const TextChar> head, StringKind kind,
                       int16_t x, int16_t y0) {
  int16_t head_x = sub16(x, column_step(state));
  int16_t x2 = written_x(state, head_x);
  begin_put(state, x2, y0);
  state.work->put("{{").put(state.font_command);
  note_point(state, x2, y0);
  write_shortstack(state, head, kind, head_x);
  ++state.line_tally;
}

// A stack of `height` too tall for the frame, at pen x `x`: its tail in the first column and
// its head beside it; returns the height of the first column.
float split_stack(ConverterState& state, std::vector<TextChar>& text, StringKind kind, float height,
                  int16_t x, int16_t y0) {
  size_t n = text.size();
  double fit = rows_below_top(state, n, height);
  size_t r = kind == StringKind::k ? n / 2 : s_string_break(text);
  if (r == 0 && kind == StringKind::s) return write_shortstack(state, text, kind, x);
  std::vector<TextChar> head(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(r));
  if (static_cast<double>(r) <= fit) head.resize(static_cast<size_t>(fit), plain_char(' '));
  float tail_height = write_shortstack(state, std::span<const TextChar>(text).subspan(r), kind, x);
  write_head_column(state, head, kind, x, y0);
  return tail_height;
}

}  // namespace

void write_rotated(ConverterState& state, StringKind kind) {
  LineWriter& work = *state.work;
  int16_t x = written_x(state, state.pen_x);
  int16_t y = written_y(state, state.pen_y);
  begin_put(state, x, y);
  work.put("{\\special{rt 0 0 -1.57080}%").end_line();
  work.put('{').put(state.font_command).put(' ').put("\\makebox(0,0)[bl]{");
  int16_t h = real_to_int16(std::floor(char_height(state, string_height_index(state, kind))));
  note_point(state, add16(sub16(state.pen_x, h), state.origin_x), y);
  write_characters(state, kind, PenDirection::up_the_page);
  work.put("}}%").end_line();
  work.put("\\special{rt 0 0 0}}").end_line();
  note_point(state, x, written_y(state, state.pen_y));
}

void write_stacked(ConverterState& state, StringKind kind) {
  std::vector<TextChar> text = string_characters(state);
  size_t n = text.size();
  float height =
      to_single(static_cast<double>(n) * char_height(state, string_height_index(state, kind)));
  int16_t shift = char_advance(state, state.font_style, 'W');
  int16_t y0 = written_y(state, state.pen_y);
  int16_t top = real_to_int16(y0 + spaced(height));
  bool small = state.options.small != 0;
  if (!small && right_of_middle(state) && state.box.ymax < top)
    shift = sub16(shift, column_step(state));
  int16_t x = sub16(state.pen_x, shift);
  if (small && state.box.ymax < top) shrink_font(state, top);
  int16_t x1 = written_x(state, x);
  begin_put(state, x1, y0);
  state.work->put("{{").put(state.font_command).put(' ');
  note_point(state, x1, y0);
  float written = !small && state.box.ymax < top ? split_stack(state, text, kind, height, x, y0)
                                                 : write_shortstack(state, text, kind, x);
  state.pen_y = real_to_int16(state.pen_y - spaced(written));
}

int16_t column_step(const ConverterState& state) {
  double step = static_cast<double>(mul16(kanji_char_width, current_point_size(state))) *
                static_cast<double>(single_from_bits(kColumnFactorBits)) / 10.0;
  return real_to_int16(std::floor(step));
}

}  // namespace vxt
