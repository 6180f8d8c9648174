#include "cli/set_up_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "cli/command_tail.h"
#include "cli/file_names.h"
#include "cli/usage.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

struct SetUpResult {
  ConverterState state;
  std::string failure;
  FailureKind kind = FailureKind::general;
  std::string shown;
};

SetUpResult set_up(const std::vector<std::string>& args, test::FakeFileSystem& fs) {
  SetUpResult result;
  test::ScriptedConsole console;
  try {
    set_up_run(result.state, args, {"V", "F"}, console, console, fs);
  } catch (const Failure& failure) {
    result.failure = failure.text();
    result.kind = failure.kind();
    if (failure.kind() == FailureKind::usage) result.failure = "usage";
  }
  result.shown = console.shown;
  return result;
}

test::FakeFileSystem with_files(std::initializer_list<const char*> names) {
  test::FakeFileSystem fs;
  for (const char* name : names) fs.files.emplace(name, "x");
  return fs;
}

TEST(SetUpRun, ReadsNamesOptionsAndScale) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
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
    test::FakeFileSystem fs = with_files({"demo3.vxt", "DEMO3.vxt", "my fig.vxt"});
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "") << c.args[0];
    EXPECT_EQ(result.state.input_name, c.input);
    EXPECT_EQ(result.state.output_name, c.output) << c.args.size();
    EXPECT_EQ(result.state.options.scale, c.scale) << c.output;
    EXPECT_EQ(result.state.options.wide, c.wide) << c.output;
  }
}

TEST(ParseOptions, MatchesWordsAnywhereAndOnce) {
  Options options;
  parse_options("-WIDE-SMALL", options);
  EXPECT_EQ(options.wide, 1);
  EXPECT_EQ(options.small, 1);
  EXPECT_EQ(options.ascii, 0);
  parse_options("-WI-ASCIIDE", options);
  EXPECT_EQ(options.ascii, 1);
  EXPECT_EQ(options.wide, 1);
  EXPECT_EQ(options.small, 0);
  parse_options("-INTERACTIVE -NOROTATE -NOBLCKNARRW -33", options);
  EXPECT_EQ(options.interactive, 1);
  EXPECT_EQ(options.norotate, 1);
  EXPECT_EQ(options.noblcknarrw, 1);
  EXPECT_EQ(options.scale, 0.33f);
}

TEST(ParseOptions, ReturnsTheWordsOfWhichNothingWasUsed) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string text;
    Words unused;
  } cases[] = {
      {"-wide -nrotate", Words{"-nrotate"}},
      {"-50 out2", Words{"out2"}},
      {"-50 -7", Words{"-7"}},
      {"-wide -Wide", Words{"-Wide"}},
      {"-wider", Words{}},
      {"-wi-asciide", Words{}},
      {"-x-25", Words{}},
      {"-0", Words{}},
      {"- -50 -", Words{"-", "-"}},
      {"-wide  -50", Words{}},
      {"", Words{}},
  };
  for (const Case& c : cases) {
    Options options;
    EXPECT_EQ(parse_options(c.text, options), c.unused) << c.text;
  }
  EXPECT_EQ(ignored_word_text("-nrotate"), "ignored: -NROTATE");
  EXPECT_EQ(ignored_word_text("out2"), "ignored: out2 (names come before the options)");
}

TEST(SplitArguments, NamesAreWholeArgumentsBeforeTheFirstThatBeginsWithADash) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    const char* input;
    const char* output;
    const char* third;
    const char* options;
  } cases[] = {
      {Args{"my fig.vxt", "out.tex"}, "my fig.vxt", "out.tex", nullptr, ""},
      {Args{"fig -wide"}, "fig -wide", "", nullptr, ""},
      {Args{"-wide", "-50"}, "", "", nullptr, "-wide -50"},
      {Args{"-wide", "demo3"}, "", "", nullptr, "-wide demo3"},
      {Args{"fig", "-wide", "out2"}, "fig", "", nullptr, "-wide out2"},
      {Args{"small", "a.tex", "b.tex"}, "small", "a.tex", "b.tex", ""},
      {Args{"a", "b", "c", "d", "-x"}, "a", "b", "c", "-x"},
      {Args{"fig", "out", "-wide", ""}, "fig", "out", nullptr, "-wide"},
      {Args{"fig", "o\rut", "-wide"}, "fig", "o", nullptr, ""},
      {Args{"fig", "out", "-50", std::string("-wi\0de x", 8), "-small"}, "fig", "out", nullptr,
       "-50 -wi"},
      {Args{}, "", "", nullptr, ""},
  };
  for (const Case& c : cases) {
    CommandLine line = split_arguments(c.args);
    EXPECT_EQ(line.input_name, c.input);
    EXPECT_EQ(line.output_name, c.output) << c.input;
    EXPECT_EQ(line.third_name.has_value(), c.third != nullptr) << c.input;
    if (c.third) {
      EXPECT_EQ(*line.third_name, c.third);
    }
    EXPECT_EQ(line.option_text, c.options) << c.input;
  }
}

TEST(SetUpRun, WarnsOfIgnoredWordsAndRefusesAThirdName) {
  test::FakeFileSystem fs = with_files({"small.vxt"});
  SetUpResult typo = set_up({"small", "x.tex", "-nrotate", "-50", "out2"}, fs);
  EXPECT_EQ(typo.failure, "");
  EXPECT_EQ(typo.shown, "vxtconv: ignored: -NROTATE\n"
                        "vxtconv: ignored: out2 (names come before the options)\n");
  EXPECT_EQ(typo.state.options.norotate, 0);
  EXPECT_EQ(typo.state.options.scale, 0.5f);
  EXPECT_EQ(typo.state.output_name, "x.tex");

  try {
    test::ScriptedConsole console;
    ConverterState state;
    set_up_run(state, {"small", "a.tex", "b.tex", "-nrotate"}, {"V", "F"}, console, console, fs);
    ADD_FAILURE() << "three names accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::usage);
    EXPECT_EQ(failure.cause(), "a third name before the options: b.tex");
  }
  EXPECT_TRUE(fs.log.empty());
}

TEST(CompleteFileName, AddsTheDefaultExtensionOnlyWithoutADot) {
  struct Case {
    std::string name;
    FileKind kind;
    const char* completed;
  } cases[] = {
      {"demo3", FileKind::input, "demo3.vxt"},
      {"demo3.", FileKind::input, "demo3."},
      {"longfilename.ext2", FileKind::input, "longfilename.ext2"},
      {"dir.d/fig", FileKind::output, "dir.d/fig.tex"},
      {"c:\\figs\\x", FileKind::output, "c:\\figs\\x.tex"},
      {"v1.2:fig", FileKind::output, "v1.2:fig.tex"},
      {"", FileKind::output, ""},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    complete_file_name(name, c.kind);
    EXPECT_EQ(name, c.completed);
  }
}

TEST(SetUpRun, AMissingOrEmptyInputShowsTheUsageScreen) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{}, "**&lcomplicated \n"},
      {{"-wide", "demo3"}, "! I can't find a `good friend'.\n"},
      {{"gone"}, "! I can't find the file `gone.vxt'.\n<*> &lcomplicated gone.vxt\n"},
      {{"empty", "out", "-interactive"}, "! I can't find the file `empty.vxt'.\n"},
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs;
    fs.files["empty.vxt"] = "";
    SetUpResult result = set_up(c.args, fs);
    EXPECT_EQ(result.failure, "usage");
    EXPECT_NE(result.shown.find(c.named), std::string::npos) << result.shown;
    EXPECT_EQ(fs.files.count("empty.vxt"), 1u);
    EXPECT_TRUE(fs.log.empty());
  }
}

TEST(SetUpRun, ProbeFailuresAndADirectoryOutputEndTheRun) {
  test::FakeFileSystem fs = with_files({"in.vxt"});
  fs.failures["sub/in.vxt"] = "Path not found";
  fs.directories.insert("outdir.tex");
  EXPECT_EQ(set_up({"sub/in"}, fs).failure, "Path not found");
  EXPECT_EQ(set_up({"in", "outdir"}, fs).failure, "Path/File access error");
}

TEST(UsageScreen, ShowsTheLinesInOrderWithColours) {
  test::ScriptedConsole console;
  show_usage(console, usage_screen("", "Version \\frac1\\pi", "F"));
  const std::string expected =
      "This is vxtcon(v), Version 0.0 plus 0.5 minus 1 (no format preloaded)\n"
      "**&lcomplicated \n"
      "LaComPliCaTeD  Version \\frac1\\pi\n"
      "                 F\n"
      "! I can't find a `good friend'.\n"
      "<*> &lcomplicated human life!\n"
      "\n"
      "Please type another input file name:\a\n"
      "\n"
      "<3>  Usage: <7>vxtconv vxtfile [LaTeXfile] [-OPTION(S)]\n"
      "\n"
      "           OPTIONS\n"
      "              \\the scale  : reduction scale of the entire figure\n"
      "              ascii       : if Kanji(s) are included for ASCII TeX\n"
      "              wide        : to widen space(s) of horizontal strings\n"
      "              small       : to reduce size of long vertical strings\n"
      "              norotate    : NOT to use \\special{rt} for vert. strng.\n"
      "              noblcknarrw : NOT to blacken arrow head\n"
      "              interactive : to set up options interactively\n"
      "\n"
      "<3>  Example: <7>vxtconv demo3 demo3 -50 -wide\n";
  EXPECT_EQ(console.shown, expected);
}

}  // namespace
}  // namespace vxt
