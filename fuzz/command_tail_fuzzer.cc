// Fuzz target: the command tail, the option words, the scale and the completion of the two
// file names, then a whole run with the same arguments over a small figure.
//
// The input is the argument list, one argument per line ("\n" separates them; CR and NUL stay
// inside an argument, where the command line is cut). A tail that holds "-INTERACTIVE" in any case
// is skipped: the dialogue has its own tests and would only replay scripted keys here. The run
// reads the figure and its work file in pieces as long as the arguments, each plus one, in turn.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/text_rules.h"
#include "cli/command_tail.h"
#include "cli/file_names.h"
#include "cli/long_options.h"
#include "cli/set_up_run.h"
#include "fuzz_check.h"
#include "run/run_conversion.h"
#include "test_support/fakes.h"

namespace {

using vxt::fuzz::check;

constexpr const char* kFigure =
    " Vextal VXT file\r\nfuzz\r\nL,4,100,200,300,400,\r\nF,6,0,0,10,0,0,0,\r\nS,0,a \\\\ label,\r\n"
    "K,0,\xE3\x81\x82,\r\n";

std::vector<std::string> split_arguments(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  return args;
}

// A few names a tail is likely to reach: plain, upper case, with directories and a drive,
// with a dot; an empty input; directories that an output name may hit.
vxt::test::FakeFileSystem small_disk() {
  vxt::test::FakeFileSystem fs;
  for (const char* name : {"fig.vxt", "FIG.vxt", "demo3.vxt", "DEMO3.vxt", "a.b", "A.", "-WIDE.vxt",
                           "figs/fig.vxt", "c:\\figs\\fig.vxt", "C:FIG.vxt"})
    fs.files[name] = kFigure;
  fs.files["empty.vxt"] = "";
  fs.standard_input = kFigure;
  fs.directories = {"out.tex", "figs/out.tex"};
  return fs;
}

bool is_flag(int16_t value) { return value == 0 || value == 1; }

std::string completed(std::string name, vxt::FileKind kind) {
  vxt::complete_file_name(name, kind);
  return name;
}

bool holds_line_end(const std::string& text) {
  return text.find('\r') != std::string::npos || text.find('\0') != std::string::npos;
}

void check_tail_pieces(const std::vector<std::string>& args) {
  vxt::CommandLine line = vxt::split_arguments(args);
  check(!holds_line_end(line.input_name) && !holds_line_end(line.output_name) &&
        !holds_line_end(line.option_text));
  // A name begins with "-" only where it is "-" alone, standard input or output.
  check(line.input_name.empty() || line.input_name == "-" || line.input_name.front() != '-');
  check(line.output_name.empty() || line.output_name == "-" || line.output_name.front() != '-');
  check(line.option_text.empty() || line.option_text.front() == '-');
  check(line.option_text.empty() || line.option_text.back() != ' ');
  vxt::Options options;
  try {
    for (const std::string& word : vxt::parse_options(line.option_text, options))
      check(!word.empty() && word.find(' ') == std::string::npos &&
            line.option_text.find(word) != std::string::npos);
  } catch (const vxt::Failure& failure) {
    check(failure.text() == "Overflow");
  }
  // A completed name is complete: completing it again changes nothing.
  for (vxt::FileKind kind : {vxt::FileKind::input, vxt::FileKind::output}) {
    std::string once = completed(line.input_name, kind);
    check(completed(once, kind) == once);
    once = completed(line.output_name, kind);
    check(completed(once, kind) == once);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = split_arguments(data, size);
  std::string joined;
  for (const std::string& arg : args) joined += arg + ' ';
  if (vxt::upper_case(joined).find("-INTERACTIVE") != std::string::npos) return 0;

  check_tail_pieces(args);

  vxt::test::FakeFileSystem fs = small_disk();
  vxt::test::ScriptedConsole console;
  vxt::ConverterState state;
  vxt::FailureKind ended = vxt::FailureKind::general;
  bool set_up = false;
  try {
    // As the run does: the long options first, then the set-up on what is left.
    std::vector<std::string> words = args;
    vxt::take_long_options(words, state.options);
    vxt::set_up_run(state, words, {"V", "F"}, console, console, fs);
    set_up = true;
  } catch (const vxt::Failure& failure) {
    ended = failure.kind();
    check(ended != vxt::FailureKind::header_check);
    check(ended == vxt::FailureKind::usage || !failure.text().empty());
  }
  if (set_up) {
    const vxt::Options& options = state.options;
    check(options.interactive == 0);
    check(is_flag(options.ascii) && is_flag(options.wide) && is_flag(options.small) &&
          is_flag(options.norotate) && is_flag(options.noblcknarrw));
    check(std::isfinite(options.scale) && options.scale > 0.0f);
    auto input = fs.files.find(state.input_name);
    check(state.input_name == "-" || (input != fs.files.end() && !input->second.empty()));
    check(!state.output_name.empty());
    check(fs.log.empty());  // set-up only looks at files
  }

  // The whole run with the same arguments agrees with the set-up alone.
  vxt::test::FakeFileSystem run_fs = small_disk();
  run_fs.input_reads.clear();
  for (const std::string& arg : args) run_fs.input_reads.push_back(arg.size() + 1);
  run_fs.work_reads = run_fs.input_reads;
  vxt::test::ScriptedConsole run_console;
  int status = vxt::run_conversion(args, run_console, run_console, run_fs);
  check(!run_fs.work_file_open);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    check(status == 0);
  } else if (!set_up) {
    check(status == (ended == vxt::FailureKind::usage ? 2 : 1));
    check(run_fs.log.empty());
  } else if (status == 0) {
    const std::string& picture =
        state.output_name == "SCRN:" ? run_console.screen.bytes : run_fs.files[state.output_name];
    check(state.options.svg ? vxt::fuzz::is_whole_svg(picture)
                            : vxt::fuzz::is_whole_picture(picture));
  } else {
    // Only the scale can make the small figure fail, a coordinate beyond 16 bits, or a warning
    // with --strict.
    check(status == 1 && (state.options.scale > 1.0f || state.options.strict));
  }
  return 0;
}
