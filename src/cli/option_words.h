#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// One option word of the command tail: the field that it sets to 1, the text with which the
/// dialogue asks about it (empty for a word that the dialogue does not ask), and its line under
/// OPTIONS on the usage screen.
struct OptionWord {
  std::string_view word;
  int16_t Options::*field;
  std::string_view question;
  std::string_view usage_line;
};

/// The option words, in the order in which the command tail is searched for them: taking one
/// out can join the pieces of a later one, so the order is part of the rule. The dialogue asks
/// the words that have a question in this order, and the usage screen lists them in it, with
/// -INTERACTIVE, which the dialogue cannot change, after them.
inline constexpr std::array<OptionWord, 6> kOptionWords{{
    {"-INTERACTIVE", &Options::interactive, "", "interactive : to set up options interactively"},
    {"-ASCII", &Options::ascii, "Now '-ascii' option is ",
     "ascii       : if Kanji(s) are included for ASCII TeX"},
    {"-WIDE", &Options::wide, "Now '-wide' option is ",
     "wide        : to widen space(s) of horizontal strings"},
    {"-SMALL", &Options::small, "Now '-small' option is ",
     "small       : to reduce size of long vertical strings"},
    {"-NOROTATE", &Options::norotate, "Now '-norotate' option is ",
     "norotate    : NOT to use \\special{rt} for vert. strng."},
    {"-NOBLCKNARRW", &Options::noblcknarrw, "Now '-noblcknarrw' option is ",
     "noblcknarrw : NOT to blacken arrow head"},
}};

/// The usage screen's line for the scale, which is a number and not a word; it comes first.
inline constexpr std::string_view kScaleUsageLine =
    "\\the scale  : reduction scale of the entire figure";

}  // namespace vxt
