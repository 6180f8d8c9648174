/*
 * Checks the usage screen in both its forms: as shown on a scripted console and as the text for
 * --help. The first test compares the entire output, so a change in wording, spacing or colour
 * order fails it; the second checks the structure and width of the help text.
 */
#include "cli/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/fakes.h"

namespace vxt {
namespace {

TEST(UsageScreen, ShowsTheLinesInOrderWithColours) {
  test::ScriptedConsole console;
  show_usage(console, usage_screen("", "Version \\frac1\\pi", "F"));
  // "<3>" and "<7>" mark the colour changes; the head has none because its colour is -1. The "F"
  // stands behind 17 spaces, from indent(18).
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

TEST(UsageScreen, TheHelpIsTheScreenThenTheLongOptionsAndTheStatusesWithinEightyColumns) {
  std::vector<ScreenPiece> screen = usage_screen("", "V", "F");
  std::string help = help_text(screen);
  // The prefix has to hold before the text is cut at its length, hence ASSERT and not EXPECT.
  ASSERT_TRUE(help.starts_with(usage_text(screen)));
  std::string tail = help.substr(usage_text(screen).size());
  for (const char* word : {"--kanji=ENC", "auto", "--help", "--version", "EXIT STATUS", "128+N"})
    EXPECT_NE(tail.find(word), std::string::npos) << word;
  // Measures each line without its newline, so exactly 80 characters still pass.
  for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

}  // namespace
}  // namespace vxt
