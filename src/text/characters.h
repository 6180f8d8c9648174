#pragma once

#include <cstdint>
#include <string>

#include "base/converter_state.h"

namespace vxt {

/// Which way the pen moves as the characters of a string are set.
enum class PenDirection { along_x, up_the_page };

/// Writes a character of special_chars in a form that LaTeX sets as that character.
void write_escaped_char(ConverterState& state, char c);
/// Whether `c` is one of special_chars.
bool is_special_char(char c);
/// The code at which an S string byte is set: codes outside 32..126 become a blank.
unsigned char printable_code(unsigned char c);
/// Replaces every run of two or more backslashes by one backslash.
void collapse_backslashes(std::string& text);
/// Begins a line with "\put(X,Y)".
void begin_put(ConverterState& state, int16_t x, int16_t y);
/// Writes the tail text's characters on the open line, moving the pen by each advance.
void write_characters(ConverterState& state, bool kanji, PenDirection direction);

}  // namespace vxt
