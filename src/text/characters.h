#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/converter_state.h"
#include "text/string_kind.h"
#include "text/text_tables.h"

namespace vxt {

/// Which way the pen moves as the characters of a string are set.
enum class PenDirection { along_x, up_the_page };

/// One character of a string: a byte, or with --kanji a character above ASCII that is written
/// as UTF-8 and measured as the bytes of its Shift_JIS form.
struct TextChar {
  /// The UTF-8 bytes of a decoded character; none for a plain byte.
  std::array<char, 4> utf8{};
  uint8_t utf8_length = 0;
  /// The bytes that measure it: the byte itself, or the Shift_JIS form of a decoded character.
  std::array<unsigned char, 4> measured{};
  uint8_t measured_length = 1;

  /// A single byte, written and measured as itself.
  bool plain() const { return utf8_length == 0; }
  /// The byte of a plain character.
  char byte() const { return static_cast<char>(measured[0]); }
};

/// A plain character of byte `c`.
TextChar plain_char(char c);

/// Reads the characters of a string one at a time: its bytes, or with --kanji the characters
/// that they encode. A run of two or more backslashes is read as one backslash.
class CharReader {
 public:
  CharReader(KanjiEncoding encoding, std::string_view text) : encoding_(encoding), text_(text) {}
  /// The next character into `c`; false at the end of the text.
  bool next(TextChar& c);
  /// How many byte sequences so far were not valid in the encoding.
  int invalid_count() const { return invalid_count_; }
  /// The first of them.
  std::string_view first_invalid() const { return first_invalid_; }

 private:
  KanjiEncoding encoding_;
  std::string_view text_;
  size_t at_ = 0;
  int invalid_count_ = 0;
  std::string_view first_invalid_;
};

/// All characters of the tail text, as CharReader reads them; with --kanji a warning on the
/// console when bytes of it are not valid in the encoding.
std::vector<TextChar> string_characters(ConverterState& state);

/// Writes a character of special_chars in a form that LaTeX sets as that character.
void write_escaped_char(ConverterState& state, char c);
/// The code at which an S string byte is set: codes outside 32..126 become a blank.
inline unsigned char printable_code(unsigned char c) { return c < 32 || c > 126 ? ' ' : c; }
/// Writes the UTF-8 bytes of a decoded character.
void write_utf8(ConverterState& state, const TextChar& c);
/// The advance of one measured byte: kanji_advance for K strings, else that of its code.
int16_t byte_advance(const ConverterState& state, StringKind kind, unsigned char byte);
/// Begins a line with "\put(X,Y)".
void begin_put(ConverterState& state, int16_t x, int16_t y);
/// Writes the tail text's characters on the open line, moving the pen by the advance of each
/// measured byte; with --kanji a warning on the console when bytes of it are not valid in the
/// encoding (before any failure of the string's).
void write_characters(ConverterState& state, StringKind kind, PenDirection direction);
/// Writes characters as write_characters writes those of the tail text.
void write_text_chars(ConverterState& state, StringKind kind, PenDirection direction,
                      std::span<const TextChar> text);

}  // namespace vxt
