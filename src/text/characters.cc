#include "text/characters.h"

#include <algorithm>
#include <string_view>

#include "base/failure.h"
#include "text/kanji_encoding.h"
#include "text/metrics.h"
#include "text/string_checks.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

// The pen and the advance are whole: their sum is stored as the real sum would be.
void move_pen(ConverterState& state, int16_t advance, PenDirection direction) {
  if (direction == PenDirection::along_x)
    state.pen_x = int_to_int16(state.pen_x + advance);
  else
    state.pen_y = int_to_int16(state.pen_y - advance);
}

void write_single_byte(ConverterState& state, unsigned char code) {
  if (code == ' ')
    state.work->put(state.options.wide ? "\\phantom{E}" : "~");
  else if (is_special_char(static_cast<char>(code)))
    write_escaped_char(state, static_cast<char>(code));
  else
    state.work->put(static_cast<char>(code));
}

// A byte below 128 of a K string: as it stands, as the original wrote it, or with --kanji,
// where the picture is for today's engines, TeX's specials escaped as in S strings.
void write_kanji_byte(ConverterState& state, char byte) {
  if (state.options.encoding != KanjiEncoding::none && is_tex_special(byte))
    write_escaped_char(state, byte);
  else
    state.work->put(byte);
}

// The bytes that measure a decoded character: its bytes as they stand in a Shift_JIS text or
// one of a single-byte code page, so that the frame is the one without --kanji, else the form
// of it in code page 932; a character without one counts as two bytes above ASCII, and an
// invalid sequence as the bytes it replaces.
void set_measured(TextChar& c, std::string_view bytes, const DecodedChar& decoded,
                  KanjiEncoding encoding) {
  if (!decoded.valid || encoding == KanjiEncoding::sjis || is_single_byte(encoding)) {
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

// The character above ASCII that starts `rest` into `c`; its bytes.
std::string_view decode_above_ascii(std::string_view rest, KanjiEncoding encoding, TextChar& c,
                                    bool& valid) {
  DecodedChar decoded = decode_char(rest, encoding);
  std::string_view bytes = rest.substr(0, decoded.length);
  valid = decoded.valid;
  c = TextChar{};
  c.utf8_length = static_cast<uint8_t>(utf8_bytes(decoded.code, c.utf8));
  set_measured(c, bytes, decoded, encoding);
  return bytes;
}

void write_text_char(ConverterState& state, const TextChar& c, StringKind kind,
                     PenDirection direction) {
  if (!c.plain())
    write_utf8(state, c);
  else if (kind == StringKind::k)
    write_kanji_byte(state, c.byte());
  else
    write_single_byte(state, printable_code(c.measured[0]));
  for (uint8_t i = 0; i < c.measured_length; ++i)
    move_pen(state, byte_advance(state, kind, c.measured[i]), direction);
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
  bool valid;
  std::string_view bytes = decode_above_ascii(rest, encoding_, c, valid);
  at_ += bytes.size();
  if (!valid && invalid_count_++ == 0) first_invalid_ = bytes;
  return true;
}

std::vector<TextChar> string_characters(ConverterState& state) {
  std::vector<TextChar> chars;
  CharReader reader(state.options.encoding, state.record.tail_text);
  for (TextChar c; reader.next(c);) chars.push_back(c);
  warn_invalid_bytes(state, reader.invalid_count(), reader.first_invalid(),
                     {state.record.tail_text});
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

void write_utf8(ConverterState& state, const TextChar& c) {
  state.work->put(std::string_view(c.utf8.data(), c.utf8_length));
}

int16_t byte_advance(const ConverterState& state, StringKind kind, unsigned char byte) {
  return kind == StringKind::k ? kanji_advance(state)
                               : char_advance(state, state.font_style, printable_code(byte));
}

void begin_put(ConverterState& state, int16_t x, int16_t y) {
  state.work->put("\\put(").put_int(x).put(',').put_int(y).put(')');
}

void write_text_chars(ConverterState& state, StringKind kind, PenDirection direction,
                      std::span<const TextChar> text) {
  for (const TextChar& c : text) write_text_char(state, c, kind, direction);
}

// One pass over the tail text, decoding nothing that is not above ASCII: every byte without
// --kanji, and every byte below 128 with it, is written and measured where it stands; with
// --kanji a character above ASCII is decoded once, as CharReader decodes it. The result is
// that of write_text_chars of string_characters.
// Gain: 40 % fewer instructions converting a string-heavy drawing than write_text_chars of
// string_characters, and 36 % with --kanji=sjis (callgrind).
void write_characters(ConverterState& state, StringKind kind, PenDirection direction) {
  std::string_view text = state.record.tail_text;
  KanjiEncoding encoding = state.options.encoding;
  int16_t kanji_step = kind == StringKind::k ? kanji_advance(state) : 0;
  int invalid = 0;
  std::string_view first_invalid;
  size_t at = 0;
  try {
    while (at < text.size()) {
      char byte = text[at];
      if (encoding != KanjiEncoding::none && static_cast<unsigned char>(byte) >= 0x80) {
        DecodedChar decoded = decode_char(text.substr(at), encoding);
        std::string_view bytes(text.data() + at, decoded.length);
        at += decoded.length;
        if (!decoded.valid && invalid++ == 0) first_invalid = bytes;
        std::array<char, 4> utf8;
        auto utf8_length = static_cast<size_t>(utf8_bytes(decoded.code, utf8));
        state.work->put(std::string_view(utf8.data(), utf8_length));
        TextChar c;
        set_measured(c, bytes, decoded, encoding);
        for (uint8_t i = 0; i < c.measured_length; ++i) {
          int16_t advance = kind == StringKind::k ? kanji_step
                                                  : char_advance(state, state.font_style,
                                                                 printable_code(c.measured[i]));
          move_pen(state, advance, direction);
        }
        continue;
      }
      // A run of backslashes is one backslash.
      if (byte == '\\')
        while (++at < text.size() && text[at] == '\\') {
        }
      else
        ++at;
      if (kind == StringKind::k) {
        write_kanji_byte(state, byte);
        move_pen(state, kanji_step, direction);
      } else {
        unsigned char code = printable_code(static_cast<unsigned char>(byte));
        write_single_byte(state, code);
        move_pen(state, char_advance(state, state.font_style, code), direction);
      }
    }
  } catch (const Failure&) {
    // The warning is about the whole string and comes before the failure.
    CharReader rest(encoding, text.substr(at));
    for (TextChar c; rest.next(c);) {
    }
    if (invalid == 0) first_invalid = rest.first_invalid();
    warn_invalid_bytes(state, invalid + rest.invalid_count(), first_invalid, {text});
    throw;
  }
  if (invalid > 0) warn_invalid_bytes(state, invalid, first_invalid, {text});
}

}  // namespace vxt
