#include "text/string_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/state_fixture.h"
#include "text/characters.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

struct Checked {
  std::string work;
  std::string messages;
};

// Each record on a line of its own, from line 7 on; the end-of-pass warning last.
Checked check(KanjiEncoding encoding, const std::vector<std::string>& records) {
  test::StateFixture fixture;
  fixture.state.options.encoding = encoding;
  fixture.state.input_name = "fig.vxt";
  std::string work;
  fixture.state.line_number = 7;
  for (const std::string& record : records) {
    work += test::run_records(fixture, {record});
    ++fixture.state.line_number;
  }
  warn_unset_text(fixture.state, fixture.string_notes);
  return {work, fixture.console.shown};
}

const std::string kLine = "vxtconv: fig.vxt:7: ";

// TeX's specials are the characters set behind a backslash and the two set as symbols: a K
// string of every printable byte names those ten, in the order they stand.
TEST(StringChecks, TexSpecialsAreTheBackslashAndSymbolCharacters) {
  std::string printable;
  for (int b = 33; b < 127; ++b) printable += static_cast<char>(b);
  Checked checked = check(KanjiEncoding::none, {"K,0," + printable + ","});
  EXPECT_EQ(checked.messages,
            kLine +
                "the K string holds TeX's special characters \"#\" \"$\" \"%\" \"&\" "
                "\"\\\\\" \"^\" \"_\" \"{\" \"}\" \"~\", written as they stand: the picture "
                "may not compile (with --kanji=ENC they are escaped)\n");
}

// 95 5C is 表 and 83 7B is ボ in Shift_JIS: their trail bytes are no backslash and no brace.
TEST(StringChecks, WithoutKanjiTheSpecialsOfAKStringAreNamedAndWrittenAsTheyStand) {
  const std::string rest =
      ", written as they stand: the picture may not compile (with --kanji=ENC they are "
      "escaped)\n";
  struct Case {
    std::string record;
    std::string message;
  } cases[] = {
      // clang-format off
      {"K,0,50%{x},", kLine + "the K string holds TeX's special characters \"%\" \"{\" \"}\"" + rest},
      {"K,0,##_,", kLine + "the K string holds TeX's special characters \"#\" \"_\"" + rest},
      {"K,0,a^b~c$&,",
       kLine + "the K string holds TeX's special characters \"^\" \"~\" \"$\" \"&\"" + rest},
      {"K,0,\x95\x5C\\,", kLine + "the K string holds TeX's special characters \"\\\\\"" + rest},
      {"K,0,\x95\x5C\x83\x7B,", ""},
      // Not valid Shift_JIS as a whole (FF begins no character): every byte is its own.
      {"K,0,\x95\x5C\x83\x7B\xFF,",
       kLine + "the K string holds TeX's special characters \"\\\\\" \"{\"" + rest},
      {"K,0,a-b<c>|,", ""},
      {"S,0,50%{x},", ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    Checked result = check(KanjiEncoding::none, {c.record});
    // The end-of-pass line about the bytes above 127, which follows, is tested below.
    size_t end = result.messages.find(kLine + "K strings hold bytes above 127");
    EXPECT_EQ(result.messages.substr(0, end), c.message) << c.record;
  }
  EXPECT_EQ(check(KanjiEncoding::none, {"K,0,5%{,"}).work, "% string\r\n\\put(0,0){{ 5%{}}\r\n");
}

TEST(StringChecks, WithoutKanjiTheBytesAbove127OfAllStringsGetOneWarningAtTheEnd) {
  const std::string s_only = "S strings hold bytes above 127, which are set as blanks; ";
  const std::string k_only =
      "K strings hold bytes above 127, which are written as they stand (for platex with its "
      "-kanji option); ";
  const std::string code_pages =
      "; for text in a DOS or Windows code page, which its bytes cannot tell, give "
      "--kanji=cp437, --kanji=cp850, --kanji=cp1252 or --kanji=latin1\n";
  struct Case {
    std::vector<std::string> records;
    std::string message;
  } cases[] = {
      // clang-format off
      {{"S,0,plain,", "K,0,also plain,", "Q,0,caf\xC3\xA9,"}, ""},
      {{"S,0,caf\xC3\xA9,", "S,0,Gr\xC3\xBC\xC3\x9F" "e,"},
       kLine + s_only +
           "the text reads as UTF-8: give --kanji=utf8 (or --kanji=auto) to write it as UTF-8" + code_pages},
      {{"S,0,x,", "K,0,\x82\xA0,"},
       "vxtconv: fig.vxt:8: " + k_only +
           "the text reads as Shift_JIS: give --kanji=sjis (or --kanji=auto) to write it as "
           "UTF-8" + code_pages},
      {{"K,0,\xB6\xC0,", "S,0,\xB6\xB6,"},
       kLine +
           "S and K strings hold bytes above 127, set as blanks in S strings and written as "
           "they stand in K strings; the text reads as Shift_JIS and as EUC-JP alike: give "
           "--kanji=sjis or --kanji=euc" + code_pages},
      {{"K,0,\x82\xA0,", "K,0,\xC6\xFC,"},
       kLine + k_only +
           "the text is valid in none of UTF-8 (line 7), Shift_JIS (line 8) and EUC-JP "
           "(line 7): with --kanji=utf8, --kanji=sjis or --kanji=euc the bytes not valid "
           "become U+FFFD" + code_pages},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(check(KanjiEncoding::none, c.records).messages, c.message);
  // With --kanji the strings are decoded, and nothing is left for the end.
  EXPECT_EQ(check(KanjiEncoding::sjis, {"K,0,\x82\xA0,"}).messages, "");
}

TEST(StringChecks, TextThatIsUtf8ReadInAnotherEncodingIsWarnedOfOnce) {
  const std::string once =
      kLine +
      "the text is valid UTF-8 as well and, read as Shift_JIS, may come out garbled: "
      "give --kanji=utf8 if it is UTF-8\n";
  EXPECT_EQ(check(KanjiEncoding::sjis, {"S,0,caf\xC3\xA9,", "K,0,na\xC3\xAFve,"}).messages, once);
  EXPECT_EQ(check(KanjiEncoding::sjis, {"K,0,\x82\xA0,", "S,0,plain,"}).messages, "");
  EXPECT_EQ(check(KanjiEncoding::utf8, {"K,0,\xE3\x81\x82,"}).messages, "");
}

}  // namespace
}  // namespace vxt
