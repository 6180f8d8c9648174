#include "cli/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vxt {
namespace {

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

}  // namespace
}  // namespace vxt
