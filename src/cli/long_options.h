#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/converter_state.h"

namespace vxt {

/// An option that begins with "--": its name, the value it takes (empty for none), the other
/// name under which it is taken too (empty for none), and what --help says of it, in lines of
/// at most 49 characters, each ended by "\n".
struct LongOption {
  std::string_view name;
  std::string_view value;
  std::string_view other_name;
  std::string_view help;
};

/// The long options, in the order in which --help lists them.
inline constexpr std::array<LongOption, 6> kLongOptions{{
    {"--encoding", "ENC", "--kanji",
     "the text of S and K records is in ENC; write it\n"
     "as UTF-8: sjis, euc, utf8, cp437, cp850, cp1252,\n"
     "latin1, or auto to tell UTF-8, Shift_JIS and\n"
     "EUC-JP apart (also --kanji=ENC, --encoding ENC)\n"},
    {"--strict", "", "", "fail (status 1, no output) on any warning\n"},
    {"--quiet", "", "", "no banner, no echo of % records, no stars\n"},
    {"--svg", "", "",
     "write the picture as an SVG document instead of\n"
     "LaTeX (default extension .svg)\n"},
    {"--help", "", "", "show this text\n"},
    {"--version", "", "", "show the version and the banner line\n"},
}};

/// Takes every long option that sets an option out of the arguments into the options: the
/// encoding (--encoding=ENC, --encoding ENC, or the same with --kanji), --strict, --quiet and
/// --svg; --help and --version stay for the caller. Any other argument that begins with "--" is a
/// usage failure.
void take_long_options(std::vector<std::string>& args, Options& options);

}  // namespace vxt
