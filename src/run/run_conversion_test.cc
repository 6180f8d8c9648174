#include "run/run_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/fakes.h"

namespace vxt {
namespace {

const std::string kHead = " Vextal VXT file\r\nignored\r\n";
const std::string kBanner = "Vextal File Converter from VXT to 'eepic.style' (ver. 0.5e) 2/25/1998\n";

struct RunResult {
  int status;
  std::string shown;
  std::string screen;
  test::FakeFileSystem fs;
};

RunResult run(const std::string& input, std::vector<std::string> args = {"fig", "out"}) {
  RunResult result;
  result.fs.files["fig.vxt"] = input;
  test::ScriptedConsole console;
  result.status = run_conversion(args, console, console, result.fs);
  result.shown = console.shown;
  result.screen = console.screen.bytes;
  return result;
}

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

TEST(RunConversion, TheConsoleGetsTheSameBytesAsAFile) {
  RunResult to_file = run(kHead + "%,0,note,\r\n");
  RunResult to_screen = run(kHead + "%,0,note,\r\n", {"fig"});
  EXPECT_EQ(to_screen.screen, to_file.fs.files["out.tex"]);
  EXPECT_EQ(to_screen.shown, kBanner + "%,0,note\n*\n");
  EXPECT_EQ(to_screen.fs.log, (std::vector<std::string>{"create work", "remove work"}));
}

TEST(RunConversion, StarsFollowTheTally) {
  std::string records;
  for (int i = 0; i < 100; ++i) records += "Q,0,x,\r\n";
  RunResult result = run(kHead + records);
  EXPECT_EQ(result.shown, kBanner + std::string(50, '*') + "\n");
}

TEST(RunConversion, PassTwoReadsTheWorkFileByTheLineRules) {
  // The comment's text ends in LF, so its work line "%X,0,ab" LF CR LF reads back as one line
  // up to the end of the file, and gets a CR LF of its own.
  RunResult lf_tail = run(kHead + "X,0,ab\n,");
  EXPECT_EQ(lf_tail.status, 0);
  const std::string& out = lf_tail.fs.files["out.tex"];
  EXPECT_EQ(out.substr(out.find("%\r\n") + 3), "%X,0,ab\n\r\n\r\n%\r\n\\end{picture}\r\n");
  EXPECT_EQ(lf_tail.shown, kBanner + "*\n");

  std::string long_text(300 * 1024, 'a');
  RunResult long_line = run(kHead + "Q,0," + long_text + ",\r\nQ,0,b,\r\n");
  const std::string& long_out = long_line.fs.files["out.tex"];
  EXPECT_EQ(long_out.substr(long_out.find("%\r\n") + 3),
            "%Q,0," + long_text + "\r\n%Q,0,b\r\n%\r\n\\end{picture}\r\n");
}

TEST(RunConversion, RejectsAFileWithoutTheHeader) {
  for (std::string first : {" Vextal VXT file \r\n", "Vextal VXT file\r\n",
                            " vextal VXT file\r\n", " Vextal VXT file \n", "\r\n"}) {
    RunResult result = run(first + "x\r\nQ,0,x,\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.shown, kBanner + "\n\aThe file fig.vxt is not a proper VXT file.\n\n");
    EXPECT_EQ(result.fs.log, std::vector<std::string>{}) << "no work file, no output";
  }
}

TEST(RunConversion, FailuresNameTheLineAndKeepTheOldOutput) {
  struct Case {
    std::string input;
    std::string message;
  } cases[] = {
      {"\x1a", "\nInput past end of file in module VXTCONVM at address 0000:0001\n"},
      {kHead, "\nInput past end of file in module VXTCONVM at address 0000:0003\n"},
      {kHead + "V,2,1,2,\r\n", "\nInput past end of file in module VXTCONVM at address 0000:0003\n"},
      {kHead + "Q,0,x,\r\n\r\n", "\nIllegal function call in module VXTCONVM at address 0000:0004\n"},
      {kHead + std::string(14, 'Q') + "\r\nQ,1,99999,",
       "\nIllegal function call in module VXTCONVM at address 0000:0003\n"},
  };
  for (const Case& c : cases) {
    RunResult result;
    result.fs.files["fig.vxt"] = c.input;
    result.fs.files["out.tex"] = "old";
    test::ScriptedConsole console;
    result.status = run_conversion({"fig", "out"}, console, console, result.fs);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(console.shown, kBanner + c.message);
    EXPECT_EQ(result.fs.files["out.tex"], "old");
    EXPECT_FALSE(result.fs.work_file_open);
  }
}

TEST(RunConversion, AFailedOutputWriteDiscardsTheOutput) {
  RunResult result;
  result.fs.files["fig.vxt"] = kHead + "Q,0,x,\r\n";
  result.fs.failures["write out.tex"] = "Disk full";
  test::ScriptedConsole console;
  console.terminals = true;
  EXPECT_EQ(run_conversion({"fig", "out"}, console, console, result.fs), 1);
  // The star of the first line is shown before the buffered write fails.
  EXPECT_EQ(console.shown, kBanner + "*\nDisk full in module VXTCONVM at address 0000:0003\n\n"
                                     "Hit any key to return to system\n");
  EXPECT_EQ(console.keys_waited, 1);
  EXPECT_EQ(result.fs.files.count("out.tex"), 0u);
  EXPECT_EQ(result.fs.log.back(), "remove work");
}

TEST(RunConversion, HelpAndVersion) {
  RunResult help = run("", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.screen.rfind("This is vxtcon(v)", 0), 0u);
  RunResult version = run("", {"--version"});
  EXPECT_EQ(version.screen, kBanner);
  RunResult usage = run("", {});
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
}  // namespace vxt
