#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/converter_state.h"

namespace vxt {

/// The command line split into its names and its option text.
struct CommandLine {
  /// The first argument, unless it begins with "-" and is not "-" alone; as typed.
  std::string input_name;
  /// The second argument, unless it or the first begins with "-" and is not "-" alone; as
  /// typed.
  std::string output_name;
  /// A third argument before the first that begins with "-", which is an error.
  std::optional<std::string> third_name;
  /// The arguments from the first that begins with "-" on, joined by single blanks, as typed.
  std::string option_text;
};

/// Splits the arguments into names and option text. Every argument before the first that
/// begins with "-" is one whole name, and so is "-" alone as the first or second argument
/// (standard input or output); a CR or NUL ends the command line where it stands.
CommandLine split_arguments(const std::vector<std::string>& args);

/// Sets the six option flags and the scale from the option text, read in upper case; returns
/// the blank-separated words of it, as typed, of which nothing was used.
std::vector<std::string> parse_options(const std::string& option_text, Options& options);

/// The warning for a scale whose number is followed by other characters, which are ignored:
/// "-5O: read as the scale 5 %; \"O\" is ignored"; empty when there is none.
std::string scale_warning_text(const std::string& option_text);

/// Finds the scale "-NN" in what the option words left; 1.0 when there is none or it is not
/// above 0.
float parse_scale(const std::string& option_text);

/// The warning for a word of the option text that had no effect: "ignored: -NROTATE", or for
/// a name "ignored: out2 (names come before the options)".
std::string ignored_word_text(const std::string& word);

}  // namespace vxt
