/*
 * Edits a line of text on a terminal, one key at a time. The state is a string and a cursor index
 * counted from 1; a key changes that state first, and the text is then drawn again from the fixed
 * start position, with control bytes escaped. A simpler reader at the end keeps no index and
 * echoes characters as they come.
 */
#include "cli/line_editor.h"

#include <algorithm>

#include "base/quoted_text.h"
#include "base/text_rules.h"

namespace vxt {
namespace {

// The last three are scan codes, compared after a zero byte has been seen: 75, 77 and 83 are also
// the letters K, M and S.
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kLeftArrow = 75;
constexpr char kRightArrow = 77;
constexpr char kDelete = 83;

void apply_extended_key(LineEdit& edit, char scan_code) {
  if (scan_code == kLeftArrow) {
    if (edit.k != 1) --edit.k;
  } else if (scan_code == kRightArrow) {
    if (edit.k < edit.text.size() + 1) ++edit.k;
  } else if (scan_code == kDelete) {
    if (edit.k <= edit.text.size()) edit.text.erase(edit.k - 1, 1);
  }
}

void apply_ordinary_key(LineEdit& edit, char key) {
  if (key == kBackspace) {
    if (edit.k == 1) return;
    // k counts from 1, so the character before the cursor has index k - 2: in "abc" with k 3 that
    // is the b, and k becomes 2.
    edit.text.erase(edit.k - 2, 1);
    --edit.k;
  } else if (static_cast<unsigned char>(key) >= 32) {
    // The test above is on the unsigned value, since a byte over 127 is negative where char is
    // signed and would be dropped.
    edit.text.insert(edit.k - 1, 1, key);
    ++edit.k;
  }
}

// The previous pass may have shown up to one character more than the text now holds; the
// four extra blanks cover it, and those of a control byte that took four columns. Returns how
// many columns the text took.
size_t redraw(Console& console, Terminal& terminal, CursorPosition start, const LineEdit& edit,
              size_t shown_before) {
  ShownEdit shown = shown_edit(edit.text);
  // std::min keeps the unsigned subtraction from wrapping on the first pass, when nothing was
  // shown before.
  size_t wiped = std::max(shown.text.size(), shown_before - std::min<size_t>(shown_before, 1));
  terminal.move_cursor(start);
  console.write(std::string(wiped + 4, ' '));
  terminal.move_cursor(start);
  console.write(shown.text);
  // columns counts from 0 and cursor_place from 1, hence the + 1; with k one past the text, the
  // last entry of columns is used.
  terminal.move_cursor(cursor_place(start, shown.columns[edit.k - 1] + 1));
  return shown.text.size();
}

std::string next_key(Terminal& terminal) {
  std::string key;
  do {
    key = terminal.read_key();
  } while (key.empty());
  return key;
}

}  // namespace

void apply_key(LineEdit& edit, std::string_view key) {
  if (key.size() == 2 && key[0] == '\0')
    apply_extended_key(edit, key[1]);
  else if (key.size() == 1)
    apply_ordinary_key(edit, key[0]);
}

bool is_enter(std::string_view key) { return key.size() == 1 && key[0] == kEnter; }

CursorPosition cursor_place(CursorPosition start, size_t k) {
  CursorPosition place{start.row, start.column + static_cast<int>(k) - 1};
  if (place.column > kScreenColumns) {
    place.column -= kScreenColumns;
    ++place.row;
  }
  return place;
}

ShownEdit shown_edit(std::string_view text) {
  ShownEdit shown;
  shown.columns.reserve(text.size() + 1);
  // Two bytes shown in eight columns are two control bytes, or a C1 control in its UTF-8 form,
  // whose first byte alone is not one.
  for (size_t i = 0; i < text.size();) {
    std::string pair = without_controls(text.substr(i, 2));
    size_t length = pair.size() == 8 ? 2 : 1;
    std::string piece = length == 2 ? pair : without_controls(text.substr(i, 1));
    // The second byte of a pair stands four columns on: a pair shown from column 1 gets 1 and 5.
    for (size_t j = 0; j < length; ++j) shown.columns.push_back(shown.text.size() + j * 4);
    shown.text += piece;
    i += length;
  }
  shown.columns.push_back(shown.text.size());
  return shown;
}

void edit_line(std::string& text, Console& console, Terminal& terminal) {
  text.resize(trim_trailing_blanks(text).size());
  // The keys work on a copy, so after the trim above the caller's text stays unchanged until
  // Enter.
  LineEdit edit{text, text.size() + 1};
  CursorPosition start = terminal.cursor_position();
  terminal.move_cursor(start);
  terminal.set_cursor(true);
  size_t shown = 0;
  for (;;) {
    shown = redraw(console, terminal, start, edit, shown);
    std::string key = next_key(terminal);
    apply_key(edit, key);
    if (is_enter(key)) break;
  }
  terminal.set_cursor(false);
  text = edit.text;
}

std::string read_line_with_echo(Console& console, Terminal& terminal) {
  std::string line;
  for (;;) {
    std::string key = next_key(terminal);
    if (is_enter(key)) return line;
    if (key.size() != 1) continue;
    if (key[0] == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // Steps back, blanks the character and steps back again, since nothing is redrawn here.
      console.write("\b \b");
    } else if (static_cast<unsigned char>(key[0]) >= 32) {
      line += key;
      console.write(key);
    }
  }
}

}  // namespace vxt
