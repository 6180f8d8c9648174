#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// The replacement character, for a byte sequence that is not valid in the named encoding.
inline constexpr char32_t kReplacement = 0xFFFD;

/// What one step of decoding found at the start of a text.
struct DecodedChar {
  /// The character; kReplacement when the bytes are not valid.
  char32_t code = 0;
  /// How many bytes of the text it takes, 1 to 4.
  uint8_t length = 1;
  bool valid = true;
};

/// Decodes the character at the start of `text` (not empty) in `encoding` (not `none` nor
/// `automatic`).
/// A byte below 128 is always that ASCII character on its own. An invalid sequence takes
/// the bytes that begin a character but do not complete one, or a lone byte.
DecodedChar decode_char(std::string_view text, KanjiEncoding encoding);

/// The Shift_JIS code (lead byte high) that code page 932 gives `code`, a single byte for the
/// half-width katakana; 0 when it has none.
uint16_t sjis_code(char32_t code);

/// The UTF-8 bytes of `code` (a Unicode scalar value) into `out`; returns their number.
inline int utf8_bytes(char32_t code, std::array<char, 4>& out) {
  auto put = [&out](int i, unsigned value) {
    out[static_cast<size_t>(i)] = static_cast<char>(value);
  };
  if (code < 0x80) {
    put(0, code);
    return 1;
  }
  int length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  for (int i = length - 1; i > 0; --i, code >>= 6) put(i, 0x80 | (code & 0x3F));
  put(0, (0xF00u >> length & 0xF0u) | code);
  return length;
}

/// Hands `text` to `put` in pieces: runs of ASCII bytes as they stand, and each character above
/// ASCII decoded in `encoding` as its UTF-8 bytes (U+FFFD where the bytes are not valid).
/// Returns how many sequences were not valid; `first_invalid` gets the first of them.
template <typename Put>
int put_as_utf8(std::string_view text, KanjiEncoding encoding, Put put,
                std::string_view& first_invalid) {
  int invalid = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t ascii_end = at;
    while (ascii_end < text.size() && static_cast<unsigned char>(text[ascii_end]) < 0x80)
      ++ascii_end;
    if (ascii_end > at) put(text.substr(at, ascii_end - at));
    at = ascii_end;
    if (at == text.size()) break;
    DecodedChar decoded = decode_char(text.substr(at), encoding);
    if (!decoded.valid && invalid++ == 0) first_invalid = text.substr(at, decoded.length);
    std::array<char, 4> utf8;
    put(std::string_view(utf8.data(), static_cast<size_t>(utf8_bytes(decoded.code, utf8))));
    at += decoded.length;
  }
  return invalid;
}

/// What a message about text of unknown encoding says of the single-byte code pages.
inline constexpr std::string_view kCodePageAdvice =
    "for text in a DOS or Windows code page, which its bytes cannot tell, give --kanji=cp437, "
    "--kanji=cp850, --kanji=cp1252 or --kanji=latin1";

/// The encoding's name as a message gives it.
std::string_view encoding_name(KanjiEncoding encoding);

/// The value of --kanji that names the encoding: "sjis", "euc", "utf8", "cp437" and so on.
std::string_view kanji_value(KanjiEncoding encoding);

/// Whether `text` holds a byte above 127.
bool has_high_byte(std::string_view text);

/// Whether every byte sequence of `text` is valid in `encoding` (sjis, euc or utf8).
bool is_valid_in(std::string_view text, KanjiEncoding encoding);

/// Adds one text, of input line `line`, to the survey.
void survey_text(TextSurvey& survey, std::string_view text, unsigned long line);

/// Whether every text of the survey is valid in `encoding` (sjis, euc or utf8).
bool reads_as(const TextSurvey& survey, KanjiEncoding encoding);

/// The encoding that the surveyed texts are read in by --kanji=auto: UTF-8 when they are valid
/// UTF-8 (plain ASCII too), else whichever of Shift_JIS and EUC-JP they are valid in. `none`
/// when they are valid in neither, or in both alike (see the definition for what tells them
/// apart).
KanjiEncoding chosen_encoding(const TextSurvey& survey);

/// What a message says of the surveyed texts (which hold a byte above 127): "reads as
/// Shift_JIS: give --kanji=sjis", the two it reads in alike, or where each encoding fails.
std::string reading_advice(const TextSurvey& survey);

}  // namespace vxt
