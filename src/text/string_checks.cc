#include "text/string_checks.h"

#include <string>

#include "base/failure.h"
#include "base/quoted_text.h"
#include "text/kanji_encoding.h"
#include "text/text_tables.h"

namespace vxt {
namespace {

std::string hex_bytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char b : bytes) {
    auto v = static_cast<unsigned char>(b);
    if (!text.empty()) text += ' ';
    text += kDigits[v >> 4];
    text += kDigits[v & 0xF];
  }
  return text;
}

void say(ConverterState& state, const std::string& text) {
  warn(*state.console, state.input_name, state.line_number, text);
}

// The TeX specials among the characters `text` holds (as each_char gives them), each once,
// in quotes.
template <typename EachChar>
std::string specials_named(EachChar each_char) {
  std::string found;
  std::string named;
  each_char([&](char c) {
    if (!is_tex_special(c) || found.find(c) != std::string::npos) return;
    named += (found.empty() ? "" : " ") + quoted(std::string_view(&c, 1));
    found += c;
  });
  return named;
}

// The characters of TeX's own that a K string holds, each once, in quotes. Shift_JIS text is
// read by its characters, whose trail bytes may be "\" or braces; in the other encodings every
// byte below 128 is a character of its own.
std::string tex_specials_in(std::string_view text) {
  // Most K strings hold none: those are passed over without decoding anything, by a loop
  // without branches.
  bool any = false;
  for (char c : text) any |= is_tex_special(c);
  if (!any) return "";
  auto bytes = [text](auto&& take) {
    for (char c : text) take(c);
  };
  if (!has_high_byte(text)) return specials_named(bytes);
  // Read by its characters as far as they are valid Shift_JIS; a text that is not, by its
  // bytes. One pass where the text is valid, as most are, instead of checking it first.
  bool valid = true;
  std::string named = specials_named([text, &valid](auto&& take) {
    for (size_t at = 0; valid && at < text.size();) {
      DecodedChar decoded = decode_char(text.substr(at), KanjiEncoding::sjis);
      valid = decoded.valid;
      if (decoded.length == 1) take(text[at]);
      at += decoded.length;
    }
  });
  return valid ? named : specials_named(bytes);
}

void warn_tex_specials(ConverterState& state) {
  std::string named = tex_specials_in(state.record.tail_text);
  if (named.empty()) return;
  say(state, "the K string holds TeX's special characters " + named +
                 ", written as they stand: the picture may not compile (with --kanji=ENC they "
                 "are escaped)");
}

// Text valid in the encoding asked for that reads as UTF-8 as well is most likely UTF-8 read
// wrongly: once a run. (Shift_JIS and EUC-JP text fails as UTF-8 at its first byte above 127,
// so this costs them next to nothing.)
void warn_utf8_read_otherwise(ConverterState& state) {
  std::string_view text = state.record.tail_text;
  bool& warned = state.string_notes->warned_utf8_text;
  if (warned || state.options.encoding == KanjiEncoding::utf8 || !has_high_byte(text) ||
      !is_valid_in(text, KanjiEncoding::utf8) || !is_valid_in(text, state.options.encoding))
    return;
  warned = true;
  say(state, "the text is valid UTF-8 as well and, read as " +
                 std::string(encoding_name(state.options.encoding)) +
                 ", may come out garbled: give --kanji=utf8 if it is UTF-8");
}

}  // namespace

void check_string_bytes(ConverterState& state, StringKind kind) {
  std::string_view text = state.record.tail_text;
  if (state.options.encoding == KanjiEncoding::none) {
    if (kind == StringKind::k) warn_tex_specials(state);
    if (!has_high_byte(text)) return;
    StringNotes& notes = *state.string_notes;
    (kind == StringKind::k ? notes.unset_in_k : notes.unset_in_s) = true;
    // The advice of the warning comes from the first strings: reading every one of a large
    // Japanese drawing in three encodings cost it half again as many instructions. (With
    // --kanji=auto every text is read.)
    constexpr int kSurveyedStrings = 256;
    if (notes.unset_strings_surveyed == kSurveyedStrings) return;
    ++notes.unset_strings_surveyed;
    survey_text(notes.unset_text, text, state.line_number);
    return;
  }
  // The sequences not valid in the encoding are told as the string is written.
  warn_utf8_read_otherwise(state);
}

void warn_invalid_bytes(ConverterState& state, int count, std::string_view first,
                        std::initializer_list<std::string_view> texts) {
  if (count == 0) return;
  if (state.first_invalid_text_line == 0) state.first_invalid_text_line = state.line_number;
  std::string what =
      count == 1 ? std::string("a byte sequence") : std::to_string(count) + " byte sequences";
  std::string text = what + " not valid in " + std::string(encoding_name(state.options.encoding)) +
                     " (" + (count == 1 ? "" : "the first: ") + hex_bytes(first) +
                     (count == 1 ? ") is" : ") are") + " written as U+FFFD";
  TextSurvey survey;
  for (std::string_view piece : texts) survey_text(survey, piece, state.line_number);
  bool other_fits = chosen_encoding(survey) != KanjiEncoding::none ||
                    (reads_as(survey, KanjiEncoding::sjis) && reads_as(survey, KanjiEncoding::euc));
  if (other_fits) text += "; the text " + reading_advice(survey);
  say(state, text);
}

void warn_unset_text(const ConverterState& state, const StringNotes& notes) {
  const TextSurvey& survey = notes.unset_text;
  if (survey.first_high_line == 0) return;
  std::string how;
  if (notes.unset_in_s && notes.unset_in_k)
    how =
        "S and K strings hold bytes above 127, set as blanks in S strings and written as they "
        "stand in K strings";
  else if (notes.unset_in_s)
    how = "S strings hold bytes above 127, which are set as blanks";
  else
    how =
        "K strings hold bytes above 127, which are written as they stand (for platex with "
        "its -kanji option)";
  std::string advice = "the text " + reading_advice(survey);
  if (chosen_encoding(survey) != KanjiEncoding::none)
    advice += " (or --kanji=auto) to write it as UTF-8";
  warn(*state.console, state.input_name, survey.first_high_line,
       how + "; " + advice + "; " + std::string(kCodePageAdvice));
}

}  // namespace vxt
