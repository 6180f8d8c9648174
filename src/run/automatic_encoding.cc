#include "run/automatic_encoding.h"

#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/line_reader.h"
#include "dispatch/read_record.h"
#include "record/file_header.h"
#include "record/parse_record.h"
#include "text/kanji_encoding.h"

namespace vxt {
namespace {

// The texts of one record line: the tail of an S or K string, or the letter, the count text
// and the tail of a record copied as a comment. A line that is not a record is left to the
// conversion to report.
void survey_record(TextSurvey& survey, std::string_view line, unsigned long number) {
  RecordTexts texts;
  if (!split_record_texts(line, texts)) return;
  if (is_string_letter(texts.letter)) {
    survey_text(survey, texts.tail_text, number);
  } else if (is_comment_letter(texts.letter)) {
    survey_text(survey, texts.letter, number);
    survey_text(survey, texts.count_text, number);
    survey_text(survey, texts.tail_text, number);
  }
}

[[noreturn]] void cannot_settle(const ConverterState& state, unsigned long line,
                                const std::string& why) {
  throw Failure(FailureKind::usage, "")
      .because("--kanji=auto: " + why)
      .in_file(state.input_name, line);
}

}  // namespace

TextSurvey survey_file_texts(ByteSource& input) {
  TextSurvey survey;
  LineReader reader(input);
  std::string line;
  if (reader.at_end()) return survey;
  reader.read_first_line(line);
  if (line != kVxtHeader || reader.at_end()) return survey;
  reader.read_text_line(line);
  for (unsigned long number = 3; !reader.at_end(); ++number) {
    reader.read_text_line(line);
    survey_record(survey, line, number);
  }
  return survey;
}

namespace {

// Where the texts so far point: the encoding chosen from them, or while they read in Shift_JIS
// and EUC-JP alike, the first of those, which later texts may still tell apart.
KanjiEncoding leading_guess(const TextSurvey& survey, KanjiEncoding current) {
  KanjiEncoding chosen = chosen_encoding(survey);
  if (chosen != KanjiEncoding::none) return chosen;
  if (reads_as(survey, KanjiEncoding::sjis)) return KanjiEncoding::sjis;
  if (reads_as(survey, KanjiEncoding::euc)) return KanjiEncoding::euc;
  return current;
}

// Whether a line's texts left what the survey tells as it was: the first text above ASCII, the
// encodings still possible, and what tells Shift_JIS from EUC-JP.
bool same_outcome(const TextSurvey& before, const TextSurvey& after) {
  return before.first_high_line == after.first_high_line &&
         before.first_invalid_line == after.first_invalid_line &&
         before.sjis_upper_lead == after.sjis_upper_lead;
}

}  // namespace

AutomaticEncoding::AutomaticEncoding(ConverterState& state) : state_(state) {
  state_.options.encoding = KanjiEncoding::utf8;
}

namespace {

// Once the texts read in one encoding only and pass 1 converts in it, the guess cannot move
// any more: a text not valid in it leaves none. The conversion decodes the same texts in it
// and notes the first not valid, so the survey stops there and takes that line when it
// settles. Gain: 0.81x the instructions of surveying every line, 10 MB string-heavy drawing
// (callgrind).
bool only_guess_left(const TextSurvey& survey, KanjiEncoding guess) {
  int left = 0;
  for (KanjiEncoding encoding : {KanjiEncoding::utf8, KanjiEncoding::sjis, KanjiEncoding::euc})
    left += reads_as(survey, encoding);
  return left == 1 && reads_as(survey, guess);
}

}  // namespace

void AutomaticEncoding::survey_line(std::string_view line, unsigned long number) {
  if (conversion_surveys_) return;
  bool above_ascii_before = survey_.first_high_line != 0;
  TextSurvey before = survey_;
  survey_record(survey_, line, number);
  if (survey_.first_high_line == 0 || same_outcome(before, survey_)) return;
  KanjiEncoding guess = leading_guess(survey_, state_.options.encoding);
  if (guess != state_.options.encoding) follow(guess, above_ascii_before, number);
  conversion_surveys_ =
      only_guess_left(survey_, state_.options.encoding) && state_.first_invalid_text_line == 0;
}

void AutomaticEncoding::follow(KanjiEncoding guess, bool above_ascii_before, unsigned long number) {
  if (above_ascii_before && !missed_) {
    missed_ = true;
    missed_line_ = number;
    converted_as_ = state_.options.encoding;
  }
  state_.options.encoding = guess;
}

void AutomaticEncoding::survey_rest(LineReader& reader, unsigned long number) {
  std::string line;
  for (; !reader.at_end(); ++number) {
    reader.read_text_line(line);
    survey_record(survey_, line, number);
  }
}

KanjiEncoding AutomaticEncoding::surveyed_choice() {
  if (conversion_surveys_ && state_.first_invalid_text_line != 0)
    survey_.first_invalid_line[static_cast<size_t>(state_.options.encoding) - 1] =
        state_.first_invalid_text_line;
  return chosen_encoding(survey_);
}

// Where a text above ASCII was converted in another encoding, pass 1 must run again.
void AutomaticEncoding::settle_as(KanjiEncoding chosen) {
  if (chosen != state_.options.encoding && survey_.first_high_line != 0) missed_ = true;
  state_.options.encoding = chosen;
}

std::string AutomaticEncoding::settle_for_svg() {
  KanjiEncoding chosen = surveyed_choice();
  settle_as(chosen);
  if (chosen == KanjiEncoding::none || survey_.first_high_line == 0) return "";
  return "--svg: the texts read as " + std::string(encoding_name(chosen)) +
         "; converting as with --kanji=" + std::string(kanji_value(chosen));
}

std::string AutomaticEncoding::settle() {
  KanjiEncoding chosen = surveyed_choice();
  if (chosen == KanjiEncoding::none)
    cannot_settle(state_, 0,
                  "the text " + reading_advice(survey_) + "; " + std::string(kCodePageAdvice));
  settle_as(chosen);
  std::string why = survey_.first_high_line == 0
                        ? "the texts are plain ASCII"
                        : "the texts read as " + std::string(encoding_name(chosen));
  return "--kanji=auto: " + why +
         "; converting as with --kanji=" + std::string(kanji_value(chosen));
}

void AutomaticEncoding::cannot_read_again() const {
  KanjiEncoding chosen = state_.options.encoding;
  cannot_settle(state_, missed_line_,
                "the texts before this line were converted as " +
                    std::string(encoding_name(converted_as_)) + ", but all of them read as " +
                    std::string(encoding_name(chosen)) +
                    " only, and this input cannot be read again (a pipe?): give --kanji=" +
                    std::string(kanji_value(chosen)));
}

}  // namespace vxt
