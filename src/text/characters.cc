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

void warn_invalid(ConverterState& state, std::string_view first, int count) {
  std::string what = count == 1 ? std::string("a byte sequence")
                                : std::to_string(count) + " byte sequences";
  warn(*state.console, state.input_name, state.line_number,
       what + " not valid in " + std::string(encoding_name(state.options.kanji)) +
           " (" + (count == 1 ? "" : "the first: ") + hex_bytes(first) +
           (count == 1 ? ") is" : ") are") + " written as U+FFFD");
}

std::vector<TextChar> decoded_characters(ConverterState& state, std::string_view text) {
  std::vector<TextChar> chars;
  chars.reserve(text.size());
  std::string_view first_invalid;
  int invalid_count = 0;
  for (size_t i = 0; i < text.size();) {
    DecodedChar decoded = decode_char(text.substr(i), state.options.kanji);
    std::string_view bytes = text.substr(i, decoded.length);
    i += decoded.length;
    if (decoded.code < 0x80) {
      chars.push_back(plain_char(bytes[0]));
      continue;
    }
    if (!decoded.valid && invalid_count++ == 0) first_invalid = bytes;
    TextChar c;
    c.utf8_length = static_cast<uint8_t>(utf8_bytes(decoded.code, c.utf8));
    set_measured(c, bytes, decoded, state.options.kanji);
    chars.push_back(c);
  }
  if (invalid_count > 0 && state.console != nullptr)
    warn_invalid(state, first_invalid, invalid_count);
  return chars;
}

}  // namespace

TextChar plain_char(char c) {
  TextChar plain;
  plain.measured[0] = static_cast<unsigned char>(c);
  return plain;
}

std::vector<TextChar> string_characters(ConverterState& state) {
  const std::string& text = state.record.tail_text;
  std::vector<TextChar> chars;
  if (state.options.kanji != KanjiEncoding::none) {
    chars = decoded_characters(state, text);
  } else {
    chars.reserve(text.size());
    for (char byte : text) chars.push_back(plain_char(byte));
  }
  collapse_backslashes(chars);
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

void collapse_backslashes(std::vector<TextChar>& text) {
  auto backslash = [&text](size_t i) { return text[i].plain() && text[i].byte() == '\\'; };
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!backslash(i) || i + 1 == text.size() || !backslash(i + 1)) text[kept++] = text[i];
  text.resize(kept);
}

void write_utf8(ConverterState& state, const TextChar& c) {
  state.work->put(std::string_view(c.utf8.data(), c.utf8_length));
}

int16_t byte_advance(const ConverterState& state, bool kanji, unsigned char byte) {
  return kanji ? kanji_advance(state) : char_advance(state, state.font_style, printable_code(byte));
}

void begin_put(ConverterState& state, int16_t x, int16_t y) {
  state.work->put("\\put(").put_int(x).put(',').put_int(y).put(')');
}

void write_characters(ConverterState& state, const std::vector<TextChar>& text, bool kanji,
                      PenDirection direction) {
  for (const TextChar& c : text) {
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
