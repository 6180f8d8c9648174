#include "run/run_conversion.h"

#include <exception>
#include <memory>
#include <new>
#include <span>

#include "base/converter_state.h"
#include "base/failure.h"
#include "base/line_reader.h"
#include "base/quoted_text.h"
#include "cli/long_options.h"
#include "cli/set_up_run.h"
#include "cli/usage.h"
#include "dispatch/read_record.h"
#include "platform/system/errors_posix.h"
#include "record/file_header.h"
#include "run/automatic_encoding.h"
#include "run/held_messages.h"
#include "run/pass_two.h"
#include "run/picture_head.h"
#include "svg/write_svg.h"
#include "text/string_checks.h"
#include "text/text_tables.h"

#ifndef VXTCONV_VERSION
#error "the build defines VXTCONV_VERSION, the version of the project, for --version"
#endif

namespace vxt {
namespace {

constexpr const char* kBannerVersion = "(ver. 0.5e) 2/25/1998";
constexpr const char* kVersionText = "Version \\frac1\\pi";
constexpr const char* kVersionFormula =
    "\\int_0^\\infty\\frac{\\sin x}{x}\\,\\mbox{d}x (e) <25 Feb 1998>";

// The console as an output: nothing to rename, everything written goes out at once.
class ConsoleOutput : public OutputFile {
 public:
  explicit ConsoleOutput(Console& console) : console_(console), sink_(console.screen_output()) {
    console_.reserve_screen_output(0);
  }
  void write(const char* data, size_t size) override { sink_.write(data, size); }
  void commit() override {}
  void reserve(uint64_t size) override { console_.reserve_screen_output(size); }

 private:
  Console& console_;
  ByteSink& sink_;
};

// "Input past end of file" where the file ends before a line that it must have.
void expect_line(LineReader& input, const char* what_ends) {
  if (input.at_end()) throw Failure(kInputPastEnd).because(what_ends);
}

std::string header_cause(const std::string& first_line) {
  if (first_line.empty())
    return "the first line is empty; a VXT file begins with the line " + quoted(kVxtHeader);
  return "the first line is " + quoted(first_line) + ", not " + quoted(kVxtHeader);
}

void check_header(ConverterState& state, LineReader& input) {
  state.line_number = 1;
  expect_line(input, "the file ends before its header line");
  input.read_first_line(state.record_line);
  if (state.record_line == kVxtHeader) return;
  throw Failure(FailureKind::header_check,
                "\a"
                "The file " +
                    as_shown(*state.console, state.input_name) + " is not a proper VXT file.")
      .because(header_cause(state.record_line));
}

// An empty line is not a record. Empty lines that end the file are passed over (an editor's
// extra line end); one that a record follows is malformed. Reads on past an empty line to
// find out which; true when only empty lines were left.
bool only_empty_lines_left(LineReader& input) {
  std::string line;
  while (!input.at_end()) {
    input.read_text_line(line);
    if (!line.empty()) return false;
  }
  return true;
}

// The warning of warn_of_lone_lf, out of line: the test before it is made for every record.
[[gnu::noinline]] void warn_of_lf_in(const ConverterState& state, std::string_view line) {
  size_t lf = line.find('\n');
  // One character after it is the line's last, which ends the record and is never part of it.
  if (lf == std::string_view::npos || lf + 2 >= line.size()) return;
  warn(*state.console, state.input_name, state.line_number,
       "a line feed without a carriage return: it and the record meant to start after it, " +
           quoted(line.substr(lf + 1)) + ", were read as part of this line");
}

// In a file of CR LF line ends a line feed alone is text (the rule of the original), so a line
// added with an LF editor swallows the record after it. Only a file that has held such a byte
// is looked at.
void warn_of_lone_lf(const ConverterState& state, const LineReader& input, std::string_view line) {
  if (input.held_line_controls() && !input.lf_line_ends()) warn_of_lf_in(state, line);
}

void pass_one(ConverterState& state, LineReader& input, AutomaticEncoding* automatic) {
  state.line_number = 3;
  expect_line(input, "the file ends after its two header lines: it holds no record");
  std::string_view line = input.read_line(state.record_line);
  for (;;) {
    warn_of_lone_lf(state, input, line);
    if (automatic != nullptr) automatic->survey_line(line, state.line_number);
    read_record(state, line, LineReader::kLineSlack);
    if (input.at_end()) return;
    ++state.line_number;
    line = input.read_line(state.record_line);
    // Left as the current line, the empty one fails as a record where a record follows it.
    if (line.empty() && only_empty_lines_left(input)) return;
  }
}

// The lines after the copied work lines, and their size.
constexpr std::string_view kFootLines[] = {"%", "\\end{picture}"};

void write_foot(LineWriter& out, std::span<const std::string_view> lines = kFootLines) {
  for (std::string_view line : lines) out.line(line);
}

unsigned long long foot_size(std::span<const std::string_view> lines = kFootLines) {
  unsigned long long size = 0;
  for (std::string_view line : lines) size += line.size() + LineWriter::kLineEndSize;
  return size;
}

// Pass 2 may hold a line as long as the longest of pass 1; that one is not needed any more.
void release_record_line(ConverterState& state) {
  std::string().swap(state.record_line);
  state.record = InputRecord{};
}

// With --strict, once pass 1 has given every warning, they end the run before the output is
// touched.
void refuse_warnings_if_strict(const ConverterState& state, const MessageSink& console) {
  unsigned long warnings = console.warnings();
  if (!state.options.strict || warnings == 0) return;
  std::string which = warnings == 1 ? std::string("the warning above ends")
                                    : "the " + std::to_string(warnings) + " warnings above end";
  std::string output =
      state.output_name == kConsoleName ? std::string("the picture") : state.output_name;
  throw Failure(FailureKind::refused, "")
      .because("--strict: " + which + " the run; " + output + " was not written")
      .in_file(state.input_name);
}

void show_banner(const ConverterState& state, MessageSink& messages) {
  if (state.options.quiet) return;
  messages.write(banner_line());
  messages.line_end();
}

// The header line and the second line, which no record is read from.
void read_header_lines(ConverterState& state, LineReader& input) {
  check_header(state, input);
  state.line_number = 2;
  expect_line(input, "the file ends after its header line, before its second line");
  input.read_text_line(state.record_line);
  warn_of_lone_lf(state, input, state.record_line);
}

// Where the picture goes: the plan of the output file (none for the console), and the input,
// which it must never be.
struct PictureDestination {
  std::unique_ptr<OutputPlan> plan;
  FileIdentity input;
};

// What pass 1 hands on to pass 2.
struct WorkResult {
  std::unique_ptr<WorkFile> file;
  WorkLines lines = WorkLines::unknown;
  unsigned long long bytes = 0;
  /// The lines that the records wrote.
  unsigned long lines_written = 0;
  /// The work lines as the handlers counted them, which set the stars' interval.
  long long tally = 0;
  /// With --svg, the ink of the picture that the work file holds drawn, and its lines.
  svg::InkBox ink;
  unsigned long svg_lines = 0;
};

// With --svg the picture is drawn as pass 1 writes it, and the work file holds the SVG body,
// whose lines are plain and as many as the picture's.
struct SvgWork {
  explicit SvgWork(ByteSink& file) : out(file), body(out) {}
  LineWriter out;
  svg::SvgBody body;
};

// The work file: where the picture goes to a file (`beside`, its plan), one that may become it.
WorkResult write_work_file(ConverterState& state, LineReader& input, FileSystem& fs,
                           AutomaticEncoding* automatic, const OutputPlan* beside) {
  WorkResult result;
  result.file = beside != nullptr ? fs.create_work_file_for(*beside) : fs.create_work_file();
  GapForHead sink(*result.file, state.box);
  // An SVG head is as long whatever the picture holds: its gap is known at once.
  if (state.options.svg) result.file->leave_gap(svg::svg_head_size(state.input_name));
  auto svg = state.options.svg ? std::make_unique<SvgWork>(*result.file) : nullptr;
  LineWriter work(svg ? static_cast<ByteSink&>(svg->body) : sink);
  StringNotes notes;
  state.work = &work;
  state.string_notes = &notes;
  state.line_tally = 0;
  pass_one(state, input, automatic);
  warn_unset_text(state, notes);
  refuse_warnings_if_strict(state, *state.console);
  // The work lines hold only what the records' lines held, besides numbers and fixed texts.
  if (!input.held_line_controls() && work.at_line_start()) result.lines = WorkLines::plain;
  sink.pass_one_ended();
  work.flush();
  state.work = nullptr;
  state.string_notes = nullptr;
  result.bytes = work.bytes_written();
  if (svg) {
    svg->body.finish();
    svg->out.flush();
    result.lines = WorkLines::plain;
    result.bytes = svg->out.bytes_written();
    result.ink = svg->body.ink();
    result.svg_lines = svg->out.lines_written();
  }
  result.lines_written = work.lines_written();
  result.tally = state.line_tally;
  return result;
}

// The LaTeX picture: its head, the work lines that pass 2 copies, its foot.
void write_latex(const ConverterState& state, const WorkResult& work, OutputFile& output,
                 LineWriter& out, const Stars& stars, WorkLines copy_as) {
  write_head(state.box, out);
  // Plain work lines are copied as they are: the picture's size is known before it is written.
  if (work.lines == WorkLines::plain)
    output.reserve(out.bytes_written() + work.bytes + foot_size());
  try {
    pass_two(work.file->reopen_for_reading(), out, stars, copy_as);
  } catch (Failure& failure) {
    // Pass 2 reads past the end of an empty work file, and only there fails on its own.
    if (work.lines_written == 0 && failure.cause().empty())
      failure.because("nothing to draw: no record wrote a line of the picture")
          .in_file(state.input_name);
    throw;
  }
  write_foot(out);
}

svg::Frame frame_of(const BoundingBox& box) {
  return {box.xmin, box.ymin, sub16(box.xmax, box.xmin), sub16(box.ymax, box.ymin)};
}

// The SVG document: its head, the body that pass 1 drew, copied as pass 2 copies the LaTeX
// lines, and its foot.
void write_svg(const ConverterState& state, const WorkResult& work, OutputFile& output,
               LineWriter& out, const Stars& stars, WorkLines copy_as) {
  if (work.lines_written == 0)
    throw Failure(kInputPastEnd)
        .because("nothing to draw: no record wrote a line of the picture")
        .in_file(state.input_name);
  svg::write_svg_head(frame_of(state.box), work.ink, state.input_name, out);
  output.reserve(out.bytes_written() + work.bytes + foot_size(svg::kSvgFootLines));
  if (work.bytes > 0) pass_two(work.file->reopen_for_reading(), out, stars, copy_as);
  write_foot(out, svg::kSvgFootLines);
}

// The output file. Where pass 1 wrote plain lines into a work file made for the output and
// the gap it left is as long as the head, that file is the output (`in_place`): the head goes
// into the gap and the work lines are written once. Gain: 0.84x the time converting a 100 MB
// mixed drawing over an earlier output (two runs of 11 and 15 pairs side by side, load 15 to
// 20), 0.81x for 1 GB (3 pairs) and 0.85x for 200,000 L records, whose gap was moved once their
// box lay on the 1 mm grid (31 pairs); the same time (0.98x to 1.00x, 21 pairs) for the 10 MB
// drawing, whose head came out a byte shorter than its gap and whose lines were copied.
std::unique_ptr<OutputFile> create_output(const ConverterState& state, const WorkResult& work,
                                          PictureDestination target, FileSystem& fs,
                                          bool& in_place) {
  if (work.lines != WorkLines::plain || work.lines_written == 0)
    return fs.create_output(std::move(target.plan), target.input);
  std::string head = state.options.svg
                         ? svg::svg_head_text(frame_of(state.box), work.ink, state.input_name)
                         : head_text(state.box);
  WrittenBody body{*work.file, head};
  std::unique_ptr<OutputFile> output =
      fs.create_output_after(std::move(target.plan), target.input, body);
  in_place = body.taken;
  return output;
}

void write_picture(const ConverterState& state, const WorkResult& work, PictureDestination target,
                   Console& console, FileSystem& fs) {
  bool to_console = target.plan == nullptr;
  bool in_place = false;
  std::unique_ptr<OutputFile> output =
      to_console ? std::make_unique<ConsoleOutput>(console)
                 : create_output(state, work, std::move(target), fs, in_place);
  Stars stars{console, work.tally / 80 + 1, to_console, state.options.quiet};
  LineWriter out(*output);
  // A terminal is shown the picture as the line rules read it; a file or a pipe takes the
  // plain work lines in blocks.
  WorkLines copy_as = to_console && console.screen_is_terminal() ? WorkLines::unknown : work.lines;
  if (in_place && state.options.svg) {
    show_stars(stars, static_cast<long long>(work.svg_lines));
    write_foot(out, svg::kSvgFootLines);
  } else if (in_place) {
    show_stars(stars, work.lines_written);
    write_foot(out);
  } else if (state.options.svg) {
    write_svg(state, work, *output, out, stars, copy_as);
  } else {
    write_latex(state, work, *output, out, stars, copy_as);
  }
  out.flush();
  output->commit();
  // The line end ends the row of stars.
  if (!state.options.quiet) console.line_end();
}

// The header lines and pass 1 over the input.
WorkResult read_input(ConverterState& state, LineReader& input, FileSystem& fs,
                      const OutputPlan* beside, AutomaticEncoding* automatic = nullptr) {
  read_header_lines(state, input);
  return write_work_file(state, input, fs, automatic, beside);
}

// The state before pass 1, for pass 1 to run again: the settings and names of the run.
void start_again(ConverterState& state) {
  ConverterState fresh;
  fresh.options = state.options;
  fresh.input_name = state.input_name;
  fresh.output_name = state.output_name;
  fresh.console = state.console;
  init_text_tables(fresh);
  state = fresh;
}

// Pass 1 with --kanji=auto, which reads the input once: its messages are held until the
// encoding is settled, so that its note comes first, as the one line of a failure where the
// texts do not tell it. Where the guess of pass 1 missed, pass 1 runs again in the settled
// encoding, and only then shows its messages. Against a survey that read the whole input before
// pass 1: 0.80x the time on a 10 MB string-heavy drawing (hyperfine, 30 runs).
// With --svg and no --kanji the same, but texts that read in no encoding stay as they stand
// (`for_svg`).
WorkResult read_with_automatic_encoding(ConverterState& state, ByteSource& source, Console& console,
                                        FileSystem& fs, const OutputPlan* beside,
                                        bool for_svg = false) {
  AutomaticEncoding automatic(state);
  HeldMessages held(console, fs);
  state.console = &held;
  show_banner(state, held);
  WorkResult work;
  std::exception_ptr failed;
  LineReader input(source);
  try {
    work = read_input(state, input, fs, beside, &automatic);
  } catch (const Failure&) {
    failed = std::current_exception();
  }
  state.console = &console;
  // A record that fails, or a work file that cannot be made, ends pass 1; the texts after it
  // still count, as the header line's failure leaves none to count.
  if (failed && state.line_number >= 2) automatic.survey_rest(input, state.line_number + 1);
  std::string note = for_svg ? automatic.settle_for_svg() : automatic.settle();
  bool show_note = !state.options.quiet && !note.empty();
  if (!automatic.guess_held() && !failed) {
    if (!source.rewind()) automatic.cannot_read_again();
    if (show_note) tell(console, state.input_name, 0, note);
    start_again(state);
    show_banner(state, console);
    LineReader again(source);
    work = WorkResult{};
    return read_input(state, again, fs, beside);
  }
  // What was chosen is a note, not a warning: --strict does not end on it, --quiet leaves it out.
  if (show_note) tell(console, state.input_name, 0, note);
  held.replay(console);
  if (failed) std::rethrow_exception(failed);
  return work;
}

void convert(ConverterState& state, std::unique_ptr<OutputPlan> plan, Console& console,
             FileSystem& fs) {
  WorkResult work;
  PictureDestination target{std::move(plan), {}};
  {
    OpenedInput input = state.input_name == kStandardStreamName ? fs.open_standard_input()
                                                                : fs.open_input(state.input_name);
    target.input = input.identity;
    // Standard output that is the input is refused as a named output is.
    if (!target.plan && fs.is_standard_output(input.identity))
      fail_is_the_input("standard output", state.input_name);
    const OutputPlan* beside = target.plan.get();
    // An SVG is UTF-8: without --kanji its texts are decoded as the file's bytes tell, where
    // the file can be read again, should the guess of pass 1 miss.
    bool svg_decodes = state.options.svg && state.options.encoding == KanjiEncoding::none;
    if (state.options.encoding == KanjiEncoding::automatic) {
      work = read_with_automatic_encoding(state, *input.source, console, fs, beside);
    } else if (svg_decodes && input.source->rewind()) {
      work = read_with_automatic_encoding(state, *input.source, console, fs, beside, true);
    } else {
      show_banner(state, console);
      LineReader lines(*input.source);
      work = read_input(state, lines, fs, beside);
    }
  }
  release_record_line(state);
  write_picture(state, work, std::move(target), console, fs);
}

// Our line after the original ones: the cause, at the file it names or else at the input line
// (none before the input is read: then the cause is about the command line or the dialogue).
void report_cause(const Failure& failure, const ConverterState& state, Console& console) {
  if (failure.cause().empty()) return;
  if (failure.file().empty() && state.line_number == 0)
    tell(console, "", 0, failure.cause());
  else if (failure.file().empty())
    tell(console, state.input_name, state.line_number, failure.cause());
  else
    tell(console, failure.file(), failure.line(), failure.cause());
}

void report(const Failure& failure, const ConverterState& state, Console& console,
            Terminal& terminal) {
  if (failure.kind() == FailureKind::usage || failure.kind() == FailureKind::refused) {
    report_cause(failure, state, console);
    return;
  }
  if (failure.kind() == FailureKind::header_check) {
    console.line_end();
    console.write(failure.text());
    console.line_end();
    console.line_end();
    report_cause(failure, state, console);
    return;
  }
  console.write(failure_message(failure.text(), state.line_number));
  report_cause(failure, state, console);
  if (!terminal.input_and_output_are_terminals()) return;
  console.line_end();
  console.write("Hit any key to return to system");
  terminal.wait_for_key();
  console.line_end();
}

bool only_argument(const std::vector<std::string>& args, const char* word) {
  return args.size() == 1 && args[0] == word;
}

void write_to_screen(Console& console, const std::string& text) {
  console.screen_output().write(text.data(), text.size());
}

}  // namespace

std::string banner_line() {
  return std::string("Vextal File Converter from VXT to 'eepic.style' ") + kBannerVersion;
}

int run_conversion(const std::vector<std::string>& args, Console& console, Terminal& terminal,
                   FileSystem& fs) {
  ConverterState state;
  state.console = &console;
  try {
    if (only_argument(args, "--help")) {
      write_to_screen(console, help_text(usage_screen("", kVersionText, kVersionFormula)));
      return 0;
    }
    if (only_argument(args, "--version")) {
      write_to_screen(console, "vxtconv " VXTCONV_VERSION "\n" + banner_line() + "\n");
      return 0;
    }
    std::vector<std::string> words = args;
    take_long_options(words, state.options);
    std::unique_ptr<OutputPlan> plan =
        set_up_run(state, words, {kVersionText, kVersionFormula}, console, terminal, fs);
    // The start values are the state's own; the text tables follow the final options.
    init_text_tables(state);
    convert(state, std::move(plan), console, fs);
    return 0;
  } catch (const Failure& failure) {
    report(failure, state, console, terminal);
    return exit_status(failure.kind());
  } catch (const std::bad_alloc&) {
    // By now the unwinding has given back what the run held.
    report(Failure("Out of memory")
               .because("the system gave the run no more memory")
               .in_file(state.input_name),
           state, console, terminal);
    return exit_status(FailureKind::general);
  }
}

}  // namespace vxt
