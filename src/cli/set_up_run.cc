#include "cli/set_up_run.h"

#include "base/failure.h"
#include "base/quoted_text.h"
#include "base/text_rules.h"
#include "cli/command_tail.h"
#include "cli/file_names.h"
#include "cli/interactive_set_up.h"
#include "cli/usage.h"
#include "platform/system/errors_posix.h"
#include "record/file_header.h"

namespace vxt {
namespace {

void find_input(ConverterState& state, const VersionTexts& versions, Console& console,
                FileSystem& fs) {
  if (state.input_name == kStandardStreamName) {
    // The dialogue reads its keys from standard input, which holds the drawing.
    if (state.options.interactive)
      throw Failure(FailureKind::usage, "")
          .because(
              "-INTERACTIVE reads its answers from standard input, which cannot also be "
              "the input \"-\": name the input file");
    return;
  }
  complete_file_name(state.input_name, FileKind::input);
  InputProbe probe =
      state.input_name.empty() ? InputProbe::missing : fs.probe_input(state.input_name);
  if (probe == InputProbe::present) return;
  show_usage(console, usage_screen(as_shown(console, state.input_name), versions.version_text,
                                   versions.version_formula));
  // The screen says the file cannot be found; an empty one was found.
  Failure failure(FailureKind::usage, "");
  if (probe == InputProbe::empty) failure.because("the file is empty").in_file(state.input_name);
  throw failure;
}

// Completes the output name, but an open descriptor (`vxtconv fig /dev/stdout`), a device or a
// FIFO (`vxtconv fig /dev/null`) is written as it is named, where the original made a file
// NAME.tex beside it; a warning says so.
void keep_name_of_device(std::string& name, FileKind kind, Console& console, FileSystem& fs) {
  std::string completed = name;
  complete_file_name(completed, kind);
  if (completed == name) return;
  std::string what = fs.is_open_descriptor(name)  ? " names an open file descriptor"
                     : fs.is_device_or_fifo(name) ? " is a device or FIFO"
                                                  : "";
  if (what.empty()) {
    name = completed;
    return;
  }
  warn(console, name + what + ": the picture is written into it as it stands, not to " + completed);
}

// A name completed to NAME.tex where NAME is a directory is most likely meant for the directory;
// the file goes where it went before, and a warning says so.
void warn_of_directory(const std::string& typed, const std::string& completed, Console& console,
                       FileSystem& fs) {
  if (typed == completed || typed.ends_with('/') || !fs.is_directory(typed)) return;
  warn(console, typed + " is a directory: the picture is written to " + completed +
                    " beside it; end the name with \"/\" to write into the directory");
}

// "NAME.tex" for the input "dir/NAME.vxt": the output name that the message suggests.
std::string suggested_output(const std::string& input_name, FileKind kind) {
  std::string name = "./";
  place_in_directory(name, input_name, kind);
  return name.substr(2);
}

// A VXT drawing is never replaced: `vxtconv *.vxt` names a second drawing as the output.
void refuse_drawing_as_output(const ConverterState& state, FileKind kind, FileSystem& fs) {
  if (!starts_with_header_line(fs.regular_file_start(state.output_name, kVxtHeader.size() + 1)))
    return;
  std::string how = state.input_name == kStandardStreamName
                        ? "to convert standard input, give another output name"
                        : "to convert " + state.input_name + ", give an output name such as " +
                              suggested_output(state.input_name, kind);
  fail_access("this output holds a VXT drawing, which is never replaced; " + how +
                  " as the second argument, or \"-\" for standard output",
              state.output_name);
}

// Completes the output name and checks what it names: the console for none or "-" (no plan),
// else a file that is neither the input nor a drawing.
std::unique_ptr<OutputPlan> settle_output(ConverterState& state, Console& console, FileSystem& fs) {
  FileKind kind = state.options.svg ? FileKind::svg_output : FileKind::output;
  std::string typed = state.output_name;
  if (typed == kStandardStreamName) state.output_name.clear();
  place_in_directory(state.output_name, state.input_name, kind);
  keep_name_of_device(state.output_name, kind, console, fs);
  if (state.output_name.empty()) {
    state.output_name = kConsoleName;
    return nullptr;
  }
  warn_of_directory(typed, state.output_name, console, fs);
  std::unique_ptr<OutputPlan> plan = fs.check_output_name(state.output_name, state.input_name);
  refuse_drawing_as_output(state, kind, fs);
  return plan;
}

bool ends_in_svg(const std::string& name) {
  return name.size() >= 4 && upper_case(name.substr(name.size() - 4)) == ".SVG";
}

}  // namespace

std::unique_ptr<OutputPlan> set_up_run(ConverterState& state, const std::vector<std::string>& args,
                                       const VersionTexts& versions, Console& console,
                                       Terminal& terminal, FileSystem& fs) {
  CommandLine line = split_arguments(args);
  if (line.third_name)
    throw Failure(FailureKind::usage, "")
        .because("a third name before the options: " + *line.third_name);
  for (const std::string& word : parse_options(line.option_text, state.options))
    warn(console, ignored_word_text(word));
  if (std::string note = scale_warning_text(line.option_text); !note.empty()) warn(console, note);
  state.input_name = line.input_name;
  state.output_name = line.output_name;
  find_input(state, versions, console, fs);
  if (state.options.interactive) interactive_set_up(state, console, terminal);
  std::unique_ptr<OutputPlan> plan = settle_output(state, console, fs);
  if (!state.options.svg && ends_in_svg(state.output_name))
    warn(console, "the picture is written to " + quoted(state.output_name) +
                      " as LaTeX, not SVG; give --svg for an SVG picture");
  return plan;
}

}  // namespace vxt
