#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bounding_box.h"
#include "base/line_writer.h"
#include "base/message_sink.h"
#include "base/numeric.h"

namespace vxt {

/// The output name that sends the picture text to the console.
constexpr std::string_view kConsoleName = "SCRN:";

/// The name that stands for standard input as the input and for standard output as the output.
constexpr std::string_view kStandardStreamName = "-";

/// The encoding of the text of S and K records, from --encoding (--kanji); `none` writes their
/// bytes as they stand, `automatic` is told from the file's texts before the conversion starts
/// (as UTF-8, Shift_JIS or EUC-JP). The last four are single-byte code pages.
enum class KanjiEncoding { none, sjis, euc, utf8, automatic, cp437, cp850, cp1252, latin1 };

/// Whether `encoding` is a code page of one byte a character.
constexpr bool is_single_byte(KanjiEncoding encoding) { return encoding >= KanjiEncoding::cp437; }

/// How the texts given so far read in each encoding (text/kanji_encoding).
struct TextSurvey {
  /// The input line of the first text with a byte above 127; 0 while there is none.
  unsigned long first_high_line = 0;
  /// By encoding (index sjis - 1, euc - 1, utf8 - 1): the input line of the first text that is
  /// not valid in it; 0 while every text is.
  std::array<unsigned long, 3> first_invalid_line{};
  /// Whether reading them as Shift_JIS took a two-byte character with a lead byte from 0xE0 up.
  bool sjis_upper_lead = false;
};

/// Settings from the command line (and the dialogue); final once the set-up returns.
struct Options {
  int16_t ascii = 0;
  int16_t wide = 0;
  int16_t small = 0;
  int16_t norotate = 0;
  int16_t noblcknarrw = 0;
  int16_t interactive = 0;
  float scale = 1.0f;
  /// The encoding of the S and K texts and of the comments (--encoding, --kanji).
  KanjiEncoding encoding = KanjiEncoding::none;
  /// --svg: the picture is written as an SVG document instead of LaTeX.
  bool svg = false;
  /// --strict: a warning ends the run as a failure once pass 1 has given every warning.
  bool strict = false;
  /// --quiet: neither the banner, nor the echo of "%" records, nor the stars.
  bool quiet = false;
};

/// Number of parameter entries of a record.
constexpr int kParamEntries = 128;

/// The record last read: letter, count, parameters 1..128 (kept between records) and tail text.
/// The texts are views of the record's line, valid while its handler runs.
struct InputRecord {
  std::string_view command_letter;
  std::string_view count_text;
  int16_t param_count = 0;
  /// Entry 0 is unused so that params[i] is parameter i.
  std::array<int16_t, kParamEntries + 1> params{};
  std::string_view tail_text;
};

/// Japanese font commands by family (index family - 2: mincho, gothic) and size index.
using KanjiFontTable = std::array<std::array<std::string_view, 9>, 2>;

/// What the string checks note during pass 1 (text/string_checks.h).
struct StringNotes;

/// All state of one run.
struct ConverterState {
  Options options;
  std::string input_name;
  std::string output_name;

  std::string record_line;
  InputRecord record;
  BoundingBox box;

  /// Work-file lines as the handlers report them; a true count, never wrapped.
  long long line_tally = 0;
  /// Number of the input line being read or converted, for the failure address.
  unsigned long line_number = 0;
  /// The input line of the first text that held bytes not valid in the encoding; 0 while none.
  unsigned long first_invalid_text_line = 0;

  int16_t origin_x = 0;
  int16_t origin_y = 0;
  int16_t pen_x = 0;
  int16_t pen_y = 0;
  int16_t line_style = 0;
  int16_t fill_type = 1;
  int16_t shade_level = 1;

  /// The arrow-head detection: armed by a legend's comment; M starts a head with its first
  /// point, each T adds one, and the second closes the head; off after any other comment,
  /// or after one more T. Below kArrowOff is arrow mode.
  static constexpr int16_t kArrowArmed = 0;
  static constexpr int16_t kArrowOnePoint = 1;
  static constexpr int16_t kArrowTwoPoints = 2;
  static constexpr int16_t kArrowClosed = 3;
  static constexpr int16_t kArrowOff = 4;
  int16_t arrow_state = kArrowArmed;
  float arrow_sum_x = 0.0f;
  float arrow_sum_y = 0.0f;
  int16_t arrow_first_x = 0;
  int16_t arrow_first_y = 0;

  int16_t font_family = 0;
  int16_t font_style = 0;
  int16_t size_index = 0;
  bool vertical_font = false;
  std::string font_command;
  const KanjiFontTable* kanji_font_commands = nullptr;
  /// font_declared[size index][column 1..6]; column 0 is unused.
  std::array<std::array<int16_t, 7>, 9> font_declared{};

  /// The open work file during pass 1.
  LineWriter* work = nullptr;
  /// What the string checks of pass 1 note for their warnings (text/string_checks).
  StringNotes* string_notes = nullptr;
  /// The console, for the echo of "%" records.
  MessageSink* console = nullptr;
};

/// X as written: x + origin_x in 16 bits.
inline int16_t written_x(const ConverterState& state, int16_t x) {
  return add16(x, state.origin_x);
}
/// Y as written: -y - origin_y in 16 bits.
inline int16_t written_y(const ConverterState& state, int16_t y) {
  return sub16(neg16(y), state.origin_y);
}
/// Widens the state's bounding box with a written point.
inline void note_point(ConverterState& state, int16_t x, int16_t y) { note_point(state.box, x, y); }
namespace detail {
int16_t scaled_param(const ConverterState& state, int i);
}  // namespace detail
/// Converts parameter i in place with scale_round and returns it.
inline int16_t convert_param(ConverterState& state, int i) {
  int16_t& entry = state.record.params[i];
  // At full scale floor(v + 0.5) is v itself: the entry stays as it is.
  if (state.options.scale != 1.0f) entry = detail::scaled_param(state, i);
  return entry;
}
/// Parameter i converted with scale_round, leaving params as it was.
inline int16_t converted_param(const ConverterState& state, int i) {
  return state.options.scale == 1.0f ? state.record.params[i] : detail::scaled_param(state, i);
}

}  // namespace vxt
