#include "text/characters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

// What writing one string leaves behind: the line's text, the pen, the console's text (the
// warnings) and the failure.
struct Written {
  std::string text;
  int16_t pen_x, pen_y;
  std::string console;
  std::string failure;
  bool operator==(const Written&) const = default;
};

void PrintTo(const Written& w, std::ostream* out) {
  *out << "'" << w.text << "' pen (" << w.pen_x << ", " << w.pen_y << ") console '" << w.console
       << "' " << w.failure;
}

struct Setting {
  KanjiEncoding encoding;
  StringKind kind;
  PenDirection direction;
  int16_t style, size, pen;
};

template <typename Write>
Written write_with(const std::string& tail, const Setting& setting, Write write) {
  test::StateFixture fixture;
  ConverterState& state = fixture.state;
  state.options.encoding = setting.encoding;
  state.record.tail_text = tail;
  state.font_style = setting.style;
  state.size_index = setting.size;
  state.pen_x = setting.pen;
  state.pen_y = static_cast<int16_t>(-setting.pen);
  std::string failure;
  try {
    write(state, setting.kind, setting.direction);
  } catch (const Failure& f) {
    failure = f.text() + ": " + f.cause();
  }
  return {fixture.work_text(), state.pen_x, state.pen_y, fixture.console.shown, failure};
}

// One pass over the bytes, decoding only what lies above ASCII, must give what reading all
// characters first and then writing them gives: the same line, pen, warning and failure, in
// every encoding.
TEST(WriteCharacters, OnePassGivesWhatTheCharactersGive) {
  std::mt19937 random(20);
  // Bytes that LaTeX needs escaped, blanks, backslash runs, controls, and characters above
  // ASCII of each encoding, valid and not, whole and cut.
  const std::vector<std::string> pieces = {// clang-format off
      "a", "Z", "0", " ", ",", "\\", "\\\\", "#", "$", "%", "&", "_", "{", "}", "<", ">",
      "-", "|", "^", "~", "(", ")", "\t", "\x7f", std::string(1, '\0'), "\x82\xa0",
      "\x88\x9f", "\x81", "\xa0", "\xb1", "\xff", "\xa4\xa2", "\x8e\xb1", "\x8f\xb0\xa1",
      "\xe3\x81\x82", "\xe3\x81", "\xf0\x9f\x98\x80", "\xc3\xa9", "\xed\xa0\x80", "\x82"};
  // clang-format on
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 10), style(-1, 4), size(0, 8);
  std::uniform_int_distribution<int> pen(-32768, 32767);
  const KanjiEncoding encodings[] = {KanjiEncoding::none, KanjiEncoding::sjis, KanjiEncoding::euc,
                                     KanjiEncoding::utf8};
  for (int round = 0; round < 4000; ++round) {
    std::string tail;
    for (int n = length(random); n > 0; --n) tail += pieces[pick(random)];
    Setting setting{encodings[round % 4], round / 4 % 2 == 1 ? StringKind::k : StringKind::s,
                    round / 8 % 2 == 0 ? PenDirection::along_x : PenDirection::up_the_page,
                    static_cast<int16_t>(style(random)), static_cast<int16_t>(size(random)),
                    // Now and then near the edge, so that the pen overflows.
                    static_cast<int16_t>(round % 5 == 0 ? 32767 - round % 700 : pen(random))};
    Written one_pass = write_with(
        tail, setting,
        [](ConverterState& state, StringKind k, PenDirection d) { write_characters(state, k, d); });
    Written by_chars =
        write_with(tail, setting, [](ConverterState& state, StringKind k, PenDirection d) {
          write_text_chars(state, k, d, string_characters(state));
        });
    ASSERT_EQ(one_pass, by_chars) << "'" << tail << "' encoding " << round % 4 << " kind "
                                  << static_cast<int>(setting.kind) << " style " << setting.style
                                  << " size " << setting.size << " pen " << setting.pen;
  }
}

}  // namespace
}  // namespace vxt
