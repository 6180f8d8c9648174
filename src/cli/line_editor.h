#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// Width of the console screen in columns.
constexpr int kScreenColumns = 80;

/// The text being edited and the cursor index k (1 to length + 1): the next character goes
/// before the k-th.
struct LineEdit {
  std::string text;
  size_t k = 1;
};

/// Changes the edit by one key ("\0" + scan code for an extended key); unknown keys do nothing.
void apply_key(LineEdit& edit, std::string_view key);

/// True for the Enter key, which ends the editing.
bool is_enter(std::string_view key);

/// Where the cursor stands for index k of a text that starts at `start`, wrapping once at
/// column 80.
CursorPosition cursor_place(CursorPosition start, size_t k);

/// A text as the editor shows it: its control bytes as \xNN, as our own lines show them, so
/// that a name cannot move the cursor; `columns[i]` is where byte i is shown, counted from 0,
/// and the last entry is the shown text's length.
struct ShownEdit {
  std::string text;
  std::vector<size_t> columns;
};
ShownEdit shown_edit(std::string_view text);

/// Lets the user edit `text` in place from the current cursor position until Enter is pressed.
/// Writes no line end.
void edit_line(std::string& text, Console& console, Terminal& terminal);

/// Reads keys up to Enter, echoing the printable ones and taking Backspace back; Enter does not
/// move the cursor.
std::string read_line_with_echo(Console& console, Terminal& terminal);

}  // namespace vxt
