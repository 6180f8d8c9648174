#pragma once

#include <array>
#include <cstdint>

namespace vxt {

/// Number of printable codes, 32 (blank) to 126.
inline constexpr int kPrintableCodes = 95;
/// First printable code, the blank.
inline constexpr int kFirstPrintable = 32;
/// Number of font styles with their own widths: roman, bold, italic, bold italic.
inline constexpr int kStyleRows = 4;

/// Widths in thousandths of the point size: style 0 for codes 32..126, then styles 1, 2 and 3.
inline constexpr std::array<int16_t, (kStyleRows * kPrintableCodes)> kCharWidthList = {
    // clang-format off
    333, 278, 500, 833, 500, 833, 778, 250, 389, 389, 500, 778, 167, 778, 278, 500,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 778, 778, 778, 472,
    778, 750, 708, 722, 764, 681, 653, 785, 750, 386, 514, 778, 625, 917, 750, 778,
    681, 778, 736, 556, 722, 750, 750, 1028, 750, 750, 611, 278, 333, 278, 525, 360,
    333, 500, 556, 444, 556, 444, 292, 500, 556, 278, 306, 528, 278, 833, 556, 525,
    556, 528, 392, 394, 389, 556, 528, 722, 528, 528, 444, 500, 278, 500, 525,

    383, 350, 603, 958, 575, 958, 894, 301, 447, 447, 575, 894, 192, 778, 319, 575,
    575, 575, 575, 575, 575, 575, 575, 575, 575, 575, 319, 319, 778, 894, 778, 543,
    894, 869, 818, 831, 882, 756, 724, 904, 900, 465, 594, 901, 692, 1092, 900, 864,
    786, 864, 862, 639, 800, 885, 869, 1189, 869, 869, 703, 319, 383, 319, 525, 414,
    383, 559, 639, 511, 639, 527, 335, 575, 639, 319, 351, 607, 319, 958, 639, 604,
    639, 607, 474, 454, 447, 639, 607, 831, 607, 607, 511, 500, 278, 500, 525,

    358, 307, 514, 818, 500, 818, 767, 257, 409, 409, 511, 767, 170, 778, 307, 511,
    511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 307, 307, 778, 767, 778, 511,
    767, 743, 704, 716, 755, 678, 653, 774, 743, 386, 525, 769, 627, 897, 743, 767,
    678, 767, 729, 562, 716, 743, 743, 999, 743, 743, 613, 307, 358, 307, 525, 368,
    358, 511, 460, 414, 511, 414, 307, 460, 511, 307, 307, 460, 302, 818, 562, 465,
    511, 460, 422, 409, 332, 537, 460, 664, 464, 486, 409, 500, 278, 500, 525,

    414, 386, 621, 944, 548, 944, 886, 310, 473, 473, 591, 886, 197, 852, 356, 591,
    591, 591, 591, 591, 591, 591, 591, 591, 591, 591, 356, 356, 852, 886, 852, 591,
    886, 866, 817, 827, 876, 757, 727, 895, 896, 472, 611, 895, 698, 1073, 896, 855,
    787, 855, 859, 650, 796, 881, 866, 1160, 866, 866, 709, 356, 414, 356, 575, 426,
    414, 591, 532, 479, 591, 479, 378, 532, 591, 356, 356, 532, 350, 944, 650, 538,
    591, 532, 502, 487, 385, 621, 532, 768, 561, 562, 491, 548, 304, 548, 575,
    // clang-format on
};

/// Table of `char_widths` rows by style, laid out from the built-in list.
using CharWidthTable = std::array<std::array<int16_t, kPrintableCodes>, kStyleRows>;

/// Lays the built-in list out by style and code.
constexpr CharWidthTable char_widths_from_list() {
  CharWidthTable table{};
  for (int style = 0; style < kStyleRows; ++style)
    for (int code = 0; code < kPrintableCodes; ++code)
      table[style][code] = kCharWidthList[style * kPrintableCodes + code];
  return table;
}

/// Width of each printable character by style and code - 32, in thousandths of the point size.
inline constexpr CharWidthTable char_widths = char_widths_from_list();

}  // namespace vxt
