#include "base/line_splitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

using Lines = std::vector<std::string>;

Lines read_by_reader(const std::string& bytes) {
  test::StringSource source(bytes);
  LineReader reader(source);
  Lines lines;
  std::string line;
  while (!reader.at_end()) {
    reader.read_text_line(line);
    lines.push_back(line);
  }
  return lines;
}

// The bytes handed to a splitter in pieces of the sizes in `pieces`, taken in turn.
Lines split(const std::string& bytes, const std::vector<size_t>& pieces) {
  LineSplitter splitter;
  Lines lines;
  auto on_line = [&](std::string_view line) { lines.emplace_back(line); };
  for (size_t pos = 0, i = 0; pos < bytes.size(); ++i) {
    size_t n = std::min(pieces[i % pieces.size()], bytes.size() - pos);
    splitter.take(bytes.data() + pos, n, on_line);
    pos += n;
  }
  splitter.finish(on_line);
  return lines;
}

TEST(LineSplitter, SplitsAsLineReaderReads) {
  const std::string cases[] = {
      "abc\rdef\r\nghi",
      "a\nb\nc\rd",
      "a\n\rb\rc",
      std::string("a\0b\r", 4),
      "ab\x1a"
      "cd\r\nef",
      "ab\r\n\x1a\r\nef",
      "\r\n\r\n",
      "a\r\r\nb",
      "a\n\n\rb\r",
      "a\n\r\rb",
      std::string("\0", 1),
      std::string("a\r\0\nb", 5),
      "",
      "\x1a",
      "x\r\n",
  };
  for (const std::string& bytes : cases)
    for (size_t piece : {size_t{1}, size_t{2}, size_t{4096}})
      EXPECT_EQ(split(bytes, {piece}), read_by_reader(bytes)) << "'" << bytes << "' " << piece;
}

// Random bytes of the line controls, blanks and letters, in random pieces.
TEST(LineSplitter, SplitsRandomBytesAsLineReaderReads) {
  std::mt19937 random(29);
  const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', 26, '\r', '\n'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, ' ');
    for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
    // Ctrl-Z ends everything: rarer, so that the lines after it are tried too.
    if (random() % 4 != 0)
      for (char& c : bytes)
        if (c == 26) c = 'z';
    std::vector<size_t> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(1 + random() % 7);
    ASSERT_EQ(split(bytes, pieces), read_by_reader(bytes)) << "round " << round;
  }
}

}  // namespace
}  // namespace vxt
