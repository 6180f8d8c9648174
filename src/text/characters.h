#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/converter_state.h"

namespace vxt {

/// Which way the pen moves as the characters of a string are set.
enum class PenDirection { along_x, up_the_page };

/// One character of a string: a byte, or with --kanji a character above ASCII that is written
/// as UTF-8 and measured as the bytes of its Shift_JIS form.
struct TextChar {
  /// The UTF-8 bytes of a decoded character; none for a byte set by the rules of single bytes.
  std::array<char, 4> utf8{};
  uint8_t utf8_length = 0;
  /// The bytes that measure it: the byte itself, or the Shift_JIS form of a decoded character.
  std::array<unsigned char, 4> measured{};
  uint8_t measured_length = 1;

  /// A single byte, written and measured by the rules of single bytes.
  bool plain() const { return utf8_length == 0; }
  /// The byte of a plain character.
  char byte() const { return static_cast<char>(measured[0]); }
};

/// The characters of the tail text: its bytes, or with --kanji the characters that they
/// encode, with a warning on the console for bytes that are not valid there. Runs of two or
/// more backslashes become one backslash.
std::vector<TextChar> string_characters(ConverterState& state);

/// A plain character of byte `c`.
TextChar plain_char(char c);

/// Writes a character of special_chars in a form that LaTeX sets as that character.
void write_escaped_char(ConverterState& state, char c);
/// Whether `c` is one of special_chars.
bool is_special_char(char c);
/// The code at which an S string byte is set: codes outside 32..126 become a blank.
unsigned char printable_code(unsigned char c);
/// Replaces every run of two or more backslashes by one backslash.
void collapse_backslashes(std::vector<TextChar>& text);
/// Writes the UTF-8 bytes of a decoded character.
void write_utf8(ConverterState& state, const TextChar& c);
/// The advance of one measured byte: kanji_advance for K strings, else that of its code.
int16_t byte_advance(const ConverterState& state, bool kanji, unsigned char byte);
/// Begins a line with "\put(X,Y)".
void begin_put(ConverterState& state, int16_t x, int16_t y);
/// Writes the characters on the open line, moving the pen by the advance of each measured byte.
void write_characters(ConverterState& state, const std::vector<TextChar>& text, bool kanji,
                      PenDirection direction);

}  // namespace vxt
