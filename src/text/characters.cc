#include "text/characters.h"

#include <algorithm>
#include <string_view>

#include "base/failure.h"
#include "text/kanji_encoding.h"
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

// The bytes that measure a decoded character: its Shift_JIS bytes as they stand in a
// Shift_JIS text, else the code page's form of it; a character without one counts as two
// bytes above ASCII, and an invalid sequence as the bytes it replaces.
void set_measured(TextChar& c, std::string_view bytes, const DecodedChar& decoded,
                  KanjiEncoding encoding) {
  if (!decoded.valid || encoding == KanjiEncoding::sjis) {
    // A decoded sequence is at most four bytes long.
    size_t n = std::min(bytes.size(), c.measured.size());
    for (size_t i = 0; i < n; ++i) c.measured[i] = static_cast<unsigned char>(bytes[i]);
    c.measured_length = static_cast<uint8_t>(n);
    return;
  }
  uint16_t sjis = sjis_code(decoded.code);
  if (sjis == 0) sjis = 0x8080;
  c.measured_length = sjis > 0xFF ? 2 : 1;
  c.measured[0] = static_cast<unsigned char>(sjis > 0xFF ? sjis >> 8 : sjis);
  c.measured[1] = static_cast<unsigned char>(sjis & 0xFF);
}

std::string hex_bytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char b : bytes) {
    auto v = static_cast<unsigned char>(b);
    if (!text.empty()) text += ' ';
    text += kDigits[v >> 4];
    text += kDigits[v & 0xF];
  }
  return text;
}

}  // namespace

TextChar plain_char(char c) {
  TextChar plain;
  plain.measured[0] = static_cast<unsigned char>(c);
  return plain;
}

bool CharReader::next(TextChar& c) {
  if (at_ == text_.size()) return false;
  std::string_view rest = text_.substr(at_);
  if (encoding_ == KanjiEncoding::none || static_cast<unsigned char>(rest[0]) < 0x80) {
    c.utf8_length = 0;
    c.measured[0] = static_cast<unsigned char>(rest[0]);
    c.measured_length = 1;
    // Where a character begins a backslash byte is a backslash, so its run is found by bytes.
    size_t end = rest[0] == '\\' ? text_.find_first_not_of('\\', at_) : at_ + 1;
    at_ = end == std::string_view::npos ? text_.size() : end;
    return true;
  }
  DecodedChar decoded = decode_char(rest, encoding_);
  std::string_view bytes = rest.substr(0, decoded.length);
  at_ += decoded.length;
  if (!decoded.valid && invalid_count_++ == 0) first_invalid_ = bytes;
  c = TextChar{};
  c.utf8_length = static_cast<uint8_t>(utf8_bytes(decoded.code, c.utf8));
  set_measured(c, bytes, decoded, encoding_);
  return true;
}

void check_string_bytes(ConverterState& state) {
  if (state.options.kanji == KanjiEncoding::none) return;
  CharReader reader(state.options.kanji, state.record.tail_text);
  for (TextChar c; reader.next(c);) {
  }
  warn_invalid_bytes(state, reader.invalid_count(), reader.first_invalid());
}

void warn_invalid_bytes(ConverterState& state, int count, std::string_view first) {
  if (count == 0) return;
  std::string what = count == 1 ? std::string("a byte sequence")
                                : std::to_string(count) + " byte sequences";
  warn(*state.console, state.input_name, state.line_number,
       what + " not valid in " + std::string(encoding_name(state.options.kanji)) + " (" +
           (count == 1 ? "" : "the first: ") + hex_bytes(first) +
           (count == 1 ? ") is" : ") are") + " written as U+FFFD");
}

std::vector<TextChar> string_characters(const ConverterState& state) {
  std::vector<TextChar> chars;
  CharReader reader(state.options.kanji, state.record.tail_text);
  for (TextChar c; reader.next(c);) chars.push_back(c);
  return chars;
}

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

void write_utf8(ConverterState& state, const TextChar& c) {
  state.work->put(std::string_view(c.utf8.data(), c.utf8_length));
}

int16_t byte_advance(const ConverterState& state, bool kanji, unsigned char byte) {
  return kanji ? kanji_advance(state) : char_advance(state, state.font_style, printable_code(byte));
}

void begin_put(ConverterState& state, int16_t x, int16_t y) {
  state.work->put("\\put(").put_int(x).put(',').put_int(y).put(')');
}

void write_characters(ConverterState& state, bool kanji, PenDirection direction) {
  CharReader reader(state.options.kanji, state.record.tail_text);
  for (TextChar c; reader.next(c);) {
    if (!c.plain())
      write_utf8(state, c);
    else if (kanji)
      state.work->put(c.byte());
    else
      write_single_byte(state, printable_code(c.measured[0]));
    for (uint8_t i = 0; i < c.measured_length; ++i)
      move_pen(state, byte_advance(state, kanji, c.measured[i]), direction);
  }
}

}  // namespace vxt
