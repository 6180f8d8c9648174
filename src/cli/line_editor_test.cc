/*
 * Checks the key handling, the cursor placing and the whole editing loop. The first two are called
 * directly with tables of states; the loop runs against a scripted console that serves as both
 * console and terminal and is given the keys in advance. A key list has to end in Enter, since
 * edit_line returns on no other key.
 */
#include "cli/line_editor.h"

#include <gtest/gtest.h>

#include "test_support/fakes.h"

namespace vxt {
namespace {

const std::string kBackspace = "\b";
const std::string kEnter = "\r";
// The length is given because a string built from a plain literal would end at the zero byte.
const std::string kLeft("\0K", 2);
const std::string kRight("\0M", 2);
const std::string kDelete("\0S", 2);
const std::string kUp("\0H", 2);

struct KeyCase {
  const char* why;
  std::string text;
  size_t k;
  std::string key;
  std::string want_text;
  size_t want_k;
};

// Covers both ends of the index, 1 and length + 1, where moving or removing further must change
// nothing, and keys that the editor ignores.
TEST(ApplyKey, ActsOnEachKeyByTheCursorIndex) {
  const KeyCase cases[] = {
      {"backspace at the start", "abc", 1, kBackspace, "abc", 1},
      {"backspace removes the character before", "abc", 3, kBackspace, "ac", 2},
      {"backspace at the end", "abc", 4, kBackspace, "ab", 3},
      {"left at the start", "abc", 1, kLeft, "abc", 1},
      {"left", "abc", 3, kLeft, "abc", 2},
      {"right after the end", "abc", 4, kRight, "abc", 4},
      {"right", "abc", 1, kRight, "abc", 2},
      {"delete after the end", "abc", 4, kDelete, "abc", 4},
      {"delete removes the character under the cursor", "abc", 2, kDelete, "ac", 2},
      {"delete on an empty text", "", 1, kDelete, "", 1},
      {"insert before the k-th character", "abc", 2, "x", "axbc", 3},
      {"insert at the end", "abc", 4, " ", "abc ", 5},
      {"codes above 127 are characters", "", 1, "\xe9", "\xe9", 2},
      {"ordinary K is a letter, not the left arrow", "ab", 2, "K", "aKb", 3},
      {"tab", "abc", 2, "\t", "abc", 2},
      {"escape", "abc", 2, "\x1b", "abc", 2},
      {"enter", "abc", 2, kEnter, "abc", 2},
      {"up arrow", "abc", 2, kUp, "abc", 2},
      {"function key F1", "abc", 2, std::string("\0;", 2), "abc", 2},
  };
  for (const KeyCase& c : cases) {
    // Each row starts from its own state, so that no key acts on what an earlier one left.
    LineEdit edit{c.text, c.k};
    apply_key(edit, c.key);
    EXPECT_EQ(edit.text, c.want_text) << c.why;
    EXPECT_EQ(edit.k, c.want_k) << c.why;
  }
}

TEST(CursorPlace, WrapsOnceAtColumn80) {
  struct Case {
    CursorPosition start;
    size_t k;
    CursorPosition want;
  };
  // From column 70, k 11 is still column 80; k 12 comes to 81 and so to column 1 of the next row.
  const Case cases[] = {
      {{5, 34}, 1, {5, 34}},
      {{5, 70}, 11, {5, 80}},
      {{5, 70}, 12, {6, 1}},
      {{5, 75}, 14, {6, 8}},
  };
  for (const Case& c : cases) {
    CursorPosition place = cursor_place(c.start, c.k);
    EXPECT_EQ(place.row, c.want.row) << c.start.column << " k " << c.k;
    EXPECT_EQ(place.column, c.want.column) << c.start.column << " k " << c.k;
  }
}

TEST(EditLine, ExtendsThePrefilledTextAfterTheCursorPosition) {
  test::ScriptedConsole console;
  console.write("Name => ");
  // The empty string stands for a read that brought no key, which the editor must skip.
  console.keys = {"x", "", kEnter};
  std::string text = "out  ";
  edit_line(text, console, console);
  EXPECT_EQ(text, "outx");
  EXPECT_EQ(console.display_row(1), "Name => outx");
  EXPECT_EQ(console.cursor.row, 1);
  // The prompt takes 8 columns, so the text starts at 9; k is 5 after "outx", and 9 + 5 - 1 is 13.
  EXPECT_EQ(console.cursor.column, 13);
  EXPECT_FALSE(console.cursor_visible);
  EXPECT_EQ(console.shown.find('\n'), std::string::npos);
}

TEST(EditLine, WipesWhatTheLastPassShowed) {
  test::ScriptedConsole console;
  console.cursor = {3, 10};
  // From k 5, two steps left give 3, Delete takes the c, and Backspace takes the b and leaves k 2,
  // which is column 11.
  console.keys = {kLeft, kLeft, kDelete, kBackspace, kEnter};
  std::string text = "abcd";
  edit_line(text, console, console);
  EXPECT_EQ(text, "ad");
  EXPECT_EQ(console.display_row(3), std::string(9, ' ') + "ad");
  EXPECT_EQ(console.cursor.column, 11);
}

TEST(EditLine, TextPastColumn80GoesOnInTheNextRow) {
  test::ScriptedConsole console;
  console.cursor = {2, 75};
  // Six letters fill columns 75 to 80 and two go on below; k 9 comes to 83, which is column 3 of
  // the next row.
  console.keys = {"a", "b", "c", "d", "e", "f", "g", "h", kEnter};
  std::string text;
  edit_line(text, console, console);
  EXPECT_EQ(text, "abcdefgh");
  EXPECT_EQ(console.display_row(2), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(console.display_row(3), "gh");
  EXPECT_EQ(console.cursor.row, 3);
  EXPECT_EQ(console.cursor.column, 3);
}

// A name from the command line may hold an escape sequence: it is shown as our lines show it,
// and the cursor stands on the shown form of its byte.
TEST(EditLine, ShowsControlBytesEscapedAndPlacesTheCursorByWhatIsShown) {
  struct Case {
    std::string text;
    std::vector<std::string> keys;
    std::string want_text;
    std::string want_row;
    // Counted from the start at column 10. In the first case five steps left take k from 7 to 2,
    // the escape byte, shown at offset 1, so 11. In the third, k 3 is the second byte of the pair,
    // at offset 5, so 15.
    int want_column;
  } cases[] = {
      // clang-format off
      {"a\x1b[2Jb", {kLeft, kLeft, kLeft, kLeft, kLeft, kEnter}, "a\x1b[2Jb",
       std::string(9, ' ') + "a\\x1B[2Jb", 11},
      // What the escape took is wiped when it goes.
      {"a\x1b[2Jb", {kLeft, kLeft, kLeft, kLeft, kLeft, kDelete, kEnter}, "a[2Jb",
       std::string(9, ' ') + "a[2Jb", 11},
      // A C1 control in its UTF-8 form, and the cursor on its second byte.
      {"x\xc2\x9by", {kLeft, kLeft, kEnter}, "x\xc2\x9by",
       std::string(9, ' ') + "x\\xC2\\x9By", 15},
      {"x\xc2\x9by", {kLeft, kLeft, kLeft, kBackspace, kEnter}, "\xc2\x9by",
       std::string(9, ' ') + "\\xC2\\x9By", 10},
      // Without its first byte the second is no control: eight columns become one.
      {"\xc2\x9by", {kLeft, kLeft, kLeft, kDelete, kEnter}, "\x9by",
       std::string(9, ' ') + "\x9by", 10},
      // A letter in UTF-8 is shown as it is, a column for each byte.
      {"\xc3\xa9", {kEnter}, "\xc3\xa9", std::string(9, ' ') + "\xc3\xa9", 12},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::ScriptedConsole console;
    console.cursor = {1, 10};
    console.keys.assign(c.keys.begin(), c.keys.end());
    std::string text = c.text;
    edit_line(text, console, console);
    EXPECT_EQ(text, c.want_text);
    EXPECT_EQ(console.display_row(1), c.want_row) << c.want_text;
    EXPECT_EQ(console.cursor.column, c.want_column) << c.want_text;
    // Even where the edited text still holds them, the raw control bytes must not reach the
    // console.
    EXPECT_EQ(console.shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(console.shown.find("\xc2\x9b"), std::string::npos);
  }
}

}  // namespace
}  // namespace vxt
