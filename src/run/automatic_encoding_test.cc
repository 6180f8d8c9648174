#include "run/automatic_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "run/run_conversion.h"
#include "test_support/fakes.h"
#include "text/kanji_encoding.h"

namespace vxt {
namespace {

const std::string kHead = " Vextal VXT file\r\nsecond \x80 line\r\n";

TEST(AutomaticEncoding, SurveysTheTextsThatKanjiDecodesByTheLineRules) {
  struct Case {
    const char* what;
    std::string file;
    unsigned long first_high_line;
    KanjiEncoding chosen;
  } cases[] = {
      {"a string's tail", kHead + "L,2,1,2,\x80,\r\nS,0,\x82\xA0,\r\n", 4, KanjiEncoding::sjis},
      {"LF line ends", " Vextal VXT file\nx\nS,0,a,\nK,0,\xC6\xFC,\n", 4, KanjiEncoding::euc},
      // E0 A1 is a kanji in Shift_JIS (lead 0xE0, the lowest upper lead) and in EUC-JP, and no
      // UTF-8: the upper lead tells EUC-JP.
      {"a Shift_JIS lead of 0xE0", kHead + "S,0,\xE0\xA1,\r\n", 3, KanjiEncoding::euc},
      {"a comment's letter", kHead + "\xB6,0,x,\r\n", 3, KanjiEncoding::sjis},
      {"a comment's count text", kHead + "%,\x80,x,\r\n", 3, KanjiEncoding::none},
      {"a comment's tail", kHead + "Q,0,\xE3\x81\x82,\r\n", 3, KanjiEncoding::utf8},
      {"not the tail: the line's last byte", kHead + "S,0,ab\x80\r\n", 0, KanjiEncoding::utf8},
      {"nothing after a Ctrl-Z", kHead + "S,0,a,\r\n\x1AS,0,\x80,\r\n", 0, KanjiEncoding::utf8},
      {"a line that is no record", kHead + "S\x80\r\nS,0,a,\r\n", 0, KanjiEncoding::utf8},
      {"not a VXT file", "Vextal VXT file\r\nx\r\nS,0,\x80,\r\n", 0, KanjiEncoding::utf8},
  };
  for (const Case& c : cases) {
    test::StringSource source(c.file, 5);
    TextSurvey survey = survey_file_texts(source);
    EXPECT_EQ(survey.first_high_line, c.first_high_line) << c.what;
    EXPECT_EQ(chosen_encoding(survey), c.chosen) << c.what;
  }
}

struct RunResult {
  int status;
  std::string shown;
  test::FakeFileSystem fs;
};

RunResult run_auto(const std::string& input) {
  RunResult result;
  result.fs.files["fig.vxt"] = input;
  test::ScriptedConsole console;
  result.status = run_conversion({"fig", "out", "--kanji=auto"}, console, console, result.fs);
  result.shown = console.shown;
  return result;
}

TEST(AutomaticEncoding, ConvertsAsWithTheEncodingFoundAndSaysWhichFirst) {
  RunResult result = run_auto(kHead + "K,0,\x82\xA0,\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.shown.substr(0, result.shown.find('\n')),
            "vxtconv: fig.vxt: --kanji=auto: the texts read as Shift_JIS; converting as with "
            "--kanji=sjis");
  EXPECT_NE(result.fs.files["out.tex"].find("\\put(0,0){{ \xE3\x81\x82}}\r\n"), std::string::npos);
}

TEST(AutomaticEncoding, StopsBeforeWritingAnythingWhenTheTextCannotBeTold) {
  for (const std::string& text : {std::string("\xB6\xC0"), std::string("\x80")}) {
    RunResult result = run_auto(kHead + "K,0," + text + ",\r\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.shown.starts_with("vxtconv: fig.vxt: --kanji=auto: the text "));
    EXPECT_EQ(result.shown.find('\n'), result.shown.size() - 1) << "one line only";
    EXPECT_TRUE(result.fs.log.empty());
    EXPECT_FALSE(result.fs.files.contains("out.tex"));
  }
}

TEST(AutomaticEncoding, AnInputThatCannotBeReadTwiceIsAUsageFailure) {
  ConverterState state;
  state.input_name = "fig.vxt";
  state.options.encoding = KanjiEncoding::automatic;
  test::ScriptedConsole console;
  test::StringSource pipe(kHead + "S,0,a,\r\n");
  pipe.rewindable = false;
  try {
    settle_automatic_encoding(state, pipe, console);
    ADD_FAILURE() << "a pipe was taken";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::usage);
    EXPECT_EQ(failure.file(), "fig.vxt");
    EXPECT_TRUE(failure.cause().starts_with("--kanji=auto: the input is read twice"));
  }
  EXPECT_EQ(console.shown, "");
}

}  // namespace
}  // namespace vxt
