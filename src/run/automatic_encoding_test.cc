#include "run/automatic_encoding.h"

#include <gtest/gtest.h>

#include <random>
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

// Keeps the file system as well, so that a test can look at what the run wrote.
struct RunResult {
  int status;
  std::string shown;
  test::FakeFileSystem fs;
};

// A run of `input`, from the file fig.vxt or from standard input as a pipe.
RunResult run_with(const std::string& input, const char* kanji, bool from_pipe = false) {
  RunResult result;
  result.fs.files["fig.vxt"] = input;
  result.fs.standard_input = input;
  result.fs.standard_input_rewindable = !from_pipe;
  test::ScriptedConsole console;
  result.status =
      run_conversion({from_pipe ? "-" : "fig", "out", kanji}, console, console, result.fs);
  result.shown = console.shown;
  return result;
}

RunResult run_auto(const std::string& input) { return run_with(input, "--kanji=auto"); }

TEST(AutomaticEncoding, ConvertsAsWithTheEncodingFoundAndSaysWhichFirst) {
  RunResult result = run_auto(kHead + "K,0,\x82\xA0,\r\n");
  EXPECT_EQ(result.status, 0);
  // Only the first line is compared: the message must come before whatever else the run shows.
  EXPECT_EQ(result.shown.substr(0, result.shown.find('\n')),
            "vxtconv: fig.vxt: --kanji=auto: the texts read as Shift_JIS; converting as with "
            "--kanji=sjis");
  EXPECT_NE(result.fs.files["out.tex"].find("\\put(0,0){{ \xE3\x81\x82}}\r\n"), std::string::npos);
}

// The texts read once, as pass 1 converts them, give the picture and the messages of the
// encoding named, after the note: where the first text above ASCII already tells it, and where
// a later one overturns the guess that the earlier ones gave (C3 A9 is UTF-8, Shift_JIS and
// EUC-JP alike; 82 A0 only Shift_JIS), so that pass 1 runs again. A pipe cannot run it again.
TEST(AutomaticEncoding, GivesTheResultOfTheEncodingNamedFromAFileOrAPipe) {
  const std::string note =
      "vxtconv: NAME: --kanji=auto: the texts read as Shift_JIS; converting as with "
      "--kanji=sjis\n";
  struct Case {
    const char* what;
    std::string file;
    bool from_pipe;
    bool converts;
  } cases[] = {
      // clang-format off
      {"told at once, file", kHead + "%,0,note\r\nK,0,\x82\xA0,\r\nS,0,\xC3\xA9,\r\n", false, true},
      {"told at once, pipe", kHead + "%,0,note\r\nK,0,\x82\xA0,\r\nS,0,\xC3\xA9,\r\n", true, true},
      {"guess overturned, file", kHead + "%,0,note\r\nS,0,\xC3\xA9,\r\nK,0,\x82\xA0,\r\n", false, true},
      {"guess overturned, pipe", kHead + "%,0,note\r\nS,0,\xC3\xA9,\r\nK,0,\x82\xA0,\r\n", true, false},
      // clang-format on
  };
  for (const Case& c : cases) {
    RunResult named = run_with(c.file, "--kanji=sjis", c.from_pipe);
    RunResult automatic = run_with(c.file, "--kanji=auto", c.from_pipe);
    std::string name = c.from_pipe ? "-" : "fig.vxt";
    if (c.converts) {
      ASSERT_EQ(named.status, 0) << c.what;
      EXPECT_EQ(automatic.status, 0) << c.what;
      EXPECT_EQ(automatic.fs.files["out.tex"], named.fs.files["out.tex"]) << c.what;
      std::string want = note;
      want.replace(want.find("NAME"), 4, name);
      EXPECT_EQ(automatic.shown, want + named.shown) << c.what;
    } else {
      EXPECT_EQ(automatic.status, 2) << c.what;
      EXPECT_EQ(automatic.shown,
                "vxtconv: -:5: --kanji=auto: the texts before this line were converted as "
                "UTF-8, but all of them read as Shift_JIS only, and this input cannot be read "
                "again (a pipe?): give --kanji=sjis\n")
          << c.what;
      EXPECT_FALSE(automatic.fs.files.contains("out.tex")) << c.what;
    }
  }
}

// A drawing of one to six texts in every encoding, ambiguous ones and ones valid in none,
// in the records that --kanji decodes, from `seed`.
std::string random_drawing(unsigned seed) {
  const std::string texts[] = {
      // clang-format off
      "ab",             // ASCII
      "\x82\xA0",       // Shift_JIS only
      "\xE0\xA1",       // EUC-JP, and Shift_JIS of an upper lead
      "\xA4\xA2",       // EUC-JP, and Shift_JIS half-width katakana
      "\xC3\xA9",       // UTF-8, Shift_JIS and EUC-JP alike
      "\xE3\x81\x82",   // UTF-8 only
      "\xB6\xC0",       // Shift_JIS and EUC-JP alike
      "\x80",           // none
      // clang-format on
  };
  const char* records[] = {"S,0,", "K,0,", "Q,0,"};
  std::mt19937 rng(seed);
  std::string file = kHead;
  for (size_t n = 1 + rng() % 6; n > 0; --n)
    file += std::string(records[rng() % 3]) + texts[rng() % 8] + ",\r\n";
  return file;
}

// Random drawings of texts in every encoding, ambiguous ones and ones valid in none: the run
// gives what the plain form gives, the survey of the whole file first and then the conversion
// in the encoding that it chose, or the one line where it chose none.
TEST(AutomaticEncoding, GivesWhatASurveyOfTheWholeFileFirstGives) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::string file = random_drawing(seed);
    test::StringSource source(file);
    TextSurvey survey = survey_file_texts(source);
    KanjiEncoding chosen = chosen_encoding(survey);
    RunResult automatic = run_auto(file);
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (chosen == KanjiEncoding::none) {
      EXPECT_EQ(automatic.status, 2);
      EXPECT_EQ(automatic.shown, "vxtconv: fig.vxt: --kanji=auto: the text " +
                                     reading_advice(survey) + "; " + std::string(kCodePageAdvice) +
                                     "\n");
      continue;
    }
    RunResult named = run_with(file, ("--kanji=" + std::string(kanji_value(chosen))).c_str());
    EXPECT_EQ(automatic.status, named.status);
    EXPECT_EQ(automatic.fs.files["out.tex"], named.fs.files["out.tex"]);
    EXPECT_EQ(automatic.shown.substr(automatic.shown.find('\n') + 1), named.shown);
  }
}

// The warnings held back during pass 1 count for --strict, which ends the run after them as
// with the encoding named (C3 A9 reads as UTF-8 as well: a warning under Shift_JIS).
TEST(AutomaticEncoding, HeldWarningsEndAStrictRun) {
  std::string file = kHead + "K,0,\x82\xA0,\r\nS,0,\xC3\xA9,\r\n";
  test::FakeFileSystem named_fs, automatic_fs;
  named_fs.files["fig.vxt"] = automatic_fs.files["fig.vxt"] = file;
  test::ScriptedConsole named, automatic;
  int named_status =
      run_conversion({"fig", "out", "--kanji=sjis", "--strict"}, named, named, named_fs);
  int automatic_status = run_conversion({"fig", "out", "--kanji=auto", "--strict"}, automatic,
                                        automatic, automatic_fs);
  ASSERT_NE(named.shown.find("--strict: the warning above ends the run"), std::string::npos)
      << named.shown;
  EXPECT_EQ(automatic_status, named_status);
  EXPECT_EQ(automatic.shown.substr(automatic.shown.find('\n') + 1), named.shown);
  EXPECT_FALSE(automatic_fs.files.contains("out.tex"));
}

TEST(AutomaticEncoding, StopsBeforeWritingAnythingWhenTheTextCannotBeTold) {
  for (const std::string& text : {std::string("\xB6\xC0"), std::string("\x80")}) {
    RunResult result = run_auto(kHead + "%,0,note\r\nK,0," + text + ",\r\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.shown.starts_with("vxtconv: fig.vxt: --kanji=auto: the text "));
    EXPECT_EQ(result.shown.find('\n'), result.shown.size() - 1) << "one line only";
    EXPECT_FALSE(result.fs.files.contains("out.tex"));
  }
}

// A record that fails ends pass 1, but the texts after it still decide the encoding: where
// they cannot tell it, that is the one line, as before any record is converted.
TEST(AutomaticEncoding, TheTextsAfterAFailingRecordStillCount) {
  RunResult told = run_auto(kHead + "%,0,note\r\nL,x\r\nK,0,\x82\xA0,\r\n");
  EXPECT_NE(told.status, 0);
  EXPECT_TRUE(told.shown.starts_with(
      "vxtconv: fig.vxt: --kanji=auto: the texts read as Shift_JIS; converting as with "
      "--kanji=sjis\nVextal File Converter"))
      << told.shown;
  RunResult untold = run_auto(kHead + "%,0,note\r\nL,x\r\nK,0,\x80,\r\n");
  EXPECT_EQ(untold.status, 2);
  EXPECT_TRUE(untold.shown.starts_with("vxtconv: fig.vxt: --kanji=auto: the text "))
      << untold.shown;
  EXPECT_EQ(untold.shown.find('\n'), untold.shown.size() - 1) << untold.shown;
}

// A file that fails its header line is no drawing: the lines after it are not surveyed, and
// the header's failure is what the run reports, whatever bytes follow.
TEST(AutomaticEncoding, TheLinesAfterAFailingHeaderAreNotSurveyed) {
  RunResult result = run_auto("Vextal VXT file\r\nx\r\nK,0,\x80,\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.shown.find("\n\aThe file fig.vxt is not a proper VXT file.\n"),
            std::string::npos)
      << result.shown;
  EXPECT_EQ(result.shown.find("--kanji=auto: the text "), std::string::npos) << result.shown;
}

// A work file that cannot be made ends pass 1 before its first record: the texts still
// count, and where they cannot tell the encoding, that is the one line.
TEST(AutomaticEncoding, TheTextsCountWhereTheWorkFileCannotBeMade) {
  RunResult result;
  result.fs.files["fig.vxt"] = kHead + "K,0,\x80,\r\n";
  result.fs.failures["create work"] = "Disk full";
  test::ScriptedConsole console;
  result.status = run_conversion({"fig", "out", "--kanji=auto"}, console, console, result.fs);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(console.shown.starts_with("vxtconv: fig.vxt: --kanji=auto: the text "))
      << console.shown;
  EXPECT_EQ(console.shown.find('\n'), console.shown.size() - 1) << console.shown;
}

// A run of `input` with --svg and the options `more`, from fig.vxt or from a pipe.
RunResult run_svg(const std::string& input, std::vector<std::string> more, bool from_pipe) {
  RunResult result;
  result.fs.files["fig.vxt"] = input;
  result.fs.standard_input = input;
  result.fs.standard_input_rewindable = !from_pipe;
  std::vector<std::string> args = {from_pipe ? "-" : "fig", "out", "--svg"};
  args.insert(args.end(), more.begin(), more.end());
  test::ScriptedConsole console;
  result.status = run_conversion(args, console, console, result.fs);
  result.shown = console.shown;
  return result;
}

// --svg without --kanji decodes the texts as they read while pass 1 converts them, and gives
// what the plain form gives: the survey of the whole file first, then the conversion in the
// encoding that it chose, after the note where a text is above ASCII; where it chose none,
// the texts as they stand, as from a pipe, which is never surveyed.
TEST(AutomaticEncoding, SvgGivesWhatASurveyOfTheWholeFileFirstGives) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::string file = random_drawing(seed);
    test::StringSource source(file);
    TextSurvey survey = survey_file_texts(source);
    KanjiEncoding chosen = chosen_encoding(survey);
    RunResult svg = run_svg(file, {}, false);
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunResult plain = chosen == KanjiEncoding::none
                          ? run_svg(file, {}, true)
                          : run_svg(file, {"--kanji=" + std::string(kanji_value(chosen))}, false);
    std::string note;
    if (chosen != KanjiEncoding::none && survey.first_high_line != 0)
      note = "vxtconv: fig.vxt: --svg: the texts read as " + std::string(encoding_name(chosen)) +
             "; converting as with --kanji=" + std::string(kanji_value(chosen)) + "\n";
    EXPECT_EQ(svg.status, plain.status);
    std::string picture = plain.fs.files["out.svg"];
    // From a pipe the title names standard input.
    if (chosen == KanjiEncoding::none)
      picture.replace(picture.find("<title>-"), 8, "<title>fig.vxt");
    EXPECT_EQ(svg.fs.files["out.svg"], picture);
    std::string shown = plain.shown;
    if (chosen == KanjiEncoding::none)
      for (size_t at; (at = shown.find("vxtconv: -:")) != std::string::npos;)
        shown.replace(at, 11, "vxtconv: fig.vxt:");
    EXPECT_EQ(svg.shown, note + shown);
  }
}

}  // namespace
}  // namespace vxt
