#include "run/run_conversion.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/placement/directory_tree_posix.h"
#include "platform/placement/disk_file_system.h"
#include "test_support/failing_file_operations.h"
#include "test_support/fakes.h"
#include "text/kanji_encoding.h"

namespace vxt {
namespace {

const std::string kHead = " Vextal VXT file\r\nignored\r\n";
const std::string kBanner =
    "Vextal File Converter from VXT to 'eepic.style' (ver. 0.5e) 2/25/1998\n";

// The file system is part of the result because the output, the reserved sizes and the log are
// read from it after the run has ended.
struct RunResult {
  int status;
  std::string shown;
  std::string screen;
  test::FakeFileSystem fs;
};

// The names are given without extensions: "fig" is looked up as fig.vxt and "out" is written as
// out.tex. One scripted console serves as both the Console and the Terminal argument.
RunResult run(const std::string& input, std::vector<std::string> args = {"fig", "out"}) {
  RunResult result;
  result.fs.files["fig.vxt"] = input;
  test::ScriptedConsole console;
  result.status = run_conversion(args, console, console, result.fs);
  result.shown = console.shown;
  result.screen = console.screen.bytes;
  return result;
}

// Neither record draws, so the box keeps its start values, xmin 21000 and xmax 0: the width is 0 -
// 21000 = -21000 units of .01 mm, printed as -210 mm. The last record has no line end and must
// still be converted. Two work lines at a star interval of 1 give the two stars.
TEST(RunConversion, WritesHeadWorkLinesAndTrailer) {
  RunResult result = run(kHead + "Q,0,x,\r\nZ,1,5,");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.fs.files["out.tex"],
            "% Output of vxtcon(v)\r\n"
            "%  horizontal:-210 mm\r\n"
            "%  vertical  :-210 mm\r\n"
            "\\unitlength=.01mm\r\n"
            "\\begin{picture}(-21000,-21000)(21000,0)\r\n"
            "%\r\n"
            "%Q,0,x\r\n"
            "%Z,1,5\r\n"
            "%\r\n"
            "\\end{picture}\r\n");
  EXPECT_EQ(result.shown, kBanner + "**\n");
}

TEST(RunConversion, TheOutputIsReservedAtItsSizeWhenTheWorkLinesArePlain) {
  // Records that draw, write text and are copied as comments, one longer than the writers'
  // buffers.
  std::string plain = kHead + "%,0,note,\r\nL,4,100,200,300,400,\r\n%,0," +
                      std::string(200000, 'x') + ",\r\nS,0,text,\r\nZ,1,5,";
  RunResult result = run(plain);
  ASSERT_EQ(result.status, 0);
  ASSERT_EQ(result.fs.reserved.count("out.tex"), 1u);
  // The reservation is made before the work lines are copied, from the head, the work file and the
  // foot added up. The foot is 18 bytes: "%" and "\end{picture}", each with CR LF. A line added to
  // the foot without being counted in foot_size() would break this equality.
  EXPECT_EQ(result.fs.reserved["out.tex"], result.fs.files["out.tex"].size());
  // A line feed inside a line is copied by the line rules: the size is not known before.
  RunResult unknown = run(kHead + "%,0,a\nb,\r\n");
  ASSERT_EQ(unknown.status, 0);
  EXPECT_EQ(unknown.fs.reserved.count("out.tex"), 0u);
}

// Without a second argument the picture goes to the screen. The echo of the comment and the star
// are message text and land in `shown`, so `screen` can be compared with the file byte for byte.
// The log proves that no output file was created on the way.
TEST(RunConversion, TheConsoleGetsTheSameBytesAsAFile) {
  RunResult to_file = run(kHead + "%,0,note,\r\n");
  RunResult to_screen = run(kHead + "%,0,note,\r\n", {"fig"});
  EXPECT_EQ(to_screen.screen, to_file.fs.files["out.tex"]);
  EXPECT_EQ(to_screen.shown, kBanner + "%,0,note\n*\n");
  EXPECT_EQ(to_screen.fs.log, (std::vector<std::string>{"create work", "remove work"}));
}

// The interval is line_tally / 80 + 1 in whole numbers. A tally of 100 gives 1 + 1 = 2, so 100
// copied lines show 50 stars.
TEST(RunConversion, StarsFollowTheTally) {
  std::string records;
  for (int i = 0; i < 100; ++i) records += "Q,0,x,\r\n";
  RunResult result = run(kHead + records);
  EXPECT_EQ(result.shown, kBanner + std::string(50, '*') + "\n");
}

TEST(RunConversion, ALoneLineFeedInACrLfFileNamesTheRecordItSwallowed) {
  const std::string warning =
      ": a line feed without a carriage return: it and the record meant to start after it, ";
  struct Case {
    std::string file;
    std::string shown;
  } cases[] = {
      // clang-format off
      {kHead + "L,2,1,2,\nQ,0,x,\r\n",
       kBanner + "vxtconv: fig.vxt:3" + warning + "\"Q,0,x,\", were read as part of this line\n**\n"},
      // Of two, the first LF ends the record as meant: the quote starts after it.
      {kHead + "L,2,1,2,\nQ,0,a,\nQ,0,b,\r\n",
       kBanner + "vxtconv: fig.vxt:3" + warning +
           "\"Q,0,a,\\nQ,0,b,\", were read as part of this line\n**\n"},
      {" Vextal VXT file\r\nsecond\nQ,0,lost,\r\nQ,0,x,\r\n",
       kBanner + "vxtconv: fig.vxt:2" + warning + "\"Q,0,lost,\", were read as part of this line\n*\n"},
      // An LF file has LF line ends throughout; an LF before the last character loses nothing.
      {" Vextal VXT file\nx\nQ,0,x,\nQ,0,y,\n", kBanner + "**\n"},
      {kHead + "Q,0,x\n,\r\n", kBanner + "*\n"},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.file).shown, c.shown) << c.file;
}

const std::string kLoneLfWarning =
    "vxtconv: fig.vxt:4: a line feed without a carriage return: it and the record meant to start "
    "after it, \"Q,0,x,\", were read as part of this line\n";
// A comment that is echoed, then a record that swallows the next one with a warning.
const std::string kWarnedFile = kHead + "%,0,note,\r\nL,2,1,2,\nQ,0,x,\r\n";

TEST(RunConversion, ADashReadsStandardInputAndWritesStandardOutput) {
  const std::string file = kHead + "L,4,100,200,300,400,\r\n";
  RunResult from_file = run(file);
  ASSERT_EQ(from_file.status, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-", "out"}, {"-", "-"}, {"-", "out", "--kanji=auto"}}) {
    test::FakeFileSystem fs;
    fs.standard_input = file;
    test::ScriptedConsole console;
    EXPECT_EQ(run_conversion(args, console, console, fs), 0) << args.back();
    std::string picture = args[1] == "-" ? console.screen.bytes : fs.files["out.tex"];
    EXPECT_EQ(picture, from_file.fs.files["out.tex"]) << args.back();
  }
}

// Standard output that is the input file is refused; a named output is written whatever
// standard output is.
TEST(RunConversion, StandardOutputThatIsTheInputIsRefused) {
  const std::string file = kHead + "L,4,100,200,300,400,\r\n";
  for (const char* output : {"-", "out"}) {
    RunResult result;
    result.fs.files["fig.vxt"] = file;
    result.fs.standard_output_is_input = true;
    test::ScriptedConsole console;
    result.status = run_conversion({"fig", output}, console, console, result.fs);
    if (std::string(output) == "-") {
      EXPECT_NE(result.status, 0);
      EXPECT_NE(console.shown.find("standard output: this output is the input file fig.vxt"),
                std::string::npos)
          << console.shown;
      EXPECT_EQ(console.screen.bytes, "");
    } else {
      EXPECT_EQ(result.status, 0) << console.shown;
      EXPECT_TRUE(result.fs.files.contains("out.tex"));
    }
  }
}

// What --kanji=auto and --svg chose is a note: --strict goes on past it, --quiet leaves it out.
TEST(RunConversion, TheNoteOfTheChosenEncodingIsNoWarning) {
  const std::string file = kHead + "S,0,caf\xC3\xA9,\r\n";
  struct Case {
    std::vector<std::string> args;
    std::string note;
  } cases[] = {
      {{"fig", "out", "--kanji=auto", "--strict"},
       "vxtconv: fig.vxt: --kanji=auto: the texts read as UTF-8; converting as with "
       "--kanji=utf8\n"},
      {{"fig", "out", "--svg", "--strict"},
       "vxtconv: fig.vxt: --svg: the texts read as UTF-8; converting as with --kanji=utf8\n"},
      {{"fig", "out", "--kanji=auto", "--quiet"}, ""},
      {{"fig", "out", "--svg", "--quiet"}, ""},
  };
  for (const Case& c : cases) {
    RunResult result = run(file, c.args);
    EXPECT_EQ(result.status, 0) << c.args[2] << " " << c.args[3];
    EXPECT_EQ(result.shown.substr(0, result.shown.find(kBanner)), c.note)
        << c.args[2] << " " << c.args[3];
  }
}

TEST(RunConversion, QuietLeavesOutTheBannerTheEchoAndTheStarsButNotTheWarnings) {
  RunResult plain = run(kWarnedFile);
  ASSERT_EQ(plain.shown, kBanner + "%,0,note\n" + kLoneLfWarning + "***\n");
  RunResult quiet = run(kWarnedFile, {"fig", "out", "--quiet"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.shown, kLoneLfWarning);
  EXPECT_EQ(quiet.fs.files["out.tex"], plain.fs.files["out.tex"]);
  RunResult to_screen = run(kWarnedFile, {"fig", "--quiet"});
  EXPECT_EQ(to_screen.shown, kLoneLfWarning);
  EXPECT_EQ(to_screen.screen, plain.fs.files["out.tex"]);
}

TEST(RunConversion, StrictEndsARunThatWarnedOncePassOneHasSaidAllAndLeavesTheOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {{"fig", "out", "--strict"},
       kBanner + "%,0,note\n" + kLoneLfWarning +
           "vxtconv: fig.vxt: --strict: the warning above ends the run; out.tex was not written\n"},
      // A warning of the command line counts too, and the run goes on to give the others.
      {{"fig", "out", "-nrotate", "--strict"},
       "vxtconv: ignored: -NROTATE\n" + kBanner + "%,0,note\n" + kLoneLfWarning +
           "vxtconv: fig.vxt: --strict: the 2 warnings above end the run; out.tex was not "
           "written\n"},
      {{"fig", "--strict", "--quiet"},
       kLoneLfWarning +
           "vxtconv: fig.vxt: --strict: the warning above ends the run; the picture was not "
           "written\n"},
  };
  for (const Case& c : cases) {
    test::FakeFileSystem fs;
    fs.files["fig.vxt"] = kWarnedFile;
    fs.files["out.tex"] = "old";
    test::ScriptedConsole console;
    EXPECT_EQ(run_conversion(c.args, console, console, fs), 1);
    EXPECT_EQ(console.shown, c.shown);
    EXPECT_EQ(console.screen.bytes, "");
    EXPECT_EQ(fs.files["out.tex"], "old");
    EXPECT_EQ(fs.log, (std::vector<std::string>{"create work", "remove work"}));
  }
  // Without a warning --strict changes nothing.
  RunResult strict = run(kHead + "%,0,note,\r\n", {"fig", "out", "--strict"});
  EXPECT_EQ(strict.status, 0);
  EXPECT_EQ(strict.shown, kBanner + "%,0,note\n*\n");
}

// The echo, the header message and the usage screen carry bytes of the file and of names: on a
// terminal their control bytes but tab are shown, elsewhere they pass as the original wrote
// them. Our own lines show them always.
TEST(RunConversion, OnATerminalTheOriginalsTextsShowControlBytes) {
  for (bool terminal : {false, true}) {
    auto shown = [&](const std::string& name, const std::string& input) {
      test::FakeFileSystem fs;
      if (!input.empty()) fs.files[name + ".vxt"] = input;
      test::ScriptedConsole console;
      console.messages_on_terminal = terminal;
      run_conversion({name, "out"}, console, console, fs);
      return console.shown;
    };
    auto esc = [&](const std::string& raw, const std::string& escaped) {
      return terminal ? escaped : raw;
    };
    EXPECT_EQ(shown("fig", kHead + "%,0,\x1b[2J\ta,\r\n"),
              kBanner + esc("%,0,\x1b[2J\ta", "%,0,\\x1B[2J\ta") + "\n*\n");
    EXPECT_EQ(shown("n\x1b", "bad\r\n"),
              kBanner + "\n\aThe file " + esc("n\x1b", "n\\x1B") +
                  ".vxt is not a proper VXT file.\n\n"
                  "vxtconv: n\\x1B.vxt:1: the first line is \"bad\", not \" Vextal VXT file\"\n");
    EXPECT_NE(shown("gone\x1b", "")
                  .find("! I can't find the file `" + esc("gone\x1b", "gone\\x1B") + ".vxt'.\n"),
              std::string::npos);
  }
}

TEST(RunConversion, PassTwoReadsTheWorkFileByTheLineRules) {
  // The comment's text ends in LF, so its work line "%X,0,ab" LF CR LF reads back as one line
  // up to the end of the file, and gets a CR LF of its own.
  RunResult lf_tail = run(kHead + "X,0,ab\n,");
  EXPECT_EQ(lf_tail.status, 0);
  const std::string& out = lf_tail.fs.files["out.tex"];
  EXPECT_EQ(out.substr(out.find("%\r\n") + 3), "%X,0,ab\n\r\n\r\n%\r\n\\end{picture}\r\n");
  EXPECT_EQ(lf_tail.shown, kBanner + "*\n");

  // 300 KB is more than the 256 KB block of pass 2, so this line cannot fit in one read and must
  // still come out unbroken, with the next line after it.
  std::string long_text(300 * 1024, 'a');
  RunResult long_line = run(kHead + "Q,0," + long_text + ",\r\nQ,0,b,\r\n");
  const std::string& long_out = long_line.fs.files["out.tex"];
  EXPECT_EQ(long_out.substr(long_out.find("%\r\n") + 3),
            "%Q,0," + long_text + "\r\n%Q,0,b\r\n%\r\n\\end{picture}\r\n");
}

// The comparison is exact: a blank too many or too few, or a different case, is enough to reject
// the file. In the last case the quoted line is cut after 32 bytes and marked with dots, with its
// control and high bytes escaped.
TEST(RunConversion, RejectsAFileWithoutTheHeaderAndSaysWhatItHolds) {
  const std::string kRejected = kBanner + "\n\aThe file fig.vxt is not a proper VXT file.\n\n";
  const std::string kNot = ", not \" Vextal VXT file\"\n";
  struct Case {
    std::string first;
    std::string added;
  } cases[] = {
      // clang-format off
      {" Vextal VXT file \r\n", "vxtconv: fig.vxt:1: the first line is \" Vextal VXT file \"" + kNot},
      {"Vextal VXT file\r\n", "vxtconv: fig.vxt:1: the first line is \"Vextal VXT file\"" + kNot},
      {" vextal VXT file\r\n", "vxtconv: fig.vxt:1: the first line is \" vextal VXT file\"" + kNot},
      {" Vextal VXT file \n", "vxtconv: fig.vxt:1: the first line is \" Vextal VXT file \"" + kNot},
      {"\r\n", "vxtconv: fig.vxt:1: the first line is empty; a VXT file begins with the line "
               "\" Vextal VXT file\"\n"},
      {"\x82\xa0\t\"Vextal\" VXT file, saved by a tool that writes more than we show\r\n",
       "vxtconv: fig.vxt:1: the first line is \"\\x82\\xA0\\t\\\"Vextal\\\" VXT file, saved by a\"..." +
           kNot},
      // clang-format on
  };
  for (const Case& c : cases) {
    RunResult result = run(c.first + "x\r\nQ,0,x,\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.shown, kRejected + c.added);
    // The header is checked before the work file is created, so a rejected file must leave the log
    // empty.
    EXPECT_EQ(result.fs.log, std::vector<std::string>{}) << "no work file, no output";
  }
}

// Each failure: the original line, unchanged, and right after it our line with the cause.
TEST(RunConversion, FailuresKeepTheOriginalLineAndAddTheCause) {
  const std::string kPastEnd = "\nInput past end of file in module VXTCONVM at address 0000:000";
  const std::string kIllegal = "\nIllegal function call in module VXTCONVM at address 0000:000";
  const std::string kOverflow = "\nOverflow in module VXTCONVM at address 0000:000";
  struct Case {
    std::string input;
    std::string original;
    std::string added;
  } cases[] = {
      {"\x1a", kPastEnd + "1\n", "vxtconv: fig.vxt:1: the file ends before its header line"},
      {" Vextal VXT file\r\n", kPastEnd + "2\n",
       "vxtconv: fig.vxt:2: the file ends after its header line, before its second line"},
      {kHead, kPastEnd + "3\n",
       "vxtconv: fig.vxt:3: the file ends after its two header lines: it holds no record"},
      {kHead + "V,2,1,2,\r\n", kPastEnd + "3\n",
       "vxtconv: fig.vxt: nothing to draw: no record wrote a line of the picture"},
      {kHead + "Q,0,x,\r\n\r\nQ,0,y,\r\n", kIllegal + "4\n",
       "vxtconv: fig.vxt:4: an empty line is not a record"},
      {kHead + "\r\n", kIllegal + "3\n", "vxtconv: fig.vxt:3: an empty line is not a record"},
      {kHead + std::string(14, 'Q') + "\r\nQ,1,99999,", kIllegal + "3\n",
       "vxtconv: fig.vxt:3: record \"QQQQQQQQQQQQQQ\" has no \",\" after its letter"},
      {kHead + "Q,0,x,\r\nL,4\r\n", kIllegal + "4\n",
       "vxtconv: fig.vxt:4: record \"L,4\" has no \",\" after its count"},
      {kHead + "L,4,100,200,300,400\r\n", kIllegal + "3\n",
       "vxtconv: fig.vxt:3: record \"L,4,100,200,300,400\": count 4, but only 3 fields end in "
       "\",\""},
      {kHead + "Q,2,x,\r\n", kIllegal + "3\n",
       "vxtconv: fig.vxt:3: record \"Q,2,x,\": count 2, but only 1 field ends in \",\""},
      {kHead + "Q,1,x\r\n", kIllegal + "3\n",
       "vxtconv: fig.vxt:3: record \"Q,1,x\": count 1, but no field ends in \",\""},
      {kHead + "L,40000,\r\n", kOverflow + "3\n",
       "vxtconv: fig.vxt:3: record \"L,40000,\": the count \"40000\" lies outside -32768 to 32767"},
      {kHead + "L,2,1,4e4,\r\n", kOverflow + "3\n",
       "vxtconv: fig.vxt:3: record \"L,2,1,4e4,\": parameter 2 \"4e4\" lies outside -32768 to "
       "32767"},
      {kHead + "L,2,1,-32769,\r\n", kOverflow + "3\n",
       "vxtconv: fig.vxt:3: record \"L,2,1,-32769,\": parameter 2 \"-32769\" lies outside -32768 "
       "to 32767"},
      // A number is quoted up to 16 bytes: here 17, the last cut.
      {kHead + "L,2,1,-0000000000032769,\r\n", kOverflow + "3\n",
       "vxtconv: fig.vxt:3: record \"L,2,1,-0000000000032769,\": parameter 2 "
       "\"-000000000003276\"... lies outside -32768 to 32767"},
  };
  for (const Case& c : cases) {
    RunResult result;
    result.fs.files["fig.vxt"] = c.input;
    result.fs.files["out.tex"] = "old";
    test::ScriptedConsole console;
    result.status = run_conversion({"fig", "out"}, console, console, result.fs);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console.shown, kBanner + c.original + c.added + "\n");
    EXPECT_EQ(result.fs.files["out.tex"], "old");
    EXPECT_FALSE(result.fs.work_file_open);
  }
}

TEST(RunConversion, AnOverflowNamesTheScaleAndWhereItCameFrom) {
  struct Case {
    std::string scale;
    std::string shown;
  } cases[] = {
      // clang-format off
      {"-200", kBanner + "\nOverflow in module VXTCONVM at address 0000:0003\n"
                         "vxtconv: fig.vxt:3: parameter 1 is 20000; at the scale 200 % from the "
                         "command line it becomes 40000, outside -32768 to 32767\n"},
      {"-150.5", kBanner + "\nOverflow in module VXTCONVM at address 0000:0003\n"
                           "vxtconv: fig.vxt:3: parameter 3 is 30000; at the scale 150.5 % from "
                           "the command line it becomes 45150, outside -32768 to 32767\n"},
      {"-1e45", "\nOverflow in module VXTCONVM at address 0000:0000\n"
                "vxtconv: the scale \"1E45\" % from the command line lies beyond the range of "
                "32-bit reals\n"},
      // The number ends at the blank before the next option.
      {"-1e45 -WIDE", "\nOverflow in module VXTCONVM at address 0000:0000\n"
                      "vxtconv: the scale \"1E45\" % from the command line lies beyond the range "
                      "of 32-bit reals\n"},
      // clang-format on
  };
  for (const Case& c : cases) {
    RunResult result = run(kHead + "L,4,20000,0,30000,0,\r\n", {"fig", "out", c.scale});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.shown, c.shown);
  }
}

TEST(RunConversion, EmptyLinesThatEndTheFileAreNoRecords) {
  RunResult plain = run(kHead + "Q,0,x,\r\nZ,1,5,\r\n");
  for (std::string ending : {"\r\n", "\r\n\r\n\r\n", "\r\n\r",
                             "\r\n\r\n\x1a"
                             "Q,0,y,"}) {
    RunResult result = run(kHead + "Q,0,x,\r\nZ,1,5," + ending);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.fs.files["out.tex"], plain.fs.files["out.tex"]);
    EXPECT_EQ(result.shown, plain.shown);
  }
  RunResult lf = run(" Vextal VXT file\nignored\nQ,0,x,\nZ,1,5,\n\n\n");
  EXPECT_EQ(lf.fs.files["out.tex"], plain.fs.files["out.tex"]);
}

TEST(RunConversion, AFailedOutputWriteDiscardsTheOutput) {
  RunResult result;
  result.fs.files["fig.vxt"] = kHead + "Q,0,x,\r\n";
  result.fs.failures["write out.tex"] = "Disk full";
  test::ScriptedConsole console;
  console.terminals = true;
  EXPECT_EQ(run_conversion({"fig", "out"}, console, console, result.fs), 1);
  // The star of the first line is shown before the buffered write fails.
  EXPECT_EQ(console.shown, kBanner +
                               "*\nDisk full in module VXTCONVM at address 0000:0003\n\n"
                               "Hit any key to return to system\n");
  EXPECT_EQ(console.keys_waited, 1);
  EXPECT_EQ(result.fs.files.count("out.tex"), 0u);
  EXPECT_EQ(result.fs.log.back(), "remove work");
}

TEST(RunConversion, HelpAndVersionGoToTheScreenAndNoArgumentsIsAUsageFailure) {
  RunResult help = run("", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.screen.rfind("This is vxtcon(v)", 0), 0u);
  // The project's version, a number with dots, then the original's banner.
  RunResult version = run("", {"--version"});
  size_t line_end = version.screen.find('\n');
  ASSERT_NE(line_end, std::string::npos);
  std::string first = version.screen.substr(0, line_end);
  EXPECT_TRUE(first.starts_with("vxtconv ")) << first;
  std::string number = first.substr(std::min(first.size(), std::string("vxtconv ").size()));
  EXPECT_FALSE(number.empty());
  EXPECT_TRUE(number.find_first_not_of("0123456789.") == std::string::npos &&
              number.front() != '.' && number.back() != '.')
      << number;
  EXPECT_EQ(version.screen.substr(line_end + 1), kBanner);
  RunResult usage = run("", {});
  EXPECT_EQ(usage.status, 2);
}

// Random records of every kind of text, letters above 127 among them: with --kanji whatever
// the bytes, every byte of the picture and of the echo is UTF-8.
TEST(RunConversion, WithKanjiThePictureAndTheEchoAreUtf8WhateverTheBytes) {
  // A fixed seed, with the raw numbers reduced by %, gives the same files on every platform; the
  // standard distributions would not promise that.
  std::mt19937 random(20261220);
  const std::string letters = "SKQ%F\x9F\xB1\xE3\x8E";
  const char* encodings[] = {"--kanji=sjis", "--kanji=euc", "--kanji=utf8", "--kanji=auto"};
  int converted = 0;
  for (int file = 0; file < 400; ++file) {
    std::string input = kHead + "F,6,2,0,10,0,0,0,\r\n";
    for (int record = 1 + static_cast<int>(random() % 6); record > 0; --record) {
      input += letters[random() % letters.size()];
      input += ",0,";
      for (int n = static_cast<int>(random() % 12); n > 0; --n) {
        char byte = static_cast<char>(random() % 256);
        // Not a line end, a NUL or a Ctrl-Z: those end the record rather than stand in it.
        if (byte != '\r' && byte != '\n' && byte != '\0' && byte != 26) input += byte;
      }
      input += ",\r\n";
    }
    // The four encodings take turns, so each gets 100 of the 400 files.
    RunResult result = run(input, {"fig", "out", encodings[file % 4]});
    if (result.status != 0) continue;
    ++converted;
    EXPECT_TRUE(is_valid_in(result.fs.files["out.tex"], KanjiEncoding::utf8)) << input;
    EXPECT_TRUE(is_valid_in(result.shown, KanjiEncoding::utf8)) << input;
  }
  // Failed runs are skipped above, so without this bound the test would pass even if no file were
  // converted. More than three quarters of them must reach the UTF-8 checks.
  EXPECT_GT(converted, 300);
}

// The disk without a work file made for the output: every output gets its head and a copy of
// the work lines in pass 2.
class WorkFileRoute : public DiskFileSystem {
 public:
  using DiskFileSystem::DiskFileSystem;
  std::unique_ptr<WorkFile> create_work_file_for(const OutputPlan&) override {
    return create_work_file();
  }
  std::unique_ptr<OutputFile> create_output_after(std::unique_ptr<OutputPlan> plan,
                                                  const FileIdentity& input,
                                                  WrittenBody&) override {
    return create_output(std::move(plan), input);
  }
};

struct DiskRun {
  int status;
  std::string shown;
  std::string output;
  /// Whether the work lines were read back once the output was made (to be copied into it).
  bool copied = false;
};

// A conversion of `input` on the disk, in a directory of its own; TMPDIR is `tmpdir` in it.
DiskRun run_on_disk(const std::string& input, bool work_file_route,
                    const std::string& tmpdir = "tmp", bool svg = false) {
  namespace fs = std::filesystem;
  std::string pattern = ::testing::TempDir() + "vxtconv-disk-run-XXXXXX";
  std::vector<char> made(pattern.begin(), pattern.end());
  made.push_back('\0');
  std::string dir = ::mkdtemp(made.data());
  fs::create_directory(dir + "/tmp");
  std::ofstream(dir + "/fig.vxt", std::ios::binary) << input;
  std::string old_tmpdir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
  ::setenv("TMPDIR", (dir + "/" + tmpdir).c_str(), 1);
  test::FailingFileOperations ops;
  PosixDirectoryTree directories;
  DiskFileSystem disk(ops, directories);
  WorkFileRoute plain(ops, directories);
  test::ScriptedConsole console;
  DiskRun result;
  std::vector<std::string> args = {dir + "/fig", dir + "/out"};
  if (svg) args.push_back("--svg");
  result.status = run_conversion(args, console, console,
                                 work_file_route ? static_cast<FileSystem&>(plain) : disk);
  ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
  result.shown = console.shown;
  std::ifstream out(dir + (svg ? "/out.svg" : "/out.tex"), std::ios::binary);
  std::ostringstream bytes;
  bytes << out.rdbuf();
  result.output = bytes.str();
  bool output_made = false;
  for (const std::string& call : ops.calls) {
    output_made = output_made || call.rfind("change_mode ", 0) == 0;
    result.copied = result.copied || (output_made && call.rfind("read", 0) == 0);
  }
  fs::remove_all(dir);
  return result;
}

// Pass 1 writes the work lines into the new output after a gap for the head, moved while the
// lines are few where the head's likely length changes; where the head came out as long as the
// gap, they are written once, else copied as on the work file route, and either way the output,
// the messages and the stars are those of that route. Neither needs TMPDIR.
TEST(RunConversion, TheWorkLinesWrittenOnceGiveTheBytesOfTheWorkFileRoute) {
  auto lines = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "L,4,100,-200,300,-400,\r\n";
    return text;
  };
  const std::string wider = "L,4,-12345,-200,300,-400,\r\n";
  struct Case {
    const char* what;
    std::string input;
    bool copied;
  } cases[] = {
      {"a small drawing: the head is known when the lines are written",
       kHead + "L,4,100,-200,300,-400,\r\nZ,1,5,\r\n", false},
      {"a small drawing off the grid, 2.1 mm wide", kHead + "L,4,101,-200,311,-401,\r\n", false},
      {"the same box throughout", kHead + lines(5000), false},
      {"a head that grows after 128 KiB of lines", kHead + lines(5000) + wider, false},
      // Each line "\path(100,-200)(300,-400)" and its CR LF, 27 bytes.
      {"a head that grows after 4 MiB of lines", kHead + lines(160000) + wider, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskRun once = run_on_disk(c.input, false);
    DiskRun copied = run_on_disk(c.input, true);
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(copied.status, 0);
    EXPECT_TRUE(once.output == copied.output) << once.output.size() << " bytes";
    EXPECT_EQ(once.shown, copied.shown);
    EXPECT_EQ(once.copied, c.copied);
    EXPECT_TRUE(copied.copied);
    DiskRun no_tmpdir = run_on_disk(c.input, false, "missing");
    EXPECT_EQ(no_tmpdir.status, 0);
    EXPECT_TRUE(no_tmpdir.output == copied.output);
  }
  EXPECT_NE(run_on_disk(cases[0].input, true, "missing").status, 0);
}

// An SVG's head is as long whatever the picture holds, so its body is written once into the
// new output, however the box grows, and gives the bytes of the work file route.
TEST(RunConversion, AnSvgBodyWrittenOnceGivesTheBytesOfTheWorkFileRoute) {
  std::string lines;
  for (int i = 0; i < 5000; ++i) lines += "L,4,100,-200,300,-400,\r\n";
  const std::string inputs[] = {kHead + "L,4,100,-200,300,-400,\r\nS,0,ab,\r\n",
                                kHead + lines + "L,4,-12345,-200,300,-400,\r\n"};
  for (const std::string& input : inputs) {
    DiskRun once = run_on_disk(input, false, "tmp", true);
    DiskRun copied = run_on_disk(input, true, "tmp", true);
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(copied.status, 0);
    // Each run has a directory of its own, which the title names.
    for (DiskRun* run : {&once, &copied}) {
      size_t title = run->output.find("<title>");
      ASSERT_NE(title, std::string::npos);
      run->output.erase(title, run->output.find("</title>") - title);
    }
    EXPECT_TRUE(once.output == copied.output) << once.output.size() << " bytes";
    EXPECT_NE(once.output.find("</svg>\r\n"), std::string::npos);
    EXPECT_EQ(once.shown, copied.shown);
    EXPECT_FALSE(once.copied);
  }
}

}  // namespace
}  // namespace vxt
