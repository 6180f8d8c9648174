#pragma once

#include <string>
#include <vector>

#include "base/converter_state.h"

namespace vxt {

/// The command tail as typed: the arguments joined by single blanks, cut at the first CR or
/// NUL, without blanks at either end.
std::string command_tail(const std::vector<std::string>& args);

/// The tail split into its name part (as typed) and its option text (upper-cased).
struct TailParts {
  std::string names;
  std::string option_text;
};

/// Splits the tail at the first blank followed by "-" (or all options when it begins with "-").
TailParts split_tail(const std::string& tail);

/// Sets the six option flags and the scale from the option text.
void parse_options(std::string option_text, Options& options);

/// Finds the scale "-NN" in what the option words left; 1.0 when there is none or it is not
/// above 0.
float parse_scale(const std::string& option_text);

/// Splits the name part at its first blank into the input name and the output name.
void split_names(const std::string& names, std::string& input_name, std::string& output_name);

}  // namespace vxt
