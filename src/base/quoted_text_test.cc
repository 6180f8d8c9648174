#include "base/quoted_text.h"

#include <gtest/gtest.h>

namespace vxt {
namespace {

TEST(Quoted, ShowsEveryByteSafely) {
  struct Case {
    std::string text;
    size_t limit;
    std::string shown;
  } cases[] = {
      {"L,4,1,", 32, R"("L,4,1,")"},
      {"", 32, R"("")"},
      {"a\"b\\c", 32, R"("a\"b\\c")"},
      {"\t\r\n", 32, R"("\t\r\n")"},
      {std::string("\0\x1b\x7f\x82\xff", 5), 32, R"("\x00\x1B\x7F\x82\xFF")"},
      {"abcdef", 4, R"("abcd"...)"},
      {"abcd", 4, R"("abcd")"},
  };
  for (const Case& c : cases) EXPECT_EQ(quoted(c.text, c.limit), c.shown);
}

}  // namespace
}  // namespace vxt
