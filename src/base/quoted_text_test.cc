/*
 * Checks how bytes are made visible in messages: quoted() for pieces of input, without_controls()
 * for names and texts, and diagnostic(), whose finished line must carry no raw control byte.
 * Expected texts are mostly raw strings, so a backslash in them is a real output byte.
 */
#include "base/quoted_text.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace vxt {
namespace {

// `limit` counts bytes of the input, not of the longer escaped text, and a text of exactly `limit`
// bytes gets no "...". The row with a NUL passes its length, since a plain literal would end
// there.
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

TEST(WithoutControls, ShowsControlBytesAndLeavesLetters) {
  // A literal is split after \x9B because the hex escape would otherwise take the following "1" as
  // another digit.
  struct Case {
    std::string text;
    bool keep_tab;
    std::string shown;
  } cases[] = {
      // clang-format off
      {"fig\n.vxt", false, R"(fig\x0A.vxt)"},
      {"a\tb", false, R"(a\x09b)"},
      {"a\tb", true, "a\tb"},
      {"\x1b[2J\r", true, R"(\x1B[2J\x0D)"},
      {std::string("\0\x7f", 2), true, R"(\x00\x7F)"},
      // C1 controls in UTF-8 (CSI is C2 9B) are shown; letters, a no-break space, kana and
      // a lone byte above 127 stand.
      {"\xC2\x9B" "1m\xC2\x80", true, R"(\xC2\x9B1m\xC2\x80)"},
      {"caf\xC3\xA9 \xC2\xA0\xE3\x81\x82 \x9B", true, "caf\xC3\xA9 \xC2\xA0\xE3\x81\x82 \x9B"},
      {"\xC2", true, "\xC2"},
      {"back\\slash \"q\"", false, "back\\slash \"q\""},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(without_controls(c.text, c.keep_tab), c.shown) << c.text;
}

TEST(WithoutControls, OurLinesNeverCarryAControlByte) {
  EXPECT_EQ(diagnostic("all good: the conversion finished\nfig.vxt", 3, "ignored: -X\x1b[31m"),
            R"(vxtconv: all good: the conversion finished\x0Afig.vxt:3: ignored: -X\x1B[31m)");
  EXPECT_EQ(diagnostic("", 0, "--kanji=\x1b]0;title\x07"), R"(vxtconv: --kanji=\x1B]0;title\x07)");
}

}  // namespace
}  // namespace vxt
