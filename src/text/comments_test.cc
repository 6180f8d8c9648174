#include "text/comments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

TEST(CommentCopy, CopiesUnknownRecordsAsComments) {
  // A ";" after the letter comes back as a comma because the copy writes its own separators, and
  // the "!" that ends a line is dropped. A "%" record gets no second percent sign.
  struct Case {
    std::string line;
    std::string work;
    std::string echo;
  } cases[] = {
      {"X,2,5,7,", "%X,2,5,7\r\n", ""},
      {"%,0,a note,", "%,0,a note\r\n", "%,0,a note\n"},
      {"l,1,5,", "%l,1,5\r\n", ""},
      {"Q;0,x,", "%Q,0,x\r\n", ""},
      {"Z, 3 ,1,2,3,!", "%Z, 3 ,1,2,3,\r\n", ""},
      {"Z,0,", "%Z,0,\r\n", ""},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    EXPECT_EQ(test::run_records(fixture, {c.line}), c.work) << c.line;
    EXPECT_EQ(fixture.console.shown, c.echo);
    EXPECT_EQ(fixture.state.line_tally, 1);
  }
}

// With --kanji a comment is decoded as a string is: あ is 82 A0 in Shift_JIS, A4 A2 in EUC-JP
// and E3 81 82 in UTF-8; a lead byte without its trail byte becomes U+FFFD (EF BF BD).
TEST(CommentCopy, KanjiOptionWritesTheCommentInUtf8) {
  struct Case {
    KanjiEncoding encoding;
    std::string line;
    std::string work;
    std::string shown;
  } cases[] = {
      {KanjiEncoding::sjis, "%,0,\x82\xA0 a\\\\b,", "%,0,\xE3\x81\x82 a\\\\b\r\n",
       "%,0,\xE3\x81\x82 a\\\\b\n"},
      {KanjiEncoding::euc, "X,\xA4\xA2,\xA4\xA2,", "%X,\xE3\x81\x82,\xE3\x81\x82\r\n", ""},
      {KanjiEncoding::utf8, "X,0,\xE3\x81\x82,", "%X,0,\xE3\x81\x82\r\n", ""},
      {KanjiEncoding::sjis, "X,0,ab\x82,", "%X,0,ab\xEF\xBF\xBD\r\n",
       "vxtconv: fig.vxt:7: a byte sequence not valid in Shift_JIS (82) is written as U+FFFD\n"},
      {KanjiEncoding::none, "X,0,\x82\xA0,", "%X,0,\x82\xA0\r\n", ""},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    fixture.state.options.encoding = c.encoding;
    fixture.state.input_name = "fig.vxt";
    fixture.state.line_number = 7;
    EXPECT_EQ(test::run_records(fixture, {c.line}), c.work) << c.line;
    EXPECT_EQ(fixture.console.shown, c.shown) << c.line;
  }
}

}  // namespace
}  // namespace vxt
