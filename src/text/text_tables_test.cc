#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support/state_fixture.h"

namespace vxt {
namespace {

TEST(TextTables, OptionsPickTheJapaneseSet) {
  for (int16_t ascii : {0, 1}) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.ascii = ascii;
    init_text_tables(state);
    const KanjiFontTable& kanji = *state.kanji_font_commands;
    EXPECT_EQ(kanji[1][0], ascii ? "\\egtmin" : "\\eightdg");
    EXPECT_EQ(kanji[0][8], ascii ? "\\twfvmin" : "\\twentyfivedm");
  }
}

// Only bold italic, from its 10-point font up, and with -ASCII the gothic fonts of 20 and 25
// points need a declaration; each is written where it is first used, and only then. Every
// family and style at every size, twice over.
TEST(TextTables, OptionsOpenTheDeclarationsThatAreWrittenOnce) {
  const std::string kBoldItalic[] = {
      "\\font\\FonttenBI=cmbxti10\\relax\r\n",
      "\\font\\FontelvBI=cmbxti10 scaled \\magstephalf\\relax\r\n",
      "\\font\\FonttwlBI=cmbxti10 scaled \\magstep1\\relax\r\n",
      "\\font\\FontfrtnBI=cmbxti10 scaled \\magstep2\\relax\r\n",
      "\\font\\FontsvtnBI=cmbxti10 scaled \\magstep3\\relax\r\n",
      "\\font\\FonttwtyBI=cmbxti10 scaled \\magstep4\\relax\r\n",
      "\\font\\FonttwfvBI=cmbxti10 scaled \\magstep5\\relax\r\n",
  };
  const std::string kGothicTwenty = "\\font\\twtygt=goth10 scaled \\magstep4\\relax\r\n";
  const std::string kGothicTwentyFive = "\\font\\twfvgt=goth10 scaled \\magstep5\\relax\r\n";
  std::string plain;
  for (const std::string& line : kBoldItalic) plain += line;
  // At 20 and 25 points bold italic of family 0 comes before the first gothic (family 3).
  std::string ascii;
  for (int i = 0; i < 5; ++i) ascii += kBoldItalic[i];
  ascii += kBoldItalic[5] + kGothicTwenty + kBoldItalic[6] + kGothicTwentyFive;
  std::vector<std::string> records;
  for (int pass = 0; pass < 2; ++pass)
    for (int size : {8, 9, 10, 11, 12, 14, 17, 20, 25})
      for (int family = 0; family <= 3; ++family)
        for (int style = 0; style <= 3; ++style)
          records.push_back("F,6," + std::to_string(family) + "," + std::to_string(style) + "," +
                            std::to_string(size) + ",0,0,0,");
  for (int16_t option : {0, 1}) {
    test::StateFixture fixture;
    fixture.state.options.ascii = option;
    init_text_tables(fixture.state);
    EXPECT_EQ(test::run_records(fixture, records), option ? ascii : plain) << "ascii " << option;
  }
}

// Every printable byte of an S string: the specials in their own forms, a blank as a tie, and
// every other byte as itself.
TEST(TextTables, SpecialCharactersOfAnSStringAreWrittenSoThatLaTeXSetsThem) {
  const std::map<char, std::string> kSpecial = {
      {'#', "\\#"},
      {'$', "\\$"},
      {'%', "\\%"},
      {'&', "\\&"},
      {'_', "\\_"},
      {'{', "\\{"},
      {'}', "\\}"},
      {'\\', "{\\vipt $|$}"},
      {'<', "$<$"},
      {'>', "$>$"},
      {'-', "$-$"},
      {'|', "$|$"},
      {'^', "{\\tt\\symbol{'136}}"},
      {'~', "{\\tt\\symbol{'176}}"},
      {' ', "~"},
  };
  for (int b = 32; b < 127; ++b) {
    char c = static_cast<char>(b);
    test::StateFixture fixture;
    std::string work =
        test::run_records(fixture, {"F,6,0,0,10,0,0,0,", "S,0," + std::string(1, c) + ","});
    auto special = kSpecial.find(c);
    std::string text = special == kSpecial.end() ? std::string(1, c) : special->second;
    EXPECT_EQ(work, "% string\r\n\\put(0,0){{\\xpt\\rm " + text + "}}\r\n") << "byte " << b;
  }
}

}  // namespace
}  // namespace vxt
