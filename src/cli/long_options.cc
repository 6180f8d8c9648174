#include "cli/long_options.h"

#include <string_view>

#include "base/failure.h"

namespace vxt {
namespace {

constexpr std::string_view kKanjiOption = "--kanji";

struct EncodingName {
  std::string_view name;
  KanjiEncoding encoding;
};

constexpr EncodingName kEncodingNames[] = {
    {"sjis", KanjiEncoding::sjis},
    {"euc", KanjiEncoding::euc},
    {"utf8", KanjiEncoding::utf8},
};

[[noreturn]] void usage_failure(const std::string& arg, std::string_view what) {
  throw Failure(FailureKind::usage, "").because(arg + ": " + std::string(what));
}

KanjiEncoding kanji_encoding(const std::string& arg) {
  std::string_view rest = std::string_view(arg).substr(kKanjiOption.size());
  if (rest.starts_with('='))
    for (const EncodingName& known : kEncodingNames)
      if (rest.substr(1) == known.name) return known.encoding;
  usage_failure(arg, "the encoding must be sjis, euc or utf8");
}

bool is_kanji_option(const std::string& arg) {
  return arg.starts_with(kKanjiOption) &&
         (arg.size() == kKanjiOption.size() || arg[kKanjiOption.size()] == '=');
}

}  // namespace

void take_long_options(std::vector<std::string>& args, Options& options) {
  std::vector<std::string> rest;
  for (std::string& arg : args) {
    if (is_kanji_option(arg))
      options.kanji = kanji_encoding(arg);
    else if (arg.starts_with("--") && arg != "--help" && arg != "--version")
      usage_failure(arg, "unknown option; the long options are --kanji=sjis, --kanji=euc, "
                         "--kanji=utf8, --help and --version");
    else
      rest.push_back(std::move(arg));
  }
  args = std::move(rest);
}

}  // namespace vxt
