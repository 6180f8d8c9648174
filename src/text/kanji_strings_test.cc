#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/expect_box.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

using test::expect_box;

constexpr auto kSjis = KanjiEncoding::sjis;
constexpr auto kEuc = KanjiEncoding::euc;
constexpr auto kUtf8 = KanjiEncoding::utf8;

struct StringRun {
  std::string work;
  std::string messages;
  int16_t pen_x;
  int16_t pen_y;
};

StringRun run(KanjiEncoding encoding, const std::vector<std::string>& records) {
  test::StateFixture fixture;
  fixture.state.options.encoding = encoding;
  fixture.state.input_name = "fig.vxt";
  fixture.state.line_number = 7;
  std::string work = test::run_records(fixture, records);
  return {work, fixture.console.shown, fixture.state.pen_x, fixture.state.pen_y};
}

std::string put(const std::string& text) {
  return "% string\r\n\\put(0,0){{\\xpt\\rm " + text + "}}\r\n";
}

// At 10 points: a K byte advances 321; a blank, a backslash 117; the letter A 263, x 185.
TEST(KanjiStrings, WritesUtf8AndMeasuresTheShiftJisBytes) {
  struct Case {
    KanjiEncoding encoding;
    std::string record;
    std::string text;
    int16_t pen_x;
  } cases[] = {
      // clang-format off
      {kSjis, "K,0,\x88\x9F\x82\xA0,", "\xE4\xBA\x9C\xE3\x81\x82", 4 * 321},
      {kEuc, "K,0,\xB0\xA1\xA4\xA2,", "\xE4\xBA\x9C\xE3\x81\x82", 4 * 321},
      {kUtf8, "K,0,\xE4\xBA\x9C\xE3\x81\x82,", "\xE4\xBA\x9C\xE3\x81\x82", 4 * 321},
      // In an S string the lead byte measures as a blank, a trail byte below 127 as itself.
      {kSjis, "S,0,\x88\x9F,", "\xE4\xBA\x9C", 117 + 117},
      {kSjis, "S,0,\x83\x41,", "\xE3\x82\xA2", 117 + 263},
      {kEuc, "S,0,\xA5\xA2,", "\xE3\x82\xA2", 117 + 263},
      {kUtf8, "S,0,\xE3\x82\xA2,", "\xE3\x82\xA2", 117 + 263},
      {kUtf8, "S,0,~\xE3\x82\xA2%,", "{\\tt\\symbol{'176}}\xE3\x82\xA2\\%", 184 + 380 + 292},
      // Half-width katakana is one byte.
      {kSjis, "K,0,\xB1,", "\xEF\xBD\xB1", 321},
      {kEuc, "K,0,\x8E\xB1,", "\xEF\xBD\xB1", 321},
      {kUtf8, "S,0,\xEF\xBD\xB1,", "\xEF\xBD\xB1", 117},
      // Without a Shift_JIS form a character counts as two bytes above ASCII.
      {kUtf8, "K,0,\xC2\xA5,", "\xC2\xA5", 2 * 321},
      {kUtf8, "S,0,\xC2\xA5,", "\xC2\xA5", 2 * 117},
      {kEuc, "K,0,\x8F\xB0\xA1,", "\xE4\xB8\x82", 2 * 321},
      {kUtf8, "K,0,\xF0\x9F\x98\x80,", "\xF0\x9F\x98\x80", 2 * 321},
      // TeX's special characters in a K string are escaped as in an S string, and measured
      // as K bytes.
      {kUtf8, "K,0,a%\\b~-,", "a\\%{\\vipt $|$}b{\\tt\\symbol{'176}}-", 6 * 321},
      // A trail byte that is a backslash belongs to its character; only ASCII backslashes
      // collapse.
      {kSjis, "K,0,\x83\x5C\x5C\x5C,", "\xE3\x82\xBD{\\vipt $|$}", 3 * 321},
      {kSjis, "S,0,\x95\x5C\x5C,", "\xE8\xA1\xA8{\\vipt $|$}", 3 * 117},
      {KanjiEncoding::none, "S,0,\x95\x5C\x5C,", "~{\\vipt $|$}", 2 * 117},
      // A code page's letter is measured as its byte is without --kanji: in an S string as a
      // blank, in a K string as a K byte.
      {KanjiEncoding::cp850, "S,0,\x82" "A\x9B,", "\xC3\xA9" "A\xC3\xB8", 117 + 263 + 117},
      {KanjiEncoding::cp437, "K,0,\xC4x,", "\xE2\x94\x80x", 2 * 321},
      {KanjiEncoding::cp1252, "S,0,\x80 ,", "\xE2\x82\xAC~", 2 * 117},
      {KanjiEncoding::latin1, "S,0,\xE9%,", "\xC3\xA9\\%", 117 + 292},
      // clang-format on
  };
  for (const Case& c : cases) {
    StringRun result = run(c.encoding, {"F,6,0,0,10,0,0,0,", c.record});
    EXPECT_EQ(result.work, put(c.text)) << c.record;
    EXPECT_EQ(result.pen_x, c.pen_x) << c.record;
    EXPECT_EQ(result.messages, "") << c.record;
  }
}

TEST(KanjiStrings, AnInvalidSequenceIsWrittenAsTheReplacementWithAWarning) {
  struct Case {
    KanjiEncoding encoding;
    std::string record;
    std::string text;
    int16_t pen_x;
    std::string message;
  } cases[] = {
      {kSjis, "K,0,\x88 A,", "\xEF\xBF\xBD A", 3 * 321,
       "vxtconv: fig.vxt:7: a byte sequence not valid in Shift_JIS (88) is written as U+FFFD\n"},
      // Row 9 is empty in EUC-JP; A9 A1 are two katakana in Shift_JIS.
      {kEuc, "K,0,\xA9\xA1,", "\xEF\xBF\xBD", 2 * 321,
       "vxtconv: fig.vxt:7: a byte sequence not valid in EUC-JP (A9 A1) is written as U+FFFD; "
       "the text reads as Shift_JIS: give --kanji=sjis\n"},
      // C0 AF and E4 BA are kanji of EUC-JP (rows 32 and 68); in Shift_JIS E4 BA would be too,
      // but a lead byte from E0 up tells EUC-JP.
      {kUtf8, "S,0,\xC0\xAFx\xE4\xBA,", "\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD",
       117 + 117 + 185 + 2 * 117,
       "vxtconv: fig.vxt:7: 3 byte sequences not valid in UTF-8 (the first: C0) are written "
       "as U+FFFD; the text reads as EUC-JP: give --kanji=euc\n"},
  };
  for (const Case& c : cases) {
    StringRun result = run(c.encoding, {"F,6,0,0,10,0,0,0,", c.record});
    EXPECT_EQ(result.work, put(c.text)) << c.record;
    EXPECT_EQ(result.pen_x, c.pen_x) << c.record;
    EXPECT_EQ(result.messages, c.message) << c.record;
  }
}

TEST(KanjiStrings, ARotatedStringMovesUpByTheShiftJisBytes) {
  for (auto [encoding, record] :
       {std::pair{kSjis, "K,0,\x88\x9F,"}, std::pair{kUtf8, "K,0,\xE4\xBA\x9C,"}}) {
    test::StateFixture fixture;
    fixture.state.options.encoding = encoding;
    EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,10,0,0,1,", record}),
              "% string\r\n"
              "\\put(0,0){\\special{rt 0 0 -1.57080}%\r\n"
              "{\\xpt\\rm \\makebox(0,0)[bl]{\xE4\xBA\x9C}}%\r\n"
              "\\special{rt 0 0 0}}\r\n");
    EXPECT_EQ(fixture.state.pen_y, -642);
    expect_box(fixture.state.box, -270, 0, 0, 642);
  }
}

// Two rows of K text at 10 points stand 271 (single 270.964...) each: 541.929 in all, 596
// with the row spacing; four rows 1083.857, 1192.
TEST(KanjiStrings, AStackHasOneCharacterPerRow) {
  const std::string a = "\xE4\xBA\x9C", b = "\xE5\x94\x96", c = "\xE3\x81\x82", d = "\xE3\x81\x84";
  struct Case {
    KanjiEncoding encoding;
    std::string two;
    std::string four;
  } cases[] = {
      {kSjis, "\x88\x9F\x82\xA0", "\x88\x9F\x88\xA0\x82\xA0\x82\xA2"},
      {kEuc, "\xB0\xA1\xA4\xA2", "\xB0\xA1\xB0\xA2\xA4\xA2\xA4\xA4"},
      {kUtf8, a + c, a + b + c + d},
  };
  for (const Case& k : cases) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.encoding = k.encoding;
    state.options.norotate = 1;
    state.box = BoundingBox{-100, 100, -100, 5000};
    EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,10,0,0,1,", "K,0," + k.two + ","}),
              "% string\r\n\\put(-361,0){{\\xpt\\rm \\shortstack{" + a + " \\\\ " + c + "}}}\r\n");
    EXPECT_EQ(state.pen_x, 0);
    EXPECT_EQ(state.pen_y, -596);

    // Too tall for the figure: split at half its characters, the head one column left.
    test::StateFixture split;
    split.state.options.encoding = k.encoding;
    split.state.options.norotate = 1;
    split.state.box = BoundingBox{0, 10000, -9000, 100};
    split.state.pen_x = 1000;
    EXPECT_EQ(test::run_records(split, {"F,6,0,0,10,0,0,1,", "K,0," + k.four + ","}),
              "% string\r\n"
              "\\put(639,0){{\\xpt\\rm \\shortstack{" +
                  c + " \\\\ " + d +
                  "}}}\r\n"
                  "\\put(286,0){{\\xpt\\rm\\shortstack{" +
                  a + " \\\\ " + b + "}}}\r\n");
    EXPECT_EQ(split.state.pen_x, 1000);
    EXPECT_EQ(split.state.pen_y, -596);
    expect_box(split.state.box, 0, 10000, -9000, 596);
    EXPECT_EQ(split.state.line_tally, 4);
  }
}

// An S string splits by its characters too: アイウエ (83 41, 83 43, 83 45, 83 47) breaks after
// イ, where the stack's hyphen is inserted as for letters. A row is as wide as the widest
// Shift_JIS byte of its character: the trail letters A (263), C (253), E (239), G (275).
TEST(KanjiStrings, AnSStackSplitsByCharacters) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.encoding = kUtf8;
  state.options.norotate = 1;
  state.box = BoundingBox{0, 10000, -9000, 100};
  state.pen_x = 1000;
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,10,0,0,1,",
                                        "S,0,\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xA6\xE3\x82\xA8,"}),
            "% string\r\n"
            "\\put(639,0){{\\xpt\\rm \\shortstack{\xE3\x82\xA6 \\\\ \xE3\x82\xA8}}}\r\n"
            "\\put(286,0){{\\xpt\\rm\\shortstack{\xE3\x82\xA2 \\\\ \xE3\x82\xA4 \\\\ "
            "{\\vipt $|$}}}}\r\n");
  EXPECT_EQ(state.pen_x, 1000);
  EXPECT_EQ(state.pen_y, -528);
  // The head's three rows rise to 792.
  expect_box(state.box, 0, 10000, -9000, 792);
  EXPECT_EQ(state.line_tally, 4);
}

// An S stack row of a decoded character is as wide as the widest of its Shift_JIS bytes:
// ア is 83 41, a blank (117) and the letter A (263).
TEST(KanjiStrings, AnSStackRowOfACharacterIsItsWidestByte) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.encoding = kUtf8;
  state.options.norotate = 1;
  state.box = BoundingBox{-150, -200, 0, 5000};
  EXPECT_EQ(test::run_records(fixture, {"F,6,0,0,10,0,0,1,", "S,0,(\xE3\x82\xA2,"}),
            "% string\r\n\\put(-361,0){{\\xpt\\rm \\shortstack{$\\frown$ \\\\ \xE3\x82\xA2}}}\r\n");
  // "(" advances 136, less than A; two rows of 240.19 (single) are 480.381, 528 spaced.
  expect_box(state.box, -361, -361 + 263, 0, 5000);
  EXPECT_EQ(state.pen_y, -528);
}

}  // namespace
}  // namespace vxt
