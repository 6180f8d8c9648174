#include "base/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

std::vector<std::string> read_all(const std::string& bytes, size_t chunk) {
  test::StringSource source(bytes, chunk);
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.at_end()) {
    reader.read_text_line(line);
    lines.push_back(line);
  }
  return lines;
}

TEST(ReadTextLine, SplitsByTheFormatsLineRules) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* note;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"CR LF and a bare CR both end a line", "abc\rdef\r\nghi", Lines{"abc", "def", "ghi"}},
      {"a lone LF is text", "a\nb\nc\rd", Lines{"a\nb\nc", "d"}},
      {"LF CR stays inside the line", "a\n\rb\rc", Lines{"a\n\rb", "c"}},
      {"NUL is dropped", std::string("a\0b\r", 4), Lines{"ab"}},
      {"Ctrl-Z ends the file", "ab\x1a" "cd\r\nef", Lines{"ab"}},
      {"Ctrl-Z at a line start", "ab\r\n\x1a\r\nef", Lines{"ab"}},
      {"blanks are kept", "  x  \r\n", Lines{"  x  "}},
      {"empty lines", "\r\n\r\n", Lines{"", ""}},
      {"CR CR LF", "a\r\r\nb", Lines{"a", "", "b"}},
      {"LF LF CR", "a\n\n\rb\r", Lines{"a\n\n\rb"}},
      {"LF CR CR ends after the stored pair", "a\n\r\rb", Lines{"a\n\r", "b"}},
  };
  for (const Case& c : cases)
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{4096}})
      EXPECT_EQ(read_all(c.bytes, chunk), c.lines) << c.note << " (chunk " << chunk << ")";
}

TEST(ReadTextLine, ReadingPastTheEndFails) {
  for (std::string bytes : {std::string(""), std::string("\x1a"), std::string("x\r\n")}) {
    test::StringSource source(bytes);
    LineReader reader(source);
    std::string line;
    while (!reader.at_end()) reader.read_text_line(line);
    try {
      reader.read_text_line(line);
      ADD_FAILURE() << "read past the end of '" << bytes << "'";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), "Input past end of file");
    }
  }
}

TEST(ReadTextLine, HoldsALongLine) {
  std::string long_line(3 << 20, 'x');
  EXPECT_EQ(read_all(long_line + "\r\nend", 1 << 16), (std::vector<std::string>{long_line, "end"}));
}

}  // namespace
}  // namespace vxt
