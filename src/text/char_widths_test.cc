#include "text/char_widths.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace vxt {
namespace {

// Row sums of the four width tables over the codes 32-47, 48-63, ..., 112-126: a slip in any
// one of the 380 widths changes one of them.
TEST(CharWidths, EachRowOfSixteenCodesHasItsSum) {
  constexpr int kRowStarts[] = {0, 16, 32, 48, 64, 80, 95};
  constexpr std::array<std::array<int, 6>, 4> kRowSums = {{
      {8084, 8362, 11339, 9886, 7485, 7368},
      {9249, 9381, 13086, 11295, 8604, 8226},
      {8201, 8558, 11247, 9901, 7167, 6957},
      {9472, 9803, 13047, 11422, 8313, 8007},
  }};
  for (int style = 0; style < 4; ++style) {
    const auto& row = char_widths[style];
    for (int part = 0; part < 6; ++part) {
      int sum =
          std::accumulate(row.begin() + kRowStarts[part], row.begin() + kRowStarts[part + 1], 0);
      EXPECT_EQ(sum, kRowSums[style][part]) << "style " << style << " row " << part;
    }
  }
  EXPECT_EQ(char_widths[1][0], 383);   // the bold blank
  EXPECT_EQ(char_widths[3][94], 575);  // the bold italic tilde
}

}  // namespace
}  // namespace vxt
