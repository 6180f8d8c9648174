/*
 * Plays dialogues against a ScriptedConsole, which stands for both the console and the terminal,
 * and checks the resulting state and the text shown. A script has two parts: `keys` feeds the
 * edited fields for name and scale, and type_lines feeds the answers to the questions. Where a
 * test scripts neither, the fields are expected to keep what they offered.
 */
#include "cli/interactive_set_up.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

const std::string kBackspace = "\b";
const std::string kEnter = "\r";

TEST(InteractiveSetUp, EditsNameAndScaleThenAsksTheFiveOptionsInOrder) {
  test::ScriptedConsole console;
  ConverterState state;
  state.output_name = "out";
  state.options.noblcknarrw = 1;
  // The first Enter closes the name field with "x" added to "out"; three backspaces then empty the
  // offered percentage before 25 is typed.
  console.keys = {"x", kEnter, kBackspace, kBackspace, kBackspace, "2", "5", kEnter};
  // Six answers serve five questions, because "x" is refused and '-ascii' is asked again.
  console.type_lines({"x", "y", "", "n", "Y", "y"});

  interactive_set_up(state, console, console);

  EXPECT_EQ(console.display_row(1), "Enter output file name [.tex] => outx");
  EXPECT_EQ(console.display_row(2), "Enter scale factor in % = > 25");
  size_t questions = console.shown.find("Now '-ascii'");
  ASSERT_NE(questions, std::string::npos);
  // The text is compared whole only from the first question on; the two edited fields are checked
  // above by their final rows, whatever was written while they were edited.
  EXPECT_EQ(console.shown.substr(questions),
            "Now '-ascii' option is OFF. Need change (Y/[N]) ? xNeed change (Y/[N]) ? y"
            " Changed !!!\n"
            "Now '-wide' option is OFF. Need change (Y/[N]) ? \n"
            "Now '-small' option is OFF. Need change (Y/[N]) ? n\n"
            "Now '-norotate' option is OFF. Need change (Y/[N]) ? Y Changed !!!\n"
            "Now '-noblcknarrw' option is ON. Need change (Y/[N]) ? y Changed !!!\n");
  EXPECT_EQ(state.output_name, "outx");
  EXPECT_EQ(state.options.scale, 0.25f);
  EXPECT_EQ(state.options.ascii, 1);
  EXPECT_EQ(state.options.wide, 0);
  EXPECT_EQ(state.options.small, 0);
  EXPECT_EQ(state.options.norotate, 1);
  // This flag started at 1, so its "y" switches it off, where the same answer switched '-ascii'
  // on.
  EXPECT_EQ(state.options.noblcknarrw, 0);
  EXPECT_FALSE(console.dialogue_open);
}

TEST(InteractiveSetUp, ThePrinterNameIsNotOfferedInAnyCase) {
  // "prnx" shows that the whole name has to match, not just its beginning.
  const std::pair<const char*, const char*> cases[] = {
      {"PRN", ""}, {"prn", ""}, {"Prn", ""}, {"prnx", "prnx"}, {"", ""}, {"Out", "Out"},
  };
  for (const auto& [given, kept] : cases) {
    test::ScriptedConsole console;
    ConverterState state;
    state.output_name = given;
    interactive_set_up(state, console, console);
    EXPECT_EQ(state.output_name, kept) << given;
    std::string row = std::string("Enter output file name [.tex] => ") + kept;
    // With an empty name the prompt ends in a blank, which the expected row must drop to equal
    // what display_row returns.
    EXPECT_EQ(console.display_row(1), row.substr(0, row.find_last_not_of(' ') + 1)) << given;
  }
}

TEST(InteractiveSetUp, TheScaleFieldShowsThePercentageThatEnterKeeps) {
  struct Case {
    float scale;
    const char* shown;
    float after_enter;
  };
  // 0.29f is stored as about 0.28999999, yet the field must show 29, and reading 29 back must give
  // the same float.
  const Case cases[] = {
      // clang-format off
      {1.0f, "100", 1.0f},   {0.5f, "50", 0.5f},     {0.29f, "29", 0.29f},
      {0.01f, "1", 0.01f},   {0.125f, "12.5", 0.125f},  {0.005f, "0.5", 0.005f},
      {2.0f, "200", 2.0f},
      {1000.0f, "100000", 1000.0f},
      // clang-format on
  };
  for (const auto& [scale, shown, after_enter] : cases) {
    test::ScriptedConsole console;
    ConverterState state;
    state.options.scale = scale;
    interactive_set_up(state, console, console);
    EXPECT_EQ(console.display_row(2), std::string("Enter scale factor in % = > ") + shown);
    EXPECT_EQ(state.options.scale, after_enter) << shown;
  }
}

TEST(InteractiveSetUp, AFailureStillEndsTheDialogue) {
  test::ScriptedConsole console;
  ConverterState state;
  // The first Enter keeps the empty or default name. As a factor, 9e99 % is 9e97, far above the
  // largest 32-bit real of about 3.4e38.
  console.keys = {kEnter, kBackspace, kBackspace, kBackspace, "9", "e", "9", "9", kEnter};
  try {
    interactive_set_up(state, console, console);
    // Reached only if nothing was thrown; without it the test would pass when the scale is wrongly
    // accepted.
    ADD_FAILURE() << "a scale beyond the single range";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), "Overflow");
    EXPECT_EQ(failure.cause(),
              "the scale \"9e99\" % typed in the dialogue lies beyond the range of 32-bit reals");
  }
  // The exception has left interactive_set_up by now, so the destructor of its scope has run
  // during unwinding.
  EXPECT_FALSE(console.dialogue_open);
}

TEST(AskToggle, FlipsOnYKeepsOnNOrNothingAndAsksAgainOtherwise) {
  struct Case {
    std::vector<std::string> answers;
    int16_t flag;
    int16_t want;
    const char* want_shown;
  };
  // "yes" and "y," are refused because the trimmed answer must be a single letter; two blanks trim
  // to nothing, which keeps the flag.
  const Case cases[] = {
      // clang-format off
      {{"y"}, 0, 1, "Need change (Y/[N]) ? y Changed !!!\n"},
      {{"Y"}, 1, 0, "Need change (Y/[N]) ? Y Changed !!!\n"},
      {{"n"}, 1, 1, "Need change (Y/[N]) ? n\n"},
      {{""}, 0, 0, "Need change (Y/[N]) ? \n"},
      {{"yes", "x", "N"}, 0, 0,
       "Need change (Y/[N]) ? yesNeed change (Y/[N]) ? xNeed change (Y/[N]) ? N\n"},
      {{" y "}, 0, 1, "Need change (Y/[N]) ?  y  Changed !!!\n"},
      {{"y,", "  "}, 0, 0, "Need change (Y/[N]) ? y,Need change (Y/[N]) ?   \n"},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::ScriptedConsole console;
    console.type_lines(c.answers);
    EXPECT_EQ(ask_toggle(c.flag, console, console), c.want) << c.want_shown;
    // The echo shows blanks as typed, so " y " leaves two blanks on each side of the letter, one
    // of them from the prompt and one from " Changed !!!".
    EXPECT_EQ(console.shown, c.want_shown);
  }
}

}  // namespace
}  // namespace vxt
