#include "cli/command_tail.h"

#include <numeric>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/quoted_text.h"
#include "base/text_rules.h"
#include "cli/option_words.h"

namespace vxt {
namespace {

// The scale's "-" and the end of its number text in `text`; npos when there is none.
struct ScaleSpan {
  size_t dash;
  size_t end;
};

ScaleSpan find_scale(const std::string& text) {
  size_t dash = text.find('-');
  while (dash != std::string::npos && !(dash + 1 < text.size() && is_digit(text[dash + 1])))
    dash = text.find('-', dash + 1);
  if (dash == std::string::npos) return {dash, dash};
  size_t end = text.find(' ', dash + 1);
  return {dash, end == std::string::npos ? text.size() : end};
}

// How much of a scale's number text (which begins with a digit and holds no blank) the
// text-to-number rule reads: digits with at most one decimal point, then an exponent letter
// E or D with an optional sign and digits; tabs, line feeds and carriage returns between them
// are passed over.
size_t scale_number_length(std::string_view text) {
  size_t at = 0;
  size_t read = 0;
  auto take_while = [&](auto fits) {
    for (;;) {
      while (at < text.size() && (text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
      if (at == text.size() || !fits(text[at])) return;
      read = ++at;
    }
  };
  bool point = false;
  take_while([&](char c) {
    if (c == '.' && !point) return point = true;
    return is_digit(c);
  });
  at = read;
  bool letter = false;
  take_while([&](char c) { return !letter && (c == 'E' || c == 'D') && (letter = true); });
  if (!letter) return read;
  bool sign = false;
  take_while([&](char c) { return !sign && (c == '+' || c == '-') && (sign = true); });
  take_while([](char c) { return is_digit(c); });
  return read;
}

// The option text as the option words and the scale read it, with the position that each of
// its bytes had in the text as typed, so that what they use can be marked there.
class OptionReading {
 public:
  explicit OptionReading(const std::string& typed)
      : text_(upper_case(typed)), origin_(typed.size()), used_(typed.size(), false) {
    std::iota(origin_.begin(), origin_.end(), size_t{0});
  }

  // Removes the first occurrence of `word`; false when there is none.
  bool take(std::string_view word) {
    size_t at = text_.find(word);
    if (at == std::string::npos) return false;
    mark(at, at + word.size());
    text_.erase(at, word.size());
    origin_.erase(origin_.begin() + static_cast<long>(at),
                  origin_.begin() + static_cast<long>(at + word.size()));
    return true;
  }

  float take_scale() {
    ScaleSpan span = find_scale(text_);
    if (span.dash == std::string::npos) return 1.0f;
    mark(span.dash, span.end);
    return parse_scale(text_);
  }

  // The warning for a scale whose number is followed by other characters, which the number
  // rule ignores; empty when there are none. Shows the characters as typed.
  std::string scale_note(const std::string& typed) const {
    ScaleSpan span = find_scale(text_);
    if (span.dash == std::string::npos) return "";
    size_t read_end = span.dash + 1 +
                      scale_number_length(
                          std::string_view(text_).substr(span.dash + 1, span.end - span.dash - 1));
    if (read_end == span.end) return "";
    auto as_typed = [&](size_t from, size_t to) {
      std::string shown;
      for (size_t i = from; i < to; ++i) shown += typed[origin_[i]];
      return shown;
    };
    return as_typed(span.dash, span.end) + ": read as the scale " +
           as_typed(span.dash + 1, read_end) + " %; " + quoted(as_typed(read_end, span.end)) +
           " is ignored";
  }

  // The blank-separated words of `typed` of which no byte was used.
  std::vector<std::string> unused_words(const std::string& typed) const {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < typed.size()) {
      size_t end = typed.find(' ', start);
      if (end == std::string::npos) end = typed.size();
      bool any_used = false;
      for (size_t i = start; i < end; ++i) any_used = any_used || used_[i];
      if (end > start && !any_used) words.push_back(typed.substr(start, end - start));
      start = end + 1;
    }
    return words;
  }

 private:
  void mark(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) used_[origin_[i]] = true;
  }

  std::string text_;
  std::vector<size_t> origin_;
  std::vector<bool> used_;
};

bool is_option(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }

// "-" alone, where a name may stand, is standard input or output.
bool is_name(const std::string& arg, int names_so_far) {
  return !is_option(arg) || (arg == kStandardStreamName && names_so_far < 2);
}

}  // namespace

CommandLine split_arguments(const std::vector<std::string>& args) {
  CommandLine line;
  int names = 0;
  for (const std::string& whole : args) {
    size_t cut = whole.find_first_of(std::string_view("\r\0", 2));
    std::string arg = whole.substr(0, cut);
    if (!line.option_text.empty() || !is_name(arg, names)) {
      if (!line.option_text.empty()) line.option_text += ' ';
      line.option_text += arg;
    } else if (names == 0) {
      line.input_name = arg;
    } else if (names == 1) {
      line.output_name = arg;
    } else if (!line.third_name) {
      line.third_name = arg;
    }
    ++names;
    if (cut != std::string::npos) break;
  }
  // Read as the tail was: without blanks at its end.
  line.option_text.resize(trim_trailing_blanks(line.option_text).size());
  return line;
}

std::vector<std::string> parse_options(const std::string& option_text, Options& options) {
  OptionReading reading(option_text);
  for (const OptionWord& option : kOptionWords)
    options.*option.field = reading.take(option.word) ? 1 : 0;
  options.scale = reading.take_scale();
  return reading.unused_words(option_text);
}

std::string scale_warning_text(const std::string& option_text) {
  OptionReading reading(option_text);
  for (const OptionWord& option : kOptionWords) reading.take(option.word);
  return reading.scale_note(option_text);
}

float parse_scale(const std::string& option_text) {
  ScaleSpan span = find_scale(option_text);
  if (span.dash == std::string::npos) return 1.0f;
  std::string number = option_text.substr(span.dash + 1, span.end - span.dash - 1);
  try {
    return scale_from_percentage(number);
  } catch (Failure& failure) {
    failure.because("the scale " + quoted(number) +
                    " % from the command line lies beyond the range of 32-bit reals");
    throw;
  }
}

std::string ignored_word_text(const std::string& word) {
  if (is_option(word)) return "ignored: " + upper_case(word);
  return "ignored: " + word + " (names come before the options)";
}

}  // namespace vxt
