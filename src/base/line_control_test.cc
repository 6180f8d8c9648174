#include "base/line_control.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vxt {
namespace {

const char* first_line_control(const char* p, const char* end) {
  while (p < end && !is_line_control(static_cast<unsigned char>(*p))) ++p;
  return p;
}

TEST(FindLineControl, StepsOverOtherControlBytesInTheSameWord) {
  struct Case {
    std::string bytes;
    // Offset of the first CR, LF, NUL or Ctrl-Z; the size of `bytes` when it holds none.
    size_t found;
  } cases[] = {
      // clang-format off
      {"\tabc\rdef", 4},     {"a\t\x1f\x01\r\n..", 4}, {"\t\t\t\t\t\t\t\r", 7},
      {"\x7f\x80\xff\x1f\x1b\n", 5}, {"abcdefg\tabcdefg\x1a", 15}, {std::string("\tabcdefg\0", 9), 8},
      {"abcdefgh", 8},       {"\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f", 9},
      // clang-format on
  };
  for (const Case& c : cases) {
    const char* begin = c.bytes.data();
    EXPECT_EQ(find_line_control(begin, begin + c.bytes.size()) - begin, c.found) << c.bytes;
  }
}

// Random bytes, most of them below 32 or above 127 so that every mix of marks in a word turns
// up; every start and end within the block.
TEST(FindLineControl, FindsWhatAPlainLoopFindsInRandomBytes) {
  std::mt19937 random(14);
  const char pool[] =
      "\t\r\n\x1a\x1f\x01\x7f\x80\xff"
      "a ,";
  std::uniform_int_distribution<size_t> pick(0, sizeof pool - 1);  // the pool's NUL too
  std::uniform_int_distribution<int> plain_run(0, 12);
  std::vector<char> block(96);
  for (int round = 0; round < 100; ++round) {
    for (size_t i = 0; i < block.size();) {
      for (int run = plain_run(random); run > 0 && i < block.size(); --run) block[i++] = 'x';
      if (i < block.size()) block[i++] = pool[pick(random)];
    }
    const char* data = block.data();
    for (size_t start = 0; start <= block.size(); ++start)
      for (size_t stop = start; stop <= block.size(); ++stop)
        ASSERT_EQ(find_line_control(data + start, data + stop),
                  first_line_control(data + start, data + stop))
            << "round " << round << ", bytes " << start << " to " << stop;
  }
}

}  // namespace
}  // namespace vxt
