#include "text/kanji_encoding.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/byte_words.h"
#include "text/code_page_tables.h"
#include "text/jis_tables.h"

namespace vxt {
namespace {

constexpr int kCells = 94;
constexpr char32_t kFirstHalfWidthKana = 0xFF61;
constexpr char32_t kLastHalfWidthKana = 0xFF9F;
constexpr unsigned char kFirstKanaByte = 0xA1;
constexpr unsigned char kLastKanaByte = 0xDF;

// A looked-up cell: the character, or 0 when the row or the cell holds none.
template <size_t Rows, size_t Cells>
char32_t cell_at(const std::array<uint8_t, Rows>& slots, const std::array<char16_t, Cells>& cells,
                 int row, int cell) {
  if (row < 1 || static_cast<size_t>(row) >= Rows || slots[static_cast<size_t>(row)] == 0) return 0;
  return cells[(slots[static_cast<size_t>(row)] - 1u) * kCells + static_cast<size_t>(cell - 1)];
}

bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_sjis_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
bool is_euc_byte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }
bool is_kana_byte(unsigned char b) { return b >= kFirstKanaByte && b <= kLastKanaByte; }

char32_t kana(unsigned char b) { return kFirstHalfWidthKana + (b - kFirstKanaByte); }

unsigned char byte_at(std::string_view text, size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

struct EncodingNames {
  std::string_view name;
  std::string_view value;
};

// UTF-8 stands for `none` and `automatic`.
EncodingNames names_of(KanjiEncoding encoding) {
  switch (encoding) {
    case KanjiEncoding::sjis: return {"Shift_JIS", "sjis"};
    case KanjiEncoding::euc: return {"EUC-JP", "euc"};
    case KanjiEncoding::cp437: return {"code page 437", "cp437"};
    case KanjiEncoding::cp850: return {"code page 850", "cp850"};
    case KanjiEncoding::cp1252: return {"Windows-1252", "cp1252"};
    case KanjiEncoding::latin1: return {"ISO 8859-1", "latin1"};
    default: return {"UTF-8", "utf8"};
  }
}

const std::array<char16_t, 128>& code_page(KanjiEncoding encoding) {
  switch (encoding) {
    case KanjiEncoding::cp437: return kCp437;
    case KanjiEncoding::cp850: return kCp850;
    case KanjiEncoding::cp1252: return kCp1252;
    default: return kLatin1;
  }
}

DecodedChar invalid(uint8_t length) { return {kReplacement, length, false}; }

// Found in a table: the character over `length` bytes, or the bytes of an unassigned code.
DecodedChar looked_up(char32_t code, uint8_t length) {
  return code != 0 ? DecodedChar{code, length, true} : invalid(length);
}

DecodedChar decode_sjis(std::string_view text) {
  unsigned char lead = byte_at(text, 0);
  if (is_kana_byte(lead)) return {kana(lead), 1, true};
  unsigned char trail = byte_at(text, 1);
  if (!is_sjis_lead(lead) || !is_sjis_trail(trail)) return invalid(1);
  int row = (lead - (lead <= 0x9F ? 0x81 : 0xC1)) * 2 + (trail >= 0x9F ? 2 : 1);
  int cell = trail >= 0x9F ? trail - 0x9E : trail - (trail <= 0x7E ? 0x3F : 0x40);
  char32_t code = cell_at(kJisRowSlot, kJisCells, row, cell);
  // An ASCII trail of an unassigned code is read again as the character it is.
  return looked_up(code, code == 0 && trail < 0x80 ? 1 : 2);
}

DecodedChar decode_euc(std::string_view text) {
  unsigned char lead = byte_at(text, 0);
  unsigned char second = byte_at(text, 1);
  if (lead == 0x8E) return is_kana_byte(second) ? DecodedChar{kana(second), 2, true} : invalid(1);
  if (lead == 0x8F) {
    unsigned char third = byte_at(text, 2);
    if (!is_euc_byte(second) || !is_euc_byte(third)) return invalid(1);
    return looked_up(cell_at(kJisX0212RowSlot, kJisX0212Cells, second - 0xA0, third - 0xA0), 3);
  }
  if (!is_euc_byte(lead) || !is_euc_byte(second)) return invalid(1);
  return looked_up(cell_at(kJisRowSlot, kJisCells, lead - 0xA0, second - 0xA0), 2);
}

// The well-formed UTF-8 sequences; an invalid one takes the longest start of a sequence.
DecodedChar decode_utf8(std::string_view text) {
  unsigned char lead = byte_at(text, 0);
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4) return invalid(1);
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char b = byte_at(text, static_cast<size_t>(i));
    // The second byte's range excludes overlongs, surrogates and codes above U+10FFFF.
    unsigned char low = i == 1 && lead == 0xE0 ? 0xA0 : i == 1 && lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = i == 1 && lead == 0xED ? 0x9F : i == 1 && lead == 0xF4 ? 0x8F : 0xBF;
    if (b < low || b > high) return invalid(static_cast<uint8_t>(i));
    code = (code << 6) | (b & 0x3F);
  }
  return {code, static_cast<uint8_t>(length), true};
}

}  // namespace

DecodedChar decode_char(std::string_view text, KanjiEncoding encoding) {
  unsigned char first = byte_at(text, 0);
  if (first < 0x80) return {first, 1, true};
  if (is_single_byte(encoding)) return looked_up(code_page(encoding)[first - 0x80u], 1);
  switch (encoding) {
    case KanjiEncoding::sjis: return decode_sjis(text);
    case KanjiEncoding::euc: return decode_euc(text);
    default: return decode_utf8(text);
  }
}

uint16_t sjis_code(char32_t code) {
  if (code >= kFirstHalfWidthKana && code <= kLastHalfWidthKana)
    return static_cast<uint16_t>(code - kFirstHalfWidthKana + kFirstKanaByte);
  if (code > 0xFFFF) return 0;
  auto found = std::lower_bound(
      kUnicodeToSjis.begin(), kUnicodeToSjis.end(), code,
      [](const UnicodeToSjis& entry, char32_t wanted) { return entry.unicode < wanted; });
  return found != kUnicodeToSjis.end() && found->unicode == code ? found->sjis : 0;
}

std::string_view encoding_name(KanjiEncoding encoding) { return names_of(encoding).name; }

std::string_view kanji_value(KanjiEncoding encoding) { return names_of(encoding).value; }

bool has_high_byte(std::string_view text) {
  // Eight bytes at a time, the last eight read where the text ends (overlapping what came
  // before), so that no byte is left for a loop of its own; no early exit: texts are short
  // and mostly ASCII. Gain: 1.7 % fewer instructions converting a string-heavy drawing than a
  // loop over the bytes, which the compiler vectorises for texts longer than ours (callgrind).
  const char* p = text.data();
  size_t size = text.size();
  if (size >= 8) {
    uint64_t any = load_word(p + size - 8);
    for (size_t at = 0; at + 8 < size; at += 8) any |= load_word(p + at);
    return (any & 0x8080808080808080ULL) != 0;
  }
  unsigned any = 0;
  for (size_t at = 0; at < size; ++at) any |= static_cast<unsigned char>(p[at]);
  return (any & 0x80) != 0;
}

namespace {

constexpr KanjiEncoding kSurveyed[] = {KanjiEncoding::utf8, KanjiEncoding::sjis,
                                       KanjiEncoding::euc};

unsigned long& first_invalid(TextSurvey& survey, KanjiEncoding encoding) {
  return survey.first_invalid_line[static_cast<size_t>(encoding) - 1];
}

unsigned long first_invalid(const TextSurvey& survey, KanjiEncoding encoding) {
  return survey.first_invalid_line[static_cast<size_t>(encoding) - 1];
}

std::string give(KanjiEncoding encoding) { return "--kanji=" + std::string(kanji_value(encoding)); }

}  // namespace

bool is_valid_in(std::string_view text, KanjiEncoding encoding) {
  for (size_t at = 0; at < text.size();) {
    DecodedChar decoded = decode_char(text.substr(at), encoding);
    if (!decoded.valid) return false;
    at += decoded.length;
  }
  return true;
}

void survey_text(TextSurvey& survey, std::string_view text, unsigned long line) {
  if (!has_high_byte(text)) return;
  if (survey.first_high_line == 0) survey.first_high_line = line;
  for (KanjiEncoding encoding : kSurveyed) {
    unsigned long& first = first_invalid(survey, encoding);
    if (first != 0) continue;
    for (size_t at = 0; at < text.size();) {
      DecodedChar decoded = decode_char(text.substr(at), encoding);
      if (!decoded.valid) {
        first = line;
        break;
      }
      if (encoding == KanjiEncoding::sjis && decoded.length == 2 &&
          static_cast<unsigned char>(text[at]) >= 0xE0)
        survey.sjis_upper_lead = true;
      at += decoded.length;
    }
  }
}

bool reads_as(const TextSurvey& survey, KanjiEncoding encoding) {
  return first_invalid(survey, encoding) == 0;
}

KanjiEncoding chosen_encoding(const TextSurvey& survey) {
  // Japanese in UTF-8 is never valid Shift_JIS or EUC-JP beyond a few characters, and Shift_JIS
  // or EUC-JP text is rarely valid UTF-8: UTF-8 goes first.
  if (reads_as(survey, KanjiEncoding::utf8)) return KanjiEncoding::utf8;
  bool sjis = reads_as(survey, KanjiEncoding::sjis);
  bool euc = reads_as(survey, KanjiEncoding::euc);
  // Shift_JIS text of kana and the common kanji has bytes 0x81 to 0x9F, which EUC-JP never has;
  // EUC-JP text often reads as Shift_JIS too, as half-width katakana and rare kanji of lead
  // bytes from 0xE0 up. Text valid in both without such a lead (half-width katakana alone, say)
  // cannot be told.
  if (sjis && euc) return survey.sjis_upper_lead ? KanjiEncoding::euc : KanjiEncoding::none;
  if (sjis) return KanjiEncoding::sjis;
  if (euc) return KanjiEncoding::euc;
  return KanjiEncoding::none;
}

std::string reading_advice(const TextSurvey& survey) {
  KanjiEncoding chosen = chosen_encoding(survey);
  if (chosen != KanjiEncoding::none)
    return "reads as " + std::string(encoding_name(chosen)) + ": give " + give(chosen);
  if (reads_as(survey, KanjiEncoding::sjis) && reads_as(survey, KanjiEncoding::euc))
    return "reads as Shift_JIS and as EUC-JP alike: give --kanji=sjis or --kanji=euc";
  std::string where;
  for (KanjiEncoding encoding : kSurveyed) {
    where += where.empty() ? "" : encoding == KanjiEncoding::euc ? " and " : ", ";
    where += std::string(encoding_name(encoding)) + " (line " +
             std::to_string(first_invalid(survey, encoding)) + ")";
  }
  return "is valid in none of " + where +
         ": with --kanji=utf8, --kanji=sjis or --kanji=euc the bytes not valid become U+FFFD";
}

}  // namespace vxt
