/*
 * Runs set_up_run against an in-memory file system and a scripted console, and checks the names,
 * options, console text and failures that a command line leads to. The tests go through set_up,
 * which turns a thrown Failure into plain fields, so that a table row can compare a finished run
 * and a refused one in the same way. The fake file system stays with the caller and is passed by
 * reference, which lets a test look afterwards at what the run did to its files.
 */
#include "cli/set_up_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

// An empty `failure` means that set_up_run returned normally; `kind` then keeps its default and
// says nothing. After a failure `state` holds whatever was set before the throw.
struct SetUpResult {
  ConverterState state;
  std::string failure;
  std::string cause;
  FailureKind kind = FailureKind::general;
  std::string shown;
};

// The console is new for each call, so `shown` holds the text of this run alone, even when several
// calls share one `fs`.
SetUpResult set_up(const std::vector<std::string>& args, test::FakeFileSystem& fs) {
  SetUpResult result;
  test::ScriptedConsole console;
  try {
    // One console fills both console parameters, so text written through either ends up in the
    // same `shown`.
    set_up_run(result.state, args, {"V", "F"}, console, console, fs);
  } catch (const Failure& failure) {
    result.failure = failure.text();
    result.kind = failure.kind();
    // A failure that names a file gets it as a prefix: file "empty.vxt" with cause "the file is
    // empty" becomes "empty.vxt: the file is empty".
    result.cause =
        failure.file().empty() ? failure.cause() : failure.file() + ": " + failure.cause();
    // Must follow the assignment from text(): it replaces the text of a usage failure with one
    // fixed word, and the details stay in `cause`.
    if (failure.kind() == FailureKind::usage) result.failure = "usage";
  }
  // Copied after the try block, so that text shown before a throw is kept as well; the usage
  // screen test depends on this.
  result.shown = console.shown;
  return result;
}

// Gives each file the content "x", because an empty input file is refused with the usage screen.
test::FakeFileSystem with_files(std::initializer_list<const char*> names) {
  test::FakeFileSystem fs;
  for (const char* name : names) fs.files.emplace(name, "x");
  return fs;
}

// A number option is a percentage: -12.5 gives 12.5 / 100 = 0.125. -0 leaves the scale at 1, and
// -7 after -50 does not replace 0.5. Letters after a known word or number do no harm, as in -wider
// and -50X. Names keep their letter case and spaces while option words match in either case, and
// the dot in "fig.v2/out" belongs to the directory, so ".tex" is still added.
TEST(SetUpRun, ReadsNamesOptionsAndScale) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    // "SCRN:" comes from leaving the output out. Typed as a name it is an ordinary word and
    // becomes "SCRN:.tex".
    const char* output;
    float scale;
    int16_t wide;
  } cases[] = {
      {{"demo3", "demo3", "-50", "-wide"}, "demo3.vxt", "demo3.tex", 0.5f, 1},
      {{"DEMO3", "Demo3", "-50", "-WIDE"}, "DEMO3.vxt", "Demo3.tex", 0.5f, 1},
      {{"demo3"}, "demo3.vxt", "SCRN:", 1.0f, 0},
      {{"demo3", "out", "-wide", "-x-25"}, "demo3.vxt", "out.tex", 0.25f, 1},
      {{"demo3", "out", "-"}, "demo3.vxt", "out.tex", 1.0f, 0},
      {{"demo3", "out", "-wide-"}, "demo3.vxt", "out.tex", 1.0f, 1},
      {{"demo3", "out", "-50", "-7"}, "demo3.vxt", "out.tex", 0.5f, 0},
      {{"demo3", "out", "-0"}, "demo3.vxt", "out.tex", 1.0f, 0},
      {{"demo3", "out", "-12.5"}, "demo3.vxt", "out.tex", 0.125f, 0},
      {{"demo3", "out", "-50X"}, "demo3.vxt", "out.tex", 0.5f, 0},
      {{"demo3", "out", "-200"}, "demo3.vxt", "out.tex", 2.0f, 0},
      {{"my fig", " out x ", "-wider"}, "my fig.vxt", " out x .tex", 1.0f, 1},
      {{"demo3", "SCRN:"}, "demo3.vxt", "SCRN:.tex", 1.0f, 0},
      {{"demo3", "fig.v2/out"}, "demo3.vxt", "fig.v2/out.tex", 1.0f, 0},
  };
  for (const Case& c : cases) {
    // All three inputs exist for every row, since a missing one would end in the usage screen.
    test::FakeFileSystem fs = with_files({"demo3.vxt", "DEMO3.vxt", "my fig.vxt"});
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "") << c.args[0];
    EXPECT_EQ(result.state.input_name, c.input);
    EXPECT_EQ(result.state.output_name, c.output) << c.args.size();
    // Exact comparison works because 0.5, 0.25, 0.125, 1 and 2 have exact binary forms.
    EXPECT_EQ(result.state.options.scale, c.scale) << c.output;
    EXPECT_EQ(result.state.options.wide, c.wide) << c.output;
  }
}

// An unknown option word, or a name after the first option, costs only a warning and the run goes
// on: -50 still sets the scale after the misspelt -nrotate. A third name before the options is a
// usage failure instead.
TEST(SetUpRun, WarnsOfIgnoredWordsAndRefusesAThirdName) {
  test::FakeFileSystem fs = with_files({"small.vxt"});
  SetUpResult typo = set_up({"small", "x.tex", "-nrotate", "-50", "out2"}, fs);
  EXPECT_EQ(typo.failure, "");
  EXPECT_EQ(typo.shown,
            "vxtconv: ignored: -NROTATE\n"
            "vxtconv: ignored: out2 (names come before the options)\n");
  EXPECT_EQ(typo.state.options.norotate, 0);
  EXPECT_EQ(typo.state.options.scale, 0.5f);
  EXPECT_EQ(typo.state.output_name, "x.tex");

  try {
    test::ScriptedConsole console;
    ConverterState state;
    set_up_run(state, {"small", "a.tex", "b.tex", "-nrotate"}, {"V", "F"}, console, console, fs);
    // Reached only if set_up_run returns. ADD_FAILURE records that without leaving the test, so
    // the check of the log still runs.
    ADD_FAILURE() << "three names accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::usage);
    EXPECT_EQ(failure.cause(), "a third name before the options: b.tex");
  }
  // Covers both runs above, which share `fs`: neither the accepted nor the refused one may leave
  // an entry in the log.
  EXPECT_TRUE(fs.log.empty());
}

// Names end at the first option, so in "-wide demo3" there is no input name and the screen is the
// one for an empty name. A missing file leaves `cause` empty, while an empty file is named there.
TEST(SetUpRun, AMissingOrEmptyInputShowsTheUsageScreen) {
  struct Case {
    std::vector<std::string> args;
    // A part of the screen, searched for in `shown`, that tells which input name the screen was
    // built with.
    const char* named;
    const char* cause;
  } cases[] = {
      // clang-format off
      {{}, "**&lcomplicated \n", ""},
      {{"-wide", "demo3"}, "! I can't find a `good friend'.\n", ""},
      {{"gone"}, "! I can't find the file `gone.vxt'.\n<*> &lcomplicated gone.vxt\n", ""},
      // The screen says it cannot be found; our line says what was found.
      {{"empty", "out", "-interactive"}, "! I can't find the file `empty.vxt'.\n",
       "empty.vxt: the file is empty"},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs;
    // Present in every row, so that the count below shows that refusing an input does not remove
    // it.
    fs.files["empty.vxt"] = "";
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "usage");
    EXPECT_NE(result.shown.find(c.named), std::string::npos) << result.shown;
    EXPECT_EQ(result.cause, c.cause);
    EXPECT_EQ(fs.files.count("empty.vxt"), 1u);
    EXPECT_TRUE(fs.log.empty());
  }
}

// A probe that fails is not taken for a missing file: its text comes through unchanged instead of
// "usage". The second call fails on the completed name, as "outdir" becomes "outdir.tex" and that
// is a directory.
TEST(SetUpRun, ProbeFailuresAndADirectoryOutputEndTheRun) {
  test::FakeFileSystem fs = with_files({"in.vxt"});
  fs.failures["sub/in.vxt"] = "Path not found";
  fs.directories.insert("outdir.tex");
  EXPECT_EQ(set_up({"sub/in"}, fs).failure, "Path not found");
  EXPECT_EQ(set_up({"in", "outdir"}, fs).failure, "Path/File access error");
}

// A dash counts as a name only while a name is still expected. After two names, as in "- - -", the
// third is an option word and draws the warning. As output it gives "SCRN:", the same as no output
// name.
TEST(SetUpRun, ADashAloneWhereANameStandsIsStandardInputOrOutput) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* output;
    const char* shown;
  } cases[] = {
      {{"-"}, "-", "SCRN:", ""},
      {{"-", "-"}, "-", "SCRN:", ""},
      {{"-", "out", "-50"}, "-", "out.tex", ""},
      {{"fig", "-", "-wide"}, "fig.vxt", "SCRN:", ""},
      // Among the options it is still an option word without effect.
      {{"fig", "out", "-"}, "fig.vxt", "out.tex", "vxtconv: ignored: -\n"},
      {{"-", "-", "-"}, "-", "SCRN:", "vxtconv: ignored: -\n"},
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs = with_files({"fig.vxt"});
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "") << c.args.size();
    EXPECT_EQ(result.state.input_name, c.input);
    EXPECT_EQ(result.state.output_name, c.output);
    // Compares the whole text, so the rows with "" also prove that no warning was shown.
    EXPECT_EQ(result.shown, c.shown);
  }
  // The dialogue's answers come from standard input, which holds the drawing.
  test::FakeFileSystem fs;
  // The file system is empty, since "-" needs no input file. The check of the cause tells this
  // usage failure from that of a missing file, whose cause is empty.
  SetUpResult dialogue = set_up({"-", "out", "-interactive"}, fs);
  EXPECT_EQ(dialogue.kind, FailureKind::usage);
  EXPECT_NE(dialogue.cause.find("-INTERACTIVE reads its answers from standard input"),
            std::string::npos)
      << dialogue.cause;
}

// An existing output is refused when its first line is exactly the header, whether that line ends
// with CR LF, LF, the byte 0x1a or the end of the file. One more character, even a space, makes it
// a different line.
TEST(SetUpRun, AnOutputThatHoldsADrawingIsNeverReplaced) {
  // The leading space is part of the line: the row without it is not refused.
  const std::string header = " Vextal VXT file";
  struct Case {
    std::string output_start;
    bool refused;
  } cases[] = {
      {header + "\r\nsecond\r\n", true},
      {header + "\nsecond\n", true},
      {header, true},
      {header + "\x1a", true},
      // Not the header line: the file converts to nothing and may be replaced, as before.
      {header + " \r\n", false},
      {header + "s\r\n", false},
      {"Vextal VXT file\r\n", false},
      {"% Output of vxtcon(v)\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs = with_files({"a.vxt"});
    // Both names are given with an extension, so nothing is added and the run meets this very
    // file.
    fs.files["b.vxt"] = c.output_start;
    SetUpResult result = set_up({"a.vxt", "b.vxt"}, fs);
    if (!c.refused) {
      EXPECT_EQ(result.failure, "") << c.output_start;
      continue;
    }
    EXPECT_EQ(result.failure, "Path/File access error") << c.output_start;
    EXPECT_EQ(result.cause,
              "b.vxt: this output holds a VXT drawing, which is never replaced; to convert "
              "a.vxt, give an output name such as a.tex as the second argument, or \"-\" for "
              "standard output");
    // The refusal must come before anything is written: the old content has to be intact.
    EXPECT_EQ(fs.files["b.vxt"], c.output_start);
  }
  // The name suggested is the input's own, in the current directory.
  test::FakeFileSystem fs = with_files({"figs/a.vxt"});
  fs.files["figs/b.vxt"] = header + "\r\n";
  EXPECT_NE(set_up({"figs/a", "figs/b.vxt"}, fs)
                .cause.find("figs/a.vxt, give an output name "
                            "such as a.tex as"),
            std::string::npos);
  // Standard input has no name to derive a suggestion from, so the message asks for another name
  // without an example. The output "b" is completed first, and the check then applies to "b.tex".
  fs.files["b.tex"] = header + "\r\n";
  EXPECT_EQ(set_up({"-", "b"}, fs).cause,
            "b.tex: this output holds a VXT drawing, which is never replaced; to convert "
            "standard input, give another output name as the second argument, or \"-\" for "
            "standard output");
}

// Without the slash, ".tex" is added to the directory's own name; with it, the file takes the
// input's name, fig.vxt giving outd/fig.tex. Only the first form warns. This differs from a
// completed name that is itself a directory, which ends the run.
TEST(SetUpRun, AnOutputNameThatNamesADirectoryIsCompletedBesideItWithAWarning) {
  struct Case {
    std::vector<std::string> args;
    const char* output;
    const char* shown;
  } cases[] = {
      // clang-format off
      {{"fig", "outd"}, "outd.tex",
       "vxtconv: outd is a directory: the picture is written to outd.tex beside it; end the "
       "name with \"/\" to write into the directory\n"},
      {{"fig", "outd/"}, "outd/fig.tex", ""},
      {{"fig", "plain"}, "plain.tex", ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs = with_files({"fig.vxt"});
    // As stat() has it, with and without the "/".
    fs.directories.insert("outd");
    fs.directories.insert("outd/");
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.state.output_name, c.output);
    EXPECT_EQ(result.shown, c.shown);
  }
}

// An open descriptor, a device or a FIFO is written as it is named, with one line where the
// original would have added ".tex"; a name with an extension or of no device is as before.
TEST(SetUpRun, ADescriptorDeviceOrFifoIsWrittenUnderItsOwnName) {
  struct Case {
    std::vector<std::string> args;
    const char* output;
    const char* shown;
  } cases[] = {
      {{"fig", "dev/nul"},
       "dev/nul",
       "vxtconv: dev/nul is a device or FIFO: the picture is written into it as it stands, not "
       "to dev/nul.tex\n"},
      {{"fig", "dev/stdout"},
       "dev/stdout",
       "vxtconv: dev/stdout names an open file descriptor: the picture is written into it as it "
       "stands, not to dev/stdout.tex\n"},
      {{"fig", "fd/3"},
       "fd/3",
       "vxtconv: fd/3 names an open file descriptor: the picture is written into it as it "
       "stands, not to fd/3.tex\n"},
      {{"fig", "pipe.out"}, "pipe.out", ""},
      {{"fig", "plain"}, "plain.tex", ""},
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs = with_files({"fig.vxt"});
    // "dev/stdout" is in both sets and must get the descriptor message, so that test takes
    // precedence over the device test. "pipe.out" has an extension and would be kept anyway, hence
    // no message. "plain.tex" is a device but "plain" is not, so completion goes on silently.
    fs.devices = {"dev/nul", "pipe.out", "plain.tex", "dev/stdout"};
    // "fd/3.tex" is listed to show that the name as typed decides, not the completed one.
    fs.descriptors = {"dev/stdout", "fd/3", "fd/3.tex"};
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.state.output_name, c.output);
    EXPECT_EQ(result.shown, c.shown);
  }
}

}  // namespace
}  // namespace vxt
