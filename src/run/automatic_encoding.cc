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

// An SVG document is UTF-8: without --kanji its texts are decoded as the file's bytes tell,
// where they tell it, and said so only where they are not plain ASCII; otherwise they stay
// as they stand, as without --svg.
bool settle_for_svg(ConverterState& state, ByteSource& input, MessageSink& console) {
  if (!input.rewind()) return false;
  TextSurvey survey = survey_file_texts(input);
  if (!input.rewind())
    throw Failure("Device I/O error").because("cannot read the input again").in_file(state.input_name);
  KanjiEncoding chosen = chosen_encoding(survey);
  if (chosen == KanjiEncoding::none) return false;
  state.options.encoding = chosen;
  // A note, as that of --kanji=auto: --strict does not end on it, --quiet leaves it out.
  if (survey.first_high_line != 0 && !state.options.quiet)
    tell(console, state.input_name, 0,
         "--svg: the texts read as " + std::string(encoding_name(chosen)) +
             "; converting as with --kanji=" + std::string(kanji_value(chosen)));
  return true;
}

}  // namespace

void settle_automatic_encoding(ConverterState& state, ByteSource& input, MessageSink& console) {
  if (state.options.svg && state.options.encoding == KanjiEncoding::none) {
    settle_for_svg(state, input, console);
    return;
  }
  if (state.options.encoding != KanjiEncoding::automatic) return;
  if (!input.rewind())
    cannot_settle(state, 0,
                  "the input is read twice, first for its encoding, and this one cannot be "
                  "(a pipe?): give --kanji=sjis, --kanji=euc or --kanji=utf8");
  TextSurvey survey = survey_file_texts(input);
  if (!input.rewind())
    throw Failure("Device I/O error").because("cannot read the input again").in_file(state.input_name);
  KanjiEncoding chosen = chosen_encoding(survey);
  if (chosen == KanjiEncoding::none)
    cannot_settle(state, 0,
                  "the text " + reading_advice(survey) + "; " + std::string(kCodePageAdvice));
  state.options.encoding = chosen;
  std::string why = survey.first_high_line == 0
                        ? "the texts are plain ASCII"
                        : "the texts read as " + std::string(encoding_name(chosen));
  // What was chosen is a note, not a warning: --strict does not end on it, --quiet leaves it out.
  if (state.options.quiet) return;
  tell(console, state.input_name, 0,
       "--kanji=auto: " + why + "; converting as with --kanji=" + std::string(kanji_value(chosen)));
}

}  // namespace vxt
