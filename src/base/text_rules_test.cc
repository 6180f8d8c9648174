/*
 * Checks that trimming removes blanks but not tabs, and that case and digit tests stay within
 * ASCII.
 */
#include "base/text_rules.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vxt {
namespace {

// For a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, which gives
// the empty result expected here.
TEST(TrimBlanks, RemovesOnlyCode32AtTheEnds) {
  struct Case {
    std::string_view text;
    std::string_view trailing_trimmed;
    std::string_view trimmed;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"a", "a", "a"},
      {"  a b  ", "  a b", "a b"},
      {"\ta\t ", "\ta\t", "\ta\t"},
      {" a", " a", "a"},
      {"a ", "a", "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_trailing_blanks(c.text), c.trailing_trimmed) << "'" << c.text << "'";
    EXPECT_EQ(trim_blanks(c.text), c.trimmed) << "'" << c.text << "'";
  }
}

TEST(UpperCase, TurnsOnlyAToZ) {
  EXPECT_EQ(upper_case("aZz-\xe4\x82\xa0q"), "AZZ-\xe4\x82\xa0Q");
  // '/' and ':' are the direct neighbours of '0' and '9' in ASCII.
  EXPECT_TRUE(is_digit('0') && is_digit('9') && !is_digit('/') && !is_digit(':'));
}

}  // namespace
}  // namespace vxt
