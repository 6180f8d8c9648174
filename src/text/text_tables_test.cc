/*
 * Checks the setup that init_text_tables derives from the ascii option, and the compile-time table
 * of special bytes against the string it is built from.
 */
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include "test_support/state_fixture.h"

namespace vxt {
namespace {

TEST(TextTables, OptionsPickTheJapaneseSetAndTheDeclarationFlags) {
  for (int16_t ascii : {0, 1}) {
    test::StateFixture fixture;
    ConverterState& state = fixture.state;
    state.options.ascii = ascii;
    init_text_tables(state);
    const KanjiFontTable& kanji = *state.kanji_font_commands;
    // The -ASCII set repeats its mincho command for gothic at 8 points, hence a "min" name in row
    // 1.
    EXPECT_EQ(kanji[1][0], ascii ? "\\egtmin" : "\\eightdg");
    EXPECT_EQ(kanji[0][8], ascii ? "\\twfvmin" : "\\twentyfivedm");
    for (int size = 0; size < 9; ++size) {
      for (int column = 1; column <= 6; ++column) {
        // Zero marks a font still to be declared: bold italic at every size, and -ASCII gothic at
        // indexes 7 and 8.
        bool open = column == 4 || (ascii && column == 6 && size >= 7);
        EXPECT_EQ(state.font_declared[size][column], open ? 0 : 1)
            << "ascii " << ascii << " size " << size << " column " << column;
      }
    }
  }
}

TEST(TextTables, TheSpecialByteTableHoldsExactlyTheSpecialCharacters) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    EXPECT_EQ(is_special_char_table[static_cast<size_t>(b)],
              special_chars.find(c) != std::string_view::npos)
        << b;
  }
}

}  // namespace
}  // namespace vxt
