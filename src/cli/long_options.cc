#include "cli/long_options.h"

#include <string_view>

#include "base/failure.h"
#include "base/text_rules.h"

namespace vxt {
namespace {

constexpr std::string_view kKanjiOption = "--kanji";
constexpr std::string_view kSvgOption = "--svg";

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
};

constexpr std::string_view kEncodingsAccepted =
    "the encoding must be sjis, euc, utf8 or auto (or shift_jis, cp932, euc-jp, utf-8)";

[[noreturn]] void usage_failure(std::string_view arg, std::string_view what) {
  throw Failure(FailureKind::usage, "").because(std::string(arg) + ": " + std::string(what));
}

KanjiEncoding kanji_encoding(std::string_view value, std::string_view as_typed) {
  std::string upper = upper_case(value);
  for (const EncodingName& known : kEncodingNames)
    if (upper == upper_case(known.name)) return known.encoding;
  usage_failure(as_typed, kEncodingsAccepted);
}

}  // namespace

void take_long_options(std::vector<std::string>& args, Options& options) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string& arg = args[i];
    if (arg == kSvgOption) {
      options.svg = true;
    } else if (arg == kKanjiOption) {
      // The value may follow as the next argument, as with most programs' long options.
      if (i + 1 == args.size()) usage_failure(arg, "a value must follow: sjis, euc, utf8 or auto");
      ++i;
      options.kanji = kanji_encoding(args[i], arg + " " + args[i]);
    } else if (arg.starts_with(kKanjiOption) && arg[kKanjiOption.size()] == '=') {
      options.kanji = kanji_encoding(std::string_view(arg).substr(kKanjiOption.size() + 1), arg);
    } else if (arg.starts_with("--") && arg != "--help" && arg != "--version") {
      usage_failure(arg, "unknown option; the long options are --kanji=ENC (sjis, euc, utf8 or "
                         "auto), --svg, --help and --version");
    } else {
      rest.push_back(std::move(arg));
    }
  }
  args = std::move(rest);
}

}  // namespace vxt
