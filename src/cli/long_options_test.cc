/*
 * Checks how the long options are taken out of an argument list: which arguments stay, which
 * fields are set and what a usage failure says. Tables of argument lists are run through
 * take_long_options with fresh options for each row, so that a value seen can come from that row
 * alone. The expected messages are written out in full, so a change to the option table or to the
 * accepted encodings has to be made here too.
 */
#include "cli/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"

namespace vxt {
namespace {

// Where the encoding is given twice, the later one wins, under either name. A single dash, as in
// -kanji=sjis, makes no long option, and the word stays in the list.
TEST(LongOptions, TakesTheEncodingOutWhereverItStands) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rest;
    // Fresh options hold none, so it stands for a row that sets no encoding.
    KanjiEncoding kanji;
  } cases[] = {
      {{"fig", "out", "-wide"}, {"fig", "out", "-wide"}, KanjiEncoding::none},
      {{"--kanji=sjis", "fig"}, {"fig"}, KanjiEncoding::sjis},
      {{"fig", "--kanji=euc", "out", "-50"}, {"fig", "out", "-50"}, KanjiEncoding::euc},
      {{"fig", "out", "-wide", "--kanji=utf8"}, {"fig", "out", "-wide"}, KanjiEncoding::utf8},
      {{"--kanji=sjis", "fig", "--kanji=utf8"}, {"fig"}, KanjiEncoding::utf8},
      {{"fig", "--kanji=auto"}, {"fig"}, KanjiEncoding::automatic},
      {{"--help"}, {"--help"}, KanjiEncoding::none},
      {{"--kanji=euc", "--version"}, {"--version"}, KanjiEncoding::euc},
      {{"fig", "-kanji=sjis"}, {"fig", "-kanji=sjis"}, KanjiEncoding::none},
      // The value as the next argument, in any case, and the usual names.
      {{"--kanji", "sjis", "fig", "out"}, {"fig", "out"}, KanjiEncoding::sjis},
      {{"fig", "--kanji", "AUTO"}, {"fig"}, KanjiEncoding::automatic},
      {{"fig", "--kanji=SJIS"}, {"fig"}, KanjiEncoding::sjis},
      {{"fig", "--kanji=Shift_JIS"}, {"fig"}, KanjiEncoding::sjis},
      {{"fig", "--kanji=shift-jis"}, {"fig"}, KanjiEncoding::sjis},
      {{"fig", "--kanji=CP932"}, {"fig"}, KanjiEncoding::sjis},
      {{"fig", "--kanji=EUC-JP"}, {"fig"}, KanjiEncoding::euc},
      {{"fig", "--kanji=eucjp"}, {"fig"}, KanjiEncoding::euc},
      {{"fig", "--kanji=UTF-8"}, {"fig"}, KanjiEncoding::utf8},
      // --encoding is the same option under its other name.
      {{"fig", "--encoding=euc"}, {"fig"}, KanjiEncoding::euc},
      {{"--encoding", "UTF-8", "fig"}, {"fig"}, KanjiEncoding::utf8},
      {{"fig", "--kanji=sjis", "--encoding=euc"}, {"fig"}, KanjiEncoding::euc},
      // The single-byte code pages, by our names and the usual ones.
      {{"fig", "--encoding=CP850"}, {"fig"}, KanjiEncoding::cp850},
      {{"fig", "--kanji=ibm437"}, {"fig"}, KanjiEncoding::cp437},
      {{"--encoding", "windows-1252", "fig"}, {"fig"}, KanjiEncoding::cp1252},
      {{"fig", "--kanji=latin1"}, {"fig"}, KanjiEncoding::latin1},
      {{"fig", "--kanji=ISO-8859-1"}, {"fig"}, KanjiEncoding::latin1},
  };
  for (Case& c : cases) {
    Options options;
    // A copy, since the call rewrites its list and the messages below name the row by its last
    // argument.
    std::vector<std::string> args = c.args;
    take_long_options(args, options);
    EXPECT_EQ(args, c.rest) << c.args.back();
    EXPECT_EQ(options.encoding, c.kanji) << c.args.back();
  }
}

TEST(LongOptions, StrictAndQuietAreTakenOutAndSetWhereverTheyStand) {
  struct Case {
    std::vector<std::string> args;
    bool strict;
    bool quiet;
  } cases[] = {
      {{"fig", "out", "-wide"}, false, false},
      {{"--strict", "fig", "out"}, true, false},
      {{"fig", "--quiet", "out", "-50"}, false, true},
      {{"fig", "out", "-50", "--quiet", "--strict"}, true, true},
  };
  for (Case& c : cases) {
    Options options;
    std::vector<std::string> args = c.args;
    take_long_options(args, options);
    // No row here holds --help or --version, which would rightly stay, so nothing with two dashes
    // may be left.
    for (const std::string& arg : args) EXPECT_FALSE(arg.starts_with("--")) << arg;
    EXPECT_EQ(options.strict, c.strict) << c.args.back();
    EXPECT_EQ(options.quiet, c.quiet) << c.args.back();
  }
}

// A value is matched in any case but an option name is not: --KANJI=sjis is refused. Nothing after
// the equals sign counts as a wrong value, while --kanji at the end of the list is a missing one;
// in "--kanji fig out" it is fig that is taken as the value.
TEST(LongOptions, AnUnknownValueOrOptionIsAUsageFailureSayingWhatIsAccepted) {
  // Begins with the colon because the argument as typed goes before it.
  const std::string encodings =
      ": the encoding must be sjis, euc, utf8, cp437, cp850, cp1252, latin1 or auto (or "
      "shift_jis, cp932, euc-jp, utf-8, ibm437, ibm850, windows-1252, iso-8859-1)";
  // Follows the order of kLongOptions, so a row added or moved there changes this text.
  const std::string options =
      ": unknown option; the long options are --encoding=ENC (or --kanji=ENC), --strict, "
      "--quiet, --svg, --help and --version";
  struct Case {
    std::vector<std::string> args;
    std::string cause;
  } cases[] = {
      // clang-format off
      {{"fig", "--kanji=latin2"}, "--kanji=latin2" + encodings},
      {{"fig", "--kanji=utf_8"}, "--kanji=utf_8" + encodings},
      {{"fig", "--kanji"}, "--kanji: a value must follow: sjis, euc, utf8, cp437, cp850, cp1252, latin1 or auto"},
      {{"fig", "--kanji="}, "--kanji=" + encodings},
      {{"--kanji", "fig", "out"}, "--kanji fig" + encodings},
      {{"fig", "--kanji=utf8", "--kanji=utf-16"}, "--kanji=utf-16" + encodings},
      {{"fig", "--kanjix=utf8"}, "--kanjix=utf8" + options},
      {{"fig", "--wide"}, "--wide" + options},
      {{"fig", "--"}, "--" + options},
      {{"--KANJI=sjis", "fig"}, "--KANJI=sjis" + options},
      {{"fig", "--encoding"}, "--encoding: a value must follow: sjis, euc, utf8, cp437, cp850, cp1252, latin1 or "
       "auto"},
      {{"fig", "--encoding=x"}, "--encoding=x" + encodings},
      {{"fig", "--strict=yes"}, "--strict=yes" + options},
      {{"fig", "--quiet", "--Quiet"}, "--Quiet" + options},
      // clang-format on
  };
  for (Case& c : cases) {
    Options options_out;
    try {
      // No copy is needed here, as the message names the row by its expected cause.
      take_long_options(c.args, options_out);
      // Reached when nothing was thrown; without it such a row would pass.
      ADD_FAILURE() << c.cause;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::usage);
      // The whole message is in the cause; text and file stay empty.
      EXPECT_EQ(failure.text(), "");
      EXPECT_EQ(failure.cause(), c.cause);
      EXPECT_EQ(failure.file(), "");
    }
  }
}

}  // namespace
}  // namespace vxt
