#include "cli/set_up_run.h"

#include "base/failure.h"
#include "base/quoted_text.h"
#include "base/text_rules.h"
#include "cli/command_tail.h"
#include "cli/file_names.h"
#include "cli/interactive_set_up.h"
#include "cli/usage.h"

namespace vxt {
namespace {

void find_input(ConverterState& state, const VersionTexts& versions, Console& console,
                FileSystem& fs) {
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

bool ends_in_svg(const std::string& name) {
  return name.size() >= 4 && upper_case(name.substr(name.size() - 4)) == ".SVG";
}

}  // namespace

void set_up_run(ConverterState& state, const std::vector<std::string>& args,
                const VersionTexts& versions, Console& console, Terminal& terminal,
                FileSystem& fs) {
  CommandLine line = split_arguments(args);
  if (line.third_name)
    throw Failure(FailureKind::usage, "").because("a third name before the options: " + *line.third_name);
  for (const std::string& word : parse_options(line.option_text, state.options))
    warn(console, "", 0, ignored_word_text(word));
  if (std::string note = scale_warning_text(line.option_text); !note.empty())
    warn(console, "", 0, note);
  state.input_name = line.input_name;
  state.output_name = line.output_name;
  find_input(state, versions, console, fs);
  if (state.options.interactive) interactive_set_up(state, console, terminal);
  FileKind output_kind = state.options.svg ? FileKind::svg_output : FileKind::output;
  place_in_directory(state.output_name, state.input_name, output_kind);
  complete_file_name(state.output_name, output_kind);
  if (state.output_name.empty()) state.output_name = kConsoleName;
  else fs.check_output_name(state.output_name, state.input_name);
  if (!state.options.svg && ends_in_svg(state.output_name))
    warn(console, "", 0, "the picture is written to " + quoted(state.output_name) +
                             " as LaTeX, not SVG; give --svg for an SVG picture");
}

}  // namespace vxt
