#include "text/characters.h"

#include "text/metrics.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

void move_pen(ConverterState& state, int16_t advance, PenDirection direction) {
  if (direction == PenDirection::along_x)
    state.pen_x = real_to_int16(static_cast<double>(state.pen_x) + advance);
  else
    state.pen_y = real_to_int16(static_cast<double>(state.pen_y) - advance);
}

void write_single_byte(ConverterState& state, unsigned char code) {
  if (code == ' ')
    state.work->put(state.options.wide ? "\\phantom{E}" : "~");
  else if (is_special_char(static_cast<char>(code)))
    write_escaped_char(state, static_cast<char>(code));
  else
    state.work->put(static_cast<char>(code));
}

}  // namespace

void write_escaped_char(ConverterState& state, char c) {
  LineWriter& work = *state.work;
  if (c == '\\')
    work.put("{\\vipt $|$}");
  else if (backslash_chars.find(c) != std::string_view::npos)
    work.put('\\').put(c);
  else if (math_chars.find(c) != std::string_view::npos)
    work.put('$').put(c).put('$');
  else
    work.put("{\\tt\\symbol{'").put(c == '^' ? "136}}" : "176}}");
}

bool is_special_char(char c) { return special_chars.find(c) != std::string_view::npos; }

unsigned char printable_code(unsigned char c) { return c < 32 || c > 126 ? ' ' : c; }

void collapse_backslashes(std::string& text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\\' || i + 1 == text.size() || text[i + 1] != '\\') collapsed += text[i];
  text = std::move(collapsed);
}

void begin_put(ConverterState& state, int16_t x, int16_t y) {
  state.work->put("\\put(").put_int(x).put(',').put_int(y).put(')');
}

void write_characters(ConverterState& state, bool kanji, PenDirection direction) {
  for (char byte : state.record.tail_text) {
    if (kanji) {
      state.work->put(byte);
      move_pen(state, kanji_advance(state), direction);
    } else {
      unsigned char code = printable_code(static_cast<unsigned char>(byte));
      write_single_byte(state, code);
      move_pen(state, char_advance(state, state.font_style, code), direction);
    }
  }
}

}  // namespace vxt
