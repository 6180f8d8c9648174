/*
 * Table-driven checks of decode_key and take_cursor_report on strings in memory, so no terminal is
 * needed. Both tests compare the result and also the bytes left over, because a sequence read too
 * far or not far enough would corrupt the keys after it.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace vxt {
namespace {

// Decodes the first key of `bytes`; `rest` gets what it left unread.
std::string first_key(const std::string& bytes, std::string& rest) {
  // The first byte goes to decode_key directly, so reading goes on at index 1; `bytes` must not be
  // empty.
  size_t pos = 1;
  // The wait time is ignored: running out of bytes stands for a wait that ended with no byte.
  NextByte next = [&](int) -> std::optional<unsigned char> {
    if (pos >= bytes.size()) return std::nullopt;
    return static_cast<unsigned char>(bytes[pos++]);
  };
  std::string key = decode_key(static_cast<unsigned char>(bytes[0]), next);
  rest = bytes.substr(pos);
  return key;
}

TEST(DecodeKey, MapsTerminalBytesToConsoleKeys) {
  struct Case {
    const char* why;
    std::string bytes;
    std::string key;
    std::string rest;
  };
  // Console keys start with a NUL, so they need the explicit length 2; a plain literal would
  // convert to an empty string. The trailing 'z' shows where reading stopped, and as it is no hex
  // digit it also ends escapes such as \xe9.
  const Case cases[] = {
      {"left", "\x1b[Dz", std::string("\0K", 2), "z"},
      {"right", "\x1b[Cz", std::string("\0M", 2), "z"},
      {"delete", "\x1b[3~z", std::string("\0S", 2), "z"},
      {"left in SS3 form", "\x1bODz", std::string("\0K", 2), "z"},
      {"right in SS3 form", "\x1bOCz", std::string("\0M", 2), "z"},
      {"backspace as DEL", "\x7fz", "\b", "z"},
      {"backspace as BS", "\bz", "\b", "z"},
      {"enter", "\rz", "\r", "z"},
      {"a piped line end", "\nz", "\r", "z"},
      {"a letter", "az", "a", "z"},
      {"a byte above 127", "\xe9z", "\xe9", "z"},
      {"the Escape key alone", "\x1b", "\x1b", ""},
      {"up arrow is read whole and ignored", "\x1b[Az", "", "z"},
      {"ctrl-left is not left", "\x1b[1;5Dz", "", "z"},
      {"function key F5", "\x1b[15~z", "", "z"},
      {"a late cursor report", "\x1b[24;80Rz", "", "z"},
      {"a private answer with '?' read whole", "\x1b[?1;2cz", "", "z"},
      {"a control byte ends a sequence", "\x1b[1\x1fz", "", "z"},
      {"a cursor shape, its space read whole", "\x1b[2 qz", "", "z"},
      {"home in SS3 form", "\x1bOHz", "", "z"},
      {"alt and a letter", "\x1bxz", "", "z"},
      {"a sequence cut short", "\x1b[1;", "", ""},
  };
  for (const Case& c : cases) {
    std::string rest;
    EXPECT_EQ(first_key(c.bytes, rest), c.key) << c.why;
    EXPECT_EQ(rest, c.rest) << c.why;
  }
}

TEST(TakeCursorReport, FindsTheReportAmongTypedBytes) {
  struct Case {
    std::string input;
    std::optional<CursorPosition> report;
    std::string left;
  };
  // Without a valid report the input must stay whole: an empty row and the row 99999 are refused,
  // while 1000;9999 is taken.
  const Case cases[] = {
      {"\x1b[12;34R", CursorPosition{12, 34}, ""},
      {"ab\x1b[12;34Rcd", CursorPosition{12, 34}, "abcd"},
      {"\x1b[A\x1b[3;1R", CursorPosition{3, 1}, "\x1b[A"},
      {"\x1b[12;", std::nullopt, "\x1b[12;"},
      {"\x1b[;5R", std::nullopt, "\x1b[;5R"},
      {"\x1b[1000;9999R", CursorPosition{1000, 9999}, ""},
      {"\x1b[99999;1R", std::nullopt, "\x1b[99999;1R"},
  };
  for (const Case& c : cases) {
    std::string input = c.input;
    std::optional<CursorPosition> report = take_cursor_report(input);
    // Stops the test on a mismatch, since c.report is dereferenced below whenever a report was
    // found.
    ASSERT_EQ(report.has_value(), c.report.has_value()) << c.left;
    if (report) {
      EXPECT_EQ(report->row, c.report->row);
      EXPECT_EQ(report->column, c.report->column);
    }
    EXPECT_EQ(input, c.left);
  }
}

}  // namespace
}  // namespace vxt
