#include "cli/command_tail.h"

#include <array>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/quoted_text.h"
#include "base/text_rules.h"

namespace vxt {
namespace {

struct OptionWord {
  std::string_view word;
  int16_t Options::*field;
};

constexpr std::array<OptionWord, 6> kOptionWords{{
    {"-INTERACTIVE", &Options::interactive},
    {"-ASCII", &Options::ascii},
    {"-WIDE", &Options::wide},
    {"-SMALL", &Options::small},
    {"-NOROTATE", &Options::norotate},
    {"-NOBLCKNARRW", &Options::noblcknarrw},
}};

std::string trim_trailing_blanks(const std::string& text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

}  // namespace

std::string command_tail(const std::vector<std::string>& args) {
  std::string tail;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i != 0) tail += ' ';
    tail += args[i];
  }
  size_t cut = tail.find_first_of(std::string_view("\r\0", 2));
  if (cut != std::string::npos) tail.resize(cut);
  return std::string(trim_blanks(tail));
}

TailParts split_tail(const std::string& tail) {
  size_t pair = tail.find(" -");
  if (pair != std::string::npos)
    return {trim_trailing_blanks(tail.substr(0, pair)), upper_case(tail.substr(pair + 1))};
  if (!tail.empty() && tail[0] == '-') return {"", upper_case(tail)};
  return {tail, ""};
}

void parse_options(std::string option_text, Options& options) {
  for (const OptionWord& option : kOptionWords) {
    options.*option.field = 0;
    size_t at = option_text.find(option.word);
    if (at == std::string::npos) continue;
    options.*option.field = 1;
    option_text.erase(at, option.word.size());
  }
  options.scale = parse_scale(option_text);
}

float parse_scale(const std::string& option_text) {
  size_t dash = option_text.find('-');
  while (dash != std::string::npos &&
         !(dash + 1 < option_text.size() && is_digit(option_text[dash + 1])))
    dash = option_text.find('-', dash + 1);
  if (dash == std::string::npos) return 1.0f;
  size_t end = option_text.find(' ', dash + 1);
  std::string number = option_text.substr(dash + 1, end == std::string::npos ? end : end - dash - 1);
  try {
    return scale_from_percentage(number);
  } catch (Failure& failure) {
    failure.because("the scale " + quoted(number) +
                    " % from the command line lies beyond the range of 32-bit reals");
    throw;
  }
}

void split_names(const std::string& names, std::string& input_name, std::string& output_name) {
  size_t blank = names.find(' ');
  if (blank == std::string::npos) {
    input_name = names;
    output_name.clear();
    return;
  }
  input_name = names.substr(0, blank);
  size_t rest = names.find_first_not_of(' ', blank);
  output_name = rest == std::string::npos ? "" : names.substr(rest);
}

}  // namespace vxt
