#include "text/kanji_encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vxt {
namespace {

struct DecodeCase {
  KanjiEncoding encoding;
  std::string bytes;
  char32_t code;
  int length;
};

void expect_decodes(const DecodeCase& c) {
  DecodedChar decoded = decode_char(c.bytes, c.encoding);
  EXPECT_EQ(decoded.code, c.code) << encoding_name(c.encoding) << " " << c.bytes;
  EXPECT_EQ(decoded.length, c.length) << encoding_name(c.encoding) << " " << c.bytes;
  EXPECT_EQ(decoded.valid, c.code != kReplacement) << encoding_name(c.encoding) << " " << c.bytes;
}

// Worked out from the code charts: row and cell give the Shift_JIS and EUC-JP bytes.
TEST(KanjiEncoding, DecodesCharactersOfTheCodeCharts) {
  constexpr auto sjis = KanjiEncoding::sjis;
  constexpr auto euc = KanjiEncoding::euc;
  constexpr auto utf8 = KanjiEncoding::utf8;
  const DecodeCase cases[] = {
      // clang-format off
      {sjis, "\x88\x9F", 0x4E9C, 2},      // 16-01, the first kanji of level 1
      {sjis, "\x88\xA0", 0x5516, 2},      // 16-02
      {sjis, "\x98\x72", 0x8155, 2},      // 47-51, the last of level 1
      {sjis, "\xEA\xA4", 0x7199, 2},      // 84-06, the last of level 2
      {sjis, "\x82\xA0", 0x3042, 2},      // 04-02 hiragana a
      {sjis, "\x83\x5C", 0x30BD, 2},      // 05-45 katakana so, a trail byte that is a backslash
      {sjis, "\x95\x5C", 0x8868, 2},      // 42-29
      {sjis, "\x81\x40", 0x3000, 2},      // 01-01 ideographic space
      {sjis, "\x81\x60", 0xFF5E, 2},      // 01-33 wave dash, as the code page maps it
      {sjis, "\x81\x7C", 0xFF0D, 2},      // 01-61 minus sign, likewise
      {sjis, "\x87\x40", 0x2460, 2},      // 13-01, NEC special characters
      {sjis, "\xED\x40", 0x7E8A, 2},      // 89-01, NEC-selected IBM extensions
      {sjis, "\xFA\x40", 0x2170, 2},      // 115-01, IBM extensions
      {sjis, "\xB1", 0xFF71, 1},          // half-width katakana a
      {sjis, "\xDF", 0xFF9F, 1},
      {sjis, "\xA1", 0xFF61, 1},
      {sjis, "A", 'A', 1},
      {sjis, "\\", '\\', 1},
      {euc, "\xB0\xA1", 0x4E9C, 2},
      {euc, "\xCF\xD3", 0x8155, 2},
      {euc, "\xA4\xA2", 0x3042, 2},
      {euc, "\xA1\xC1", 0xFF5E, 2},
      {euc, "\xAD\xA1", 0x2460, 2},
      {euc, "\xF9\xA1", 0x7E8A, 2},
      {euc, "\x8E\xB1", 0xFF71, 2},
      {euc, "\x8F\xB0\xA1", 0x4E02, 3},   // JIS X 0212 16-01
      {euc, "\x8F\xA2\xB7", 0xFF5E, 3},   // JIS X 0212 02-23, the tilde: never ASCII
      {utf8, "\xE4\xBA\x9C", 0x4E9C, 3},
      {utf8, "\xEF\xBD\xB1", 0xFF71, 3},
      {utf8, "\xC2\xA5", 0xA5, 2},
      {utf8, "\xF0\x9F\x98\x80", 0x1F600, 4},
      {utf8, "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {utf8, "\xEF\xBF\xBD", 0xFFFD, 3},
      // The single-byte code pages, a byte a character.
      {KanjiEncoding::cp437, "\x82\x94", 0xE9, 1},    // e acute; the o umlaut after it
      {KanjiEncoding::cp437, "\x9B", 0xA2, 1},        // cent
      {KanjiEncoding::cp437, "\xC4", 0x2500, 1},      // box drawing, light horizontal
      {KanjiEncoding::cp437, "\xE1", 0xDF, 1},        // sharp s
      {KanjiEncoding::cp437, "\xFF", 0xA0, 1},        // no-break space
      {KanjiEncoding::cp850, "\x9B", 0xF8, 1},        // o with stroke, where 437 has the cent
      {KanjiEncoding::cp850, "\xD5", 0x131, 1},       // dotless i
      {KanjiEncoding::cp1252, "\x80", 0x20AC, 1},     // euro sign
      {KanjiEncoding::cp1252, "\x9F", 0x178, 1},      // Y with diaeresis
      {KanjiEncoding::cp1252, "\xE9", 0xE9, 1},
      {KanjiEncoding::latin1, "\xE9", 0xE9, 1},
      {KanjiEncoding::latin1, "\x80", 0x80, 1},
      {KanjiEncoding::latin1, "\xFF", 0xFF, 1},
      {KanjiEncoding::cp437, "A", 'A', 1},
      // clang-format on
  };
  for (const DecodeCase& c : cases) {
    DecodedChar decoded = decode_char(c.bytes, c.encoding);
    EXPECT_EQ(decoded.code, c.code) << encoding_name(c.encoding) << " " << c.bytes;
    EXPECT_EQ(decoded.length, c.length) << encoding_name(c.encoding) << " " << c.bytes;
    EXPECT_TRUE(decoded.valid) << encoding_name(c.encoding) << " " << c.bytes;
  }
}

// A text is a view into its line: a character cut at the end of the view is not completed by
// the bytes that follow it in memory.
TEST(KanjiEncoding, ACharacterCutAtTheEndOfTheTextIsNotValid) {
  struct Case {
    KanjiEncoding encoding;
    std::string_view whole;
    size_t size;
  } cases[] = {
      // clang-format off
      {KanjiEncoding::sjis, "\x88\x9F", 1}, {KanjiEncoding::euc, "\xB0\xA1", 1},
      {KanjiEncoding::euc, "\x8E\xB1", 1},  {KanjiEncoding::euc, "\x8F\xB0\xA1", 2},
      {KanjiEncoding::utf8, "\xE4\xBA\x9C", 2},
      // clang-format on
  };
  for (const Case& c : cases) {
    DecodedChar decoded = decode_char(c.whole.substr(0, c.size), c.encoding);
    EXPECT_FALSE(decoded.valid) << encoding_name(c.encoding) << " " << c.whole;
    EXPECT_LE(decoded.length, c.size) << encoding_name(c.encoding) << " " << c.whole;
  }
}

// Windows 1252 leaves five bytes unassigned; every other page assigns all 128.
TEST(KanjiEncoding, OnlyTheFiveUnassignedBytesOfWindows1252AreNotValid) {
  const std::string unassigned = "\x81\x8D\x8F\x90\x9D";
  for (KanjiEncoding page :
       {KanjiEncoding::cp437, KanjiEncoding::cp850, KanjiEncoding::cp1252, KanjiEncoding::latin1}) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      std::string text(1, static_cast<char>(byte));
      bool invalid = page == KanjiEncoding::cp1252 && unassigned.find(text) != std::string::npos;
      DecodedChar decoded = decode_char(text, page);
      EXPECT_EQ(decoded.valid, !invalid) << encoding_name(page) << " " << byte;
      EXPECT_EQ(decoded.length, 1) << encoding_name(page) << " " << byte;
      if (invalid) {
        EXPECT_EQ(decoded.code, kReplacement);
      }
    }
  }
}

// An invalid sequence takes the bytes that begin a character and no more, so that what
// follows is read again: an ASCII byte always stands for itself.
TEST(KanjiEncoding, InvalidSequencesTakeOnlyTheBytesThatBeginACharacter) {
  constexpr auto sjis = KanjiEncoding::sjis;
  constexpr auto euc = KanjiEncoding::euc;
  constexpr auto utf8 = KanjiEncoding::utf8;
  const DecodeCase cases[] = {
      // clang-format off
      {sjis, "\x88", kReplacement, 1},           // a lead byte at the end
      {sjis, "\x88 ", kReplacement, 1},          // a trail byte out of range
      {sjis, "\x88\x7F", kReplacement, 1},
      {sjis, "\x88\xFD", kReplacement, 1},
      {sjis, "\x85\x40", kReplacement, 1},       // row 9, empty: the ASCII trail is read again
      {sjis, "\x85\xA0", kReplacement, 2},       // row 10, empty
      {sjis, "\xF0\x40", kReplacement, 1},       // user-defined rows are left out
      {sjis, "\xF0\x9F", kReplacement, 2},
      {sjis, "\x80", kReplacement, 1},
      {sjis, "\xA0", kReplacement, 1},
      {sjis, "\xFD", kReplacement, 1},
      {sjis, "\xFF", kReplacement, 1},
      {euc, "\xB0", kReplacement, 1},
      {euc, "\xB0" "A", kReplacement, 1},
      {euc, "\xA9\xA1", kReplacement, 2},        // row 9, empty
      {euc, "\xB0\xFF", kReplacement, 1},
      {euc, "\x8E\xE0", kReplacement, 1},        // not a half-width katakana
      {euc, "\x8E", kReplacement, 1},
      {euc, "\x8F\xA1\xA1", kReplacement, 3},    // JIS X 0212 01-01, empty
      {euc, "\x8F\xB0", kReplacement, 1},
      {euc, "\x8F\xB0" "A", kReplacement, 1},
      {euc, "\x80", kReplacement, 1},
      {euc, "\xFF", kReplacement, 1},
      {utf8, "\x80", kReplacement, 1},           // a continuation byte alone
      {utf8, "\xC0\x80", kReplacement, 1},       // overlong forms
      {utf8, "\xC1\xBF", kReplacement, 1},
      {utf8, "\xE0\x80\x80", kReplacement, 1},
      {utf8, "\xF0\x80\x80\x80", kReplacement, 1},
      {utf8, "\xED\xA0\x80", kReplacement, 1},   // a surrogate
      {utf8, "\xF4\x90\x80\x80", kReplacement, 1},  // above U+10FFFF
      {utf8, "\xF5\x80\x80\x80", kReplacement, 1},
      {utf8, "\xE4\xBA", kReplacement, 2},       // cut short
      {utf8, "\xE4\xBA" "A", kReplacement, 2},
      {utf8, "\xF0\x9F\x98", kReplacement, 3},
      {utf8, "\xFF", kReplacement, 1},
      // clang-format on
  };
  for (const DecodeCase& c : cases) expect_decodes(c);
}

std::string sjis_text(uint16_t code) {
  return code > 0xFF ? std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}
                     : std::string(1, static_cast<char>(code));
}

TEST(KanjiEncoding, ShiftJisFormOfACharacter) {
  EXPECT_EQ(sjis_code(0x4E9C), 0x889F);
  EXPECT_EQ(sjis_code(0x30BD), 0x835C);
  EXPECT_EQ(sjis_code(0xFF71), 0xB1);
  EXPECT_EQ(sjis_code(0xFF61), 0xA1);
  EXPECT_EQ(sjis_code(0xFF9F), 0xDF);
  // Both mappings of the wave dash: the code page's and plain Shift_JIS's.
  EXPECT_EQ(sjis_code(0xFF5E), 0x8160);
  EXPECT_EQ(sjis_code(0x301C), 0x8160);
  EXPECT_EQ(sjis_code(0x2212), 0x817C);
  // Of duplicates the code page writes the IBM extension or the JIS row.
  EXPECT_EQ(sjis_code(0x7E8A), 0xFA5C);
  EXPECT_EQ(sjis_code(0x2252), 0x81E0);
  // No form: JIS X 0212, outside the rows, above the basic plane.
  EXPECT_EQ(sjis_code(0x4E02), 0);
  EXPECT_EQ(sjis_code(0xA5), 0);
  EXPECT_EQ(sjis_code(0xFFFD), 0);
  EXPECT_EQ(sjis_code(0x1F600), 0);
}

std::string utf8_text(char32_t code) {
  std::array<char, 4> bytes{};
  int length = utf8_bytes(code, bytes);
  return std::string(bytes.data(), static_cast<size_t>(length));
}

TEST(KanjiEncoding, Utf8Bytes) {
  EXPECT_EQ(utf8_text('A'), "A");
  EXPECT_EQ(utf8_text(0xA5), "\xC2\xA5");
  EXPECT_EQ(utf8_text(0x4E9C), "\xE4\xBA\x9C");
  EXPECT_EQ(utf8_text(0xFFFD), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8_text(0x1F600), "\xF0\x9F\x98\x80");
}

TEST(KanjiEncoding, FindsAByteAbove127AtEveryPlaceOfTextsUpToThreeWords) {
  // The text is read a word at a time with the last word where the text ends; a high byte is
  // found wherever it stands, and a text without one (bytes 0 to 127) is told so.
  for (size_t size = 0; size <= 24; ++size) {
    std::string text(size, '\x7F');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i % 2 == 0 ? 'a' : '\x7F');
    EXPECT_FALSE(has_high_byte(text)) << size;
    for (size_t at = 0; at < size; ++at) {
      for (char high : {'\x80', '\xFF'}) {
        std::string with = text;
        with[at] = high;
        EXPECT_TRUE(has_high_byte(with)) << size << " " << at;
        // Only the bytes of the view count: a high byte just after it is not its own.
        std::string_view head(with.data(), at);
        EXPECT_FALSE(has_high_byte(head)) << size << " " << at;
      }
    }
  }
}

// Every double-byte code of Shift_JIS: a character is found again from its code page form and
// from its UTF-8 bytes, and the EUC-JP code of the same row and cell decodes alike.
TEST(KanjiEncoding, EveryCodeRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      DecodedChar decoded = decode_char(bytes, KanjiEncoding::sjis);
      if (!decoded.valid || decoded.length != 2) continue;
      ++characters;
      ASSERT_GE(decoded.code, 0x80u) << lead << " " << trail;
      uint16_t form = sjis_code(decoded.code);
      ASSERT_NE(form, 0) << lead << " " << trail;
      EXPECT_EQ(decode_char(sjis_text(form), KanjiEncoding::sjis).code, decoded.code);
      DecodedChar back = decode_char(utf8_text(decoded.code), KanjiEncoding::utf8);
      EXPECT_EQ(back.code, decoded.code);
      EXPECT_EQ(back.length, utf8_text(decoded.code).size());
      bool low = lead <= 0x9F;
      int row = (lead - (low ? 0x81 : 0xC1)) * 2 + (trail >= 0x9F ? 2 : 1);
      int cell = trail >= 0x9F ? trail - 0x9E : trail - (trail <= 0x7E ? 0x3F : 0x40);
      if (row > 94) continue;
      std::string euc{static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
      EXPECT_EQ(decode_char(euc, KanjiEncoding::euc).code, decoded.code) << row << "-" << cell;
    }
  }
  // JIS X 0208 has 6879 characters; the code page adds 83 in row 13, 374 in rows 89 to 92
  // and 388 in rows 115 to 119.
  EXPECT_EQ(characters, 6879 + 83 + 374 + 388);
  for (int b = 0xA1; b <= 0xDF; ++b) {
    char32_t kana = decode_char(std::string(1, static_cast<char>(b)), KanjiEncoding::sjis).code;
    EXPECT_EQ(sjis_code(kana), b);
    EXPECT_EQ(decode_char(std::string{'\x8E', static_cast<char>(b)}, KanjiEncoding::euc).code,
              kana);
  }
}

// Byte by byte from the code charts: E4 A2 is EUC-JP row 68 cell 2 and Shift_JIS row 72 cell 4,
// both level-2 kanji; C3 A9 is "é" in UTF-8, two half-width katakana in Shift_JIS and row 35
// cell 9 in EUC-JP; B6 C0 is two katakana in Shift_JIS and row 22 cell 32 in EUC-JP; C6 FC is
// EUC-JP row 38 cell 92, while in Shift_JIS the FC lead has no trail.
TEST(KanjiEncoding, TheAutomaticChoiceTakesUtf8FirstAndStopsWhereTwoFitAlike) {
  struct Case {
    std::string text;
    KanjiEncoding chosen;
    std::string advice;
  } cases[] = {
      {"plain", KanjiEncoding::utf8, ""},
      {"\xE3\x81\x82", KanjiEncoding::utf8, "reads as UTF-8: give --kanji=utf8"},
      {"caf\xC3\xA9", KanjiEncoding::utf8, "reads as UTF-8: give --kanji=utf8"},
      {"\x82\xA0\x82\xA2", KanjiEncoding::sjis, "reads as Shift_JIS: give --kanji=sjis"},
      {"\x83\x5C", KanjiEncoding::sjis, "reads as Shift_JIS: give --kanji=sjis"},
      {"\xC6\xFC", KanjiEncoding::euc, "reads as EUC-JP: give --kanji=euc"},
      {"\xE4\xA2", KanjiEncoding::euc, "reads as EUC-JP: give --kanji=euc"},
      {"\xB6\xC0", KanjiEncoding::none,
       "reads as Shift_JIS and as EUC-JP alike: give --kanji=sjis or --kanji=euc"},
      {"x\x80", KanjiEncoding::none,
       "is valid in none of UTF-8 (line 3), Shift_JIS (line 3) and EUC-JP (line 3): with "
       "--kanji=utf8, --kanji=sjis or --kanji=euc the bytes not valid become U+FFFD"},
  };
  for (const Case& c : cases) {
    TextSurvey survey;
    survey_text(survey, c.text, 3);
    EXPECT_EQ(survey.first_high_line, c.advice.empty() ? 0u : 3u) << c.text;
    EXPECT_EQ(chosen_encoding(survey), c.chosen) << c.text;
    if (!c.advice.empty()) {
      EXPECT_EQ(reading_advice(survey), c.advice) << c.text;
    }
  }
}

TEST(KanjiEncoding, TheSurveyKeepsTheFirstLineThatEachEncodingFailsOn) {
  TextSurvey survey;
  survey_text(survey, "ascii only", 2);
  survey_text(survey, "caf\xC3\xA9", 3);  // valid in all three
  survey_text(survey, "\x82\xA0", 4);     // Shift_JIS only
  survey_text(survey, "\xC6\xFC", 5);     // EUC-JP only
  survey_text(survey, "\x80", 6);
  EXPECT_EQ(survey.first_high_line, 3u);
  EXPECT_EQ(chosen_encoding(survey), KanjiEncoding::none);
  EXPECT_EQ(reading_advice(survey),
            "is valid in none of UTF-8 (line 4), Shift_JIS (line 5) and EUC-JP (line 4): with "
            "--kanji=utf8, --kanji=sjis or --kanji=euc the bytes not valid become U+FFFD");
  // Each text is read on its own: a character is never completed by the next text.
  TextSurvey split;
  survey_text(split, "\x82", 3);
  survey_text(split, "\xA0", 4);
  EXPECT_FALSE(reads_as(split, KanjiEncoding::sjis));
}

}  // namespace
}  // namespace vxt
