/*
 * Checks the path from arguments to settings: split_arguments separates names from option text,
 * parse_options turns that text into flags and a scale and returns the words it did not use, and
 * scale_warning_text reports what followed the scale's number. The later steps are fed option text
 * directly, so a fault in splitting does not disturb their tests.
 */
#include "cli/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vxt {
namespace {

// One Options object serves all three calls, so the zeros expected later also show that
// parse_options clears flags left by an earlier call.
TEST(ParseOptions, MatchesWordsAnywhereAndOnce) {
  Options options;
  parse_options("-WIDE-SMALL", options);
  EXPECT_EQ(options.wide, 1);
  EXPECT_EQ(options.small, 1);
  EXPECT_EQ(options.ascii, 0);
  // ASCII is looked for before WIDE. Taking "-ASCII" out of the middle joins the rest to "-WIDE",
  // which is then found; the order of the word table therefore matters.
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

// A word counts as used once any byte of it was taken, so "-wider" is not reported. Only the first
// occurrence of an option and the first scale are taken, which leaves the second "-Wide" and "-7".
// "-0" is used although its scale falls back to 1.0, and a "-" without a digit after it is no
// scale.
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

// What the number rule reads of a scale and what it leaves: the warning names both as typed,
// and the scale is that of the part read.
TEST(ParseOptions, AScaleFollowedByOtherCharactersIsNamedWithWhatWasIgnored) {
  // In "-50 -7x" the blank ends the first scale and the second is never looked at, so there is no
  // warning. An exponent letter or sign without digits, as in "-5E", still counts as part of the
  // number read.
  struct Case {
    std::string text;
    std::string warning;
    float scale;
  } cases[] = {
      {"-5O", "-5O: read as the scale 5 %; \"O\" is ignored", 0.05f},
      {"-5o0", "-5o0: read as the scale 5 %; \"o0\" is ignored", 0.05f},
      {"-50,5", "-50,5: read as the scale 50 %; \",5\" is ignored", 0.5f},
      {"-1.2.3", "-1.2.3: read as the scale 1.2 %; \".3\" is ignored", 0.012f},
      {"-50%", "-50%: read as the scale 50 %; \"%\" is ignored", 0.5f},
      {"-wide-50x", "-50x: read as the scale 50 %; \"x\" is ignored", 0.5f},
      {"-x-25y -wide", "-25y: read as the scale 25 %; \"y\" is ignored", 0.25f},
      // The characters as typed, where a word taken out of the middle joined them.
      {"-5-wideO", "-5O: read as the scale 5 %; \"O\" is ignored", 0.05f},
      {"-5e1x", "-5e1x: read as the scale 5e1 %; \"x\" is ignored", 0.5f},
      // The whole number is read: nothing to say.
      {"-50", "", 0.5f},
      {"-12.5", "", 0.125f},
      {"-5e1", "", 0.5f},
      {"-5E", "", 0.05f},
      {"-5d+", "", 0.05f},
      {"-50 -7x", "", 0.5f},
      {"-wide", "", 1.0f},
  };
  for (const Case& c : cases) {
    Options options;
    parse_options(c.text, options);
    // scale_warning_text takes the option words out again by itself, so it does not depend on the
    // parse_options call above.
    EXPECT_EQ(scale_warning_text(c.text), c.warning) << c.text;
    EXPECT_EQ(options.scale, c.scale) << c.text;
  }
}

// After the first dash everything is option text, even "demo3". Of the surplus names only the
// third is kept, so "d" is dropped. A CR or NUL cuts its argument and drops all later ones:
// "o\rut" gives "o", and "-wide" is not seen. The blank that an empty last argument adds is
// trimmed off.
TEST(SplitArguments, NamesAreWholeArgumentsBeforeTheFirstThatBeginsWithADash) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    const char* input;
    const char* output;
    // nullptr means that no third name was given, which is distinct from an empty one.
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
