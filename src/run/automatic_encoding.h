#pragma once

#include <string>
#include <string_view>

#include "base/byte_sink.h"
#include "base/converter_state.h"
#include "base/line_reader.h"
#include "base/message_sink.h"

namespace vxt {

/// The survey of every text that --kanji decodes (S and K strings, and the records copied as
/// comments), read from the whole file with LineReader's read_first_line and read_text_line
/// and split as read_record splits them. Holds one line at a time. Empty when the file is not
/// a VXT file: the conversion says so.
TextSurvey survey_file_texts(ByteSource& input);

/// --kanji=auto, surveyed as pass 1 converts: each record line's texts are surveyed before the
/// line is converted, and the state's encoding follows the leading guess, the encoding that the
/// texts so far read in. Texts of plain ASCII come out alike in every encoding, so the guess
/// matters from the first text with a byte above 127 on.
class AutomaticEncoding {
 public:
  /// Starts the guess in the state: UTF-8, as for plain ASCII.
  explicit AutomaticEncoding(ConverterState& state);

  /// Surveys the texts of record line `number` and moves the guess to where they point.
  void survey_line(std::string_view line, unsigned long number);
  /// Surveys the lines left in `input`, which pass 1 did not get to, from line `number` on.
  void survey_rest(LineReader& input, unsigned long number);

  /// Sets the encoding that every text reads in; ends the run with exit status 2 when they
  /// read in two alike or in none. Returns the note that says which.
  std::string settle();
  /// For --svg without --kanji (an SVG is UTF-8): sets the encoding that every text reads in,
  /// or where they read in none, none, as without --svg. Returns the note that says which,
  /// empty where every text is plain ASCII or none was chosen.
  std::string settle_for_svg();
  /// Whether every text with a byte above 127 was converted in the settled encoding, so that
  /// pass 1 need not run again.
  bool guess_held() const { return !missed_; }
  /// The failure where the guess missed and the input cannot be read again.
  [[noreturn]] void cannot_read_again() const;

 private:
  /// The encoding that every text reads in, or none.
  KanjiEncoding surveyed_choice();
  /// Sets `chosen` as the encoding of every text.
  void settle_as(KanjiEncoding chosen);
  /// Moves the guess to `guess`; a miss where a text above ASCII came before line `number`.
  void follow(KanjiEncoding guess, bool above_ascii_before, unsigned long number);

  ConverterState& state_;
  TextSurvey survey_;
  /// The texts read in the guess only: pass 1's decoding tells the rest.
  bool conversion_surveys_ = false;
  /// A text above ASCII was converted in an encoding that the guess then left.
  bool missed_ = false;
  /// The line from which the texts no longer read as the first guess did.
  unsigned long missed_line_ = 0;
  /// The encoding that the texts before that line were converted in.
  KanjiEncoding converted_as_ = KanjiEncoding::none;
};

}  // namespace vxt
