/*
 * Reads single keys and turns them into a line of text, in two ways. edit_line redraws the whole
 * text from a fixed start after each key and lets the cursor move inside it; read_line_with_echo
 * only appends or takes back at the end. The key rules work on a LineEdit alone and never touch
 * the screen.
 */
#include "cli/line_editor.h"

#include "base/text_rules.h"

namespace vxt {
namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
// The three codes from here on count only after a zero byte; as plain characters they are K, M and
// S.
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
    // Nothing stands before index 1, and k - 2 would wrap around as an unsigned number.
    if (edit.k == 1) return;
    edit.text.erase(edit.k - 2, 1);
    --edit.k;
  } else if (static_cast<unsigned char>(key) >= 32) {
    edit.text.insert(edit.k - 1, 1, key);
    ++edit.k;
  }
}

// The previous pass may have shown up to one character more than the text now holds; the
// four extra blanks cover it.
void redraw(Console& console, Terminal& terminal, CursorPosition start, const LineEdit& edit) {
  terminal.move_cursor(start);
  console.write(std::string(edit.text.size() + 4, ' '));
  terminal.move_cursor(start);
  console.write(edit.text);
  terminal.move_cursor(cursor_place(start, edit.k));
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
  if (key.size() == 2 && key[0] == '\0') apply_extended_key(edit, key[1]);
  else if (key.size() == 1) apply_ordinary_key(edit, key[0]);
}

bool is_enter(std::string_view key) { return key.size() == 1 && key[0] == kEnter; }

CursorPosition cursor_place(CursorPosition start, size_t k) {
  // Index 1 is the start itself. From column 70, index 12 gives 81, which becomes column 1 of the
  // next row.
  CursorPosition place{start.row, start.column + static_cast<int>(k) - 1};
  if (place.column > kScreenColumns) {
    place.column -= kScreenColumns;
    ++place.row;
  }
  return place;
}

void edit_line(std::string& text, Console& console, Terminal& terminal) {
  // Without trailing blanks, typing goes on right after the last visible character.
  text.resize(trim_trailing_blanks(text).size());
  LineEdit edit{text, text.size() + 1};
  CursorPosition start = terminal.cursor_position();
  terminal.move_cursor(start);
  terminal.set_cursor(true);
  for (;;) {
    redraw(console, terminal, start, edit);
    std::string key = next_key(terminal);
    // Enter passes through here harmlessly: 13 is below 32, so the edit stays as it is.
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
      // With nothing typed there is nothing to wipe, so the prompt before the line stays intact.
      if (line.empty()) continue;
      line.pop_back();
      console.write("\b \b");
    } else if (static_cast<unsigned char>(key[0]) >= 32) {
      line += key;
      console.write(key);
    }
  }
}

}  // namespace vxt
