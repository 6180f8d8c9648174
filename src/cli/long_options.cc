/*
 * Takes the options that begin with two dashes out of the argument list and records them, leaving
 * the other arguments in their order. One pass sorts the arguments, and an encoding value is
 * looked up in a table of accepted spellings. A word that cannot be used ends the pass with a
 * usage failure; for an unknown option, its message is built from the shared option table.
 */
#include "cli/long_options.h"

#include <string_view>

#include "base/failure.h"
#include "base/text_rules.h"

namespace vxt {
namespace {

struct EncodingName {
  std::string_view name;
  KanjiEncoding encoding;
};

// Values in any case; the usual names of each encoding are accepted beside ours.
constexpr EncodingName kEncodingNames[] = {
    {"sjis", KanjiEncoding::sjis},      {"shift_jis", KanjiEncoding::sjis},
    {"shift-jis", KanjiEncoding::sjis}, {"cp932", KanjiEncoding::sjis},
    {"euc", KanjiEncoding::euc},        {"euc-jp", KanjiEncoding::euc},
    {"eucjp", KanjiEncoding::euc},      {"utf8", KanjiEncoding::utf8},
    {"utf-8", KanjiEncoding::utf8},     {"auto", KanjiEncoding::automatic},
    {"cp437", KanjiEncoding::cp437},    {"ibm437", KanjiEncoding::cp437},
    {"cp850", KanjiEncoding::cp850},    {"ibm850", KanjiEncoding::cp850},
    {"cp1252", KanjiEncoding::cp1252},  {"windows-1252", KanjiEncoding::cp1252},
    {"latin1", KanjiEncoding::latin1},  {"iso-8859-1", KanjiEncoding::latin1},
};

// Kept by hand beside the table above: a new encoding has to be named in both, and in the shorter
// text for a missing value.
constexpr std::string_view kEncodingsAccepted =
    "the encoding must be sjis, euc, utf8, cp437, cp850, cp1252, latin1 or auto (or shift_jis, "
    "cp932, euc-jp, utf-8, ibm437, ibm850, windows-1252, iso-8859-1)";

// Relies on the encoding being the first row of kLongOptions; another order there would break the
// recognition of its two names.
const LongOption& encoding_option() { return kLongOptions[0]; }

[[noreturn]] void usage_failure(std::string_view arg, std::string_view what) {
  throw Failure(FailureKind::usage, "").because(std::string(arg) + ": " + std::string(what));
}

// as_typed is used for the failure message alone and holds both arguments when the value came
// separately, as in "--kanji fig".
KanjiEncoding kanji_encoding(std::string_view value, std::string_view as_typed) {
  std::string upper = upper_case(value);
  for (const EncodingName& known : kEncodingNames)
    if (upper == upper_case(known.name)) return known.encoding;
  usage_failure(as_typed, kEncodingsAccepted);
}

// "--encoding=ENC (or --kanji=ENC), --strict, --quiet, --help and --version".
std::string long_option_list() {
  std::string list;
  for (size_t i = 0; i < kLongOptions.size(); ++i) {
    const LongOption& option = kLongOptions[i];
    // Nothing goes before the first, " and " before the last, and a comma before the others.
    list += i == 0 ? "" : i + 1 == kLongOptions.size() ? " and " : ", ";
    list += option.name;
    if (!option.value.empty()) list += "=" + std::string(option.value);
    if (!option.other_name.empty())
      list += " (or " + std::string(option.other_name) + "=" + std::string(option.value) + ")";
  }
  return list;
}

bool is_encoding_name(std::string_view word) {
  return word == encoding_option().name || word == encoding_option().other_name;
}

}  // namespace

void take_long_options(std::vector<std::string>& args, Options& options) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string& arg = args[i];
    size_t equals = arg.find('=');
    // Without an equals sign, equals is npos and word is the whole argument.
    std::string_view word = std::string_view(arg).substr(0, equals);
    if (is_encoding_name(word) && equals == std::string::npos) {
      // The value may follow as the next argument, as with most programs' long options.
      if (i + 1 == args.size())
        usage_failure(arg,
                      "a value must follow: sjis, euc, utf8, cp437, cp850, cp1252, "
                      "latin1 or auto");
      // Steps over the value, which would otherwise be handled as an argument of its own.
      ++i;
      options.encoding = kanji_encoding(args[i], arg + " " + args[i]);
    } else if (is_encoding_name(word)) {
      options.encoding = kanji_encoding(std::string_view(arg).substr(equals + 1), arg);
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--svg") {
      options.svg = true;
    } else if (arg.starts_with("--") && arg != "--help" && arg != "--version") {
      // The names above are compared whole and by case, so --strict=yes and --Quiet end here, as
      // does a bare "--".
      usage_failure(arg, "unknown option; the long options are " + long_option_list());
    } else {
      // word still points into arg here and must not be used after the move.
      rest.push_back(std::move(arg));
    }
  }
  args = std::move(rest);
}

}  // namespace vxt
