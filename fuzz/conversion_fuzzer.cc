// Fuzz target: a whole input file through the conversion, with in-memory files.
//
// Byte 0 chooses the command line:
//   bit 0 -ASCII, bit 1 -WIDE, bit 2 -SMALL, bit 3 -NOROTATE, bit 4 -NOBLCKNARRW,
//   bits 5-6 the scale (none, -50, -200, -33), bit 7 no output name (picture on the console).
// Byte 1 chooses the long options: bits 0-2 --kanji (none, =auto, =sjis, =euc, =utf8, "euc" as
// the next argument, =Shift_JIS, a value it does not know), bit 3 --strict, bit 4 --quiet,
// bit 5 --svg, bit 6 --encoding=cp1252 after them (the last encoding counts); bit 7 is not
// used yet.
// Byte 2 holds in bits 0-3 the number n of read sizes that follow in the next n bytes: the
// input and the work file are read in turn in pieces of at most those sizes, a byte b giving
// b + 1, and 255 more than the reader asks for (n = 0: every read as large as asked). The rest
// is the file "fig.vxt".
//
// Besides the sanitizers it checks what every run must give: an exit status of 0, 1 or 2; a
// whole picture (or SVG document) on success; no output file after a failure; the work file closed.
// A run read in short pieces is repeated with whole reads, and a run to the console into a file:
// each pair must give the same status and the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "run/run_conversion.h"
#include "test_support/fakes.h"

namespace {

using vxt::fuzz::check;

// What the bytes before the file choose.
struct RunSetting {
  uint8_t options = 0;
  uint8_t long_options = 0;
  std::vector<size_t> reads{kWholeReads};

  static constexpr size_t kWholeReads = SIZE_MAX;
  bool to_console() const { return (options & 0x80) != 0; }
  int kanji() const { return long_options & 7; }
  bool svg() const { return (long_options & 0x20) != 0; }
  std::string output_name() const { return svg() ? "out.svg" : "out.tex"; }
  bool is_whole(std::string_view output) const {
    return svg() ? vxt::fuzz::is_whole_svg(output) : vxt::fuzz::is_whole_picture(output);
  }
};

constexpr int kKanjiAuto = 1;
constexpr int kKanjiUnknown = 7;

std::vector<std::string> command_line(const RunSetting& choice) {
  std::vector<std::string> args{"fig"};
  if (!choice.to_console()) args.push_back("out");
  static const char* const kWords[] = {"-ascii", "-wide", "-small", "-norotate", "-noblcknarrw"};
  for (int bit = 0; bit < 5; ++bit)
    if (choice.options & (1 << bit)) args.push_back(kWords[bit]);
  static const char* const kScales[] = {nullptr, "-50", "-200", "-33"};
  if (const char* scale = kScales[(choice.options >> 5) & 3]) args.push_back(scale);
  static const std::vector<std::string> kKanjiWords[] = {{},
                                                         {"--kanji=auto"},
                                                         {"--kanji=sjis"},
                                                         {"--kanji=euc"},
                                                         {"--kanji=utf8"},
                                                         {"--kanji", "euc"},
                                                         {"--kanji=Shift_JIS"},
                                                         {"--kanji=jis"}};
  for (const std::string& word : kKanjiWords[choice.kanji()]) args.push_back(word);
  static const char* const kLongWords[] = {"--strict", "--quiet", "--svg", "--encoding=cp1252"};
  for (int bit = 3; bit < 7; ++bit)
    if (choice.long_options & (1 << bit)) args.push_back(kLongWords[bit - 3]);
  return args;
}

struct Run {
  int status;
  std::string picture;
  std::string shown;
};

Run convert(const RunSetting& choice, const std::string& file) {
  vxt::test::ScriptedConsole console;
  vxt::test::FakeFileSystem fs;
  fs.files["fig.vxt"] = file;
  fs.input_reads = choice.reads;
  fs.work_reads = choice.reads;

  int status = vxt::run_conversion(command_line(choice), console, console, fs);

  check(status == 0 || status == 1 || status == 2);
  check(!fs.work_file_open);
  // Only an empty input shows the usage screen, and only --kanji fails as a usage: with a
  // value it does not know, or where auto cannot tell the encoding.
  check(choice.kanji() != kKanjiUnknown || status == 2);
  check(status != 2 || file.empty() || choice.kanji() == kKanjiAuto ||
        choice.kanji() == kKanjiUnknown);
  const std::string output = choice.output_name();
  const bool written = fs.files.count(output) != 0;
  if (status != 0) {
    check(!written);
  } else if (choice.to_console()) {
    check(!written);
    check(choice.is_whole(console.screen.bytes));
  } else {
    check(written);
    check(choice.is_whole(fs.files[output]));
    check(console.screen.bytes.empty());
  }
  return {status, choice.to_console() ? console.screen.bytes : fs.files[output], console.shown};
}

// Reads the choice from the bytes before the file; false when they are not all there.
bool take_choice(const uint8_t*& data, size_t& size, RunSetting& choice) {
  if (size < 3) return false;
  choice.options = data[0];
  choice.long_options = data[1];
  size_t n = data[2] & 15;
  if (size < 3 + n) return false;
  if (n > 0) choice.reads.clear();
  for (size_t i = 0; i < n; ++i)
    choice.reads.push_back(data[3 + i] == 255 ? RunSetting::kWholeReads : data[3 + i] + size_t{1});
  data += 3 + n;
  size -= 3 + n;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunSetting choice;
  if (!take_choice(data, size, choice)) return 0;
  const std::string file(reinterpret_cast<const char*>(data), size);
  Run run = convert(choice, file);
  if (choice.reads != std::vector<size_t>{RunSetting::kWholeReads}) {
    RunSetting whole = choice;
    whole.reads = {RunSetting::kWholeReads};
    Run read_whole = convert(whole, file);
    check(read_whole.status == run.status);
    check(read_whole.picture == run.picture);
    check(read_whole.shown == run.shown);
  }
  if (choice.to_console()) {
    RunSetting into_file = choice;
    into_file.options &= 0x7F;
    Run to_file = convert(into_file, file);
    check(to_file.status == run.status);
    check(run.status != 0 || to_file.picture == run.picture);
  }
  return 0;
}
