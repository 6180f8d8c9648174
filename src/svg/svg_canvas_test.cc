#include "svg/svg_canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "test_support/fakes.h"

namespace vxt::svg {
namespace {

template <typename Write>
std::string written(Write write) {
  test::StringSink sink;
  {
    LineWriter out(sink);
    write(out);
    out.flush();
  }
  return sink.bytes;
}

TEST(SvgCanvas, NumbersHaveTwoDecimalsAtMostAndNoZeroBeforeThePoint) {
  const std::pair<double, const char*> cases[] = {
      // clang-format off
      {0, "0"},         {-0.0, "0"},        {100, "100"},       {0.1, ".1"},      {2.25, "2.25"},
      {1.999, "2"},     {-3.456, "-3.46"},  {-0.004, "0"},    {351.4598, "351.46"},
      {-200, "-200"},   {12.3049, "12.3"},  {-0.05, "-.05"},  {0.999, "1"},
      {123456.78, "123456.78"},             {1e300, "20000000"},    {-1e300, "-20000000"},
      {-19999999.99, "-19999999.99"},
      // clang-format on
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(written([&](LineWriter& out) { put_number(out, value); }), text) << value;
    EXPECT_LE(std::string(text).size(), kNumberLongest) << value;
  }
}

// The text of a number of hundredths, by its digits.
std::string hundredths_text(long long hundredths) {
  std::string sign = hundredths < 0 ? "-" : "";
  long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string whole = std::to_string(magnitude / 100);
  std::string fraction = std::to_string(100 + magnitude % 100).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (fraction.empty()) return sign + whole;
  return sign + (whole == "0" ? "" : whole) + "." + fraction;
}

TEST(SvgCanvas, NumbersReadAsTheirHundredthsWritten) {
  std::mt19937 random(29);
  for (int i = 0; i < 100000; ++i) {
    long long hundredths = static_cast<long long>(random() % 20000000) - 10000000;
    // Off the hundredth, never as far as halfway.
    double off = (static_cast<double>(random() % 801) - 400) / 1000;
    double v = (static_cast<double>(hundredths) + off) / 100;
    ASSERT_EQ(written([&](LineWriter& out) { put_number(out, v); }), hundredths_text(hundredths))
        << v;
  }
}

TEST(SvgCanvas, TextIsEscapedAndKeepsOnlyWholeUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      // clang-format off
      {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d'"},
      {"\x01z\x7F", "z"},
      {"\xC3\xA9", "\xC3\xA9"},                  // two bytes
      {"\xE3\x81\x82", "\xE3\x81\x82"},          // three
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four
      {"\xC3", "\uFFFD"},                        // cut short
      {"\xC3z", "\uFFFDz"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},                    // too long a form
      {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},          // too long a form
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},          // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF5\x80", "\uFFFD\uFFFD"},
      // clang-format on
  };
  for (const auto& [text, xml] : cases)
    EXPECT_EQ(written([&](LineWriter& out) { put_xml_text(out, text); }), xml) << text;
}

TEST(SvgCanvas, ALabelSetsEachGlyphAtItsOwnPlace) {
  // A at the point; V 6.3889 pt on (cmr10's A 0.750002 and the kern A V -0.111112), a point
  // 2540 / 72.27 units: 224.54 units; the font 10 pt, 351.46 units.
  Label label;
  set_label("\\xpt\\rm AV", label);
  std::string svg = written([&](LineWriter& out) {
    SvgCanvas canvas(out);
    canvas.label({100, 200}, label, false);
  });
  EXPECT_EQ(svg,
            "<text class=\"r10\" font-size=\"351.46\" y=\"-200\"><tspan x=\"100\">A</tspan>"
            "<tspan x=\"324.54\">V</tspan></text>");
}

TEST(SvgCanvas, ADashPatternListsEveryLengthInTurn) {
  const std::pair<std::vector<double>, const char*> cases[] = {
      {{0, 51.2}, "0,51.2"},
      {{3}, "3"},
      {{0.01, 51.013, 0.01, 51.013, 0.01, 125.5}, ".01,51.01,.01,51.01,.01,125.5"},
      {{1, 2, 1, 2, 1}, "1,2,1,2,1"},
      {{1, 2, 1, 3, 1, 3}, "1,2,1,3,1,3"},
      {{1, 2, 4, 2, 1, 2}, "1,2,4,2,1,2"},
  };
  for (const auto& [pattern, text] : cases) {
    std::string svg = written([&](LineWriter& out) {
      SvgCanvas canvas(out);
      canvas.patterned({0, 0}, {10, 20}, pattern, 2, {});
    });
    EXPECT_EQ(svg,
              std::string("<g stroke-width=\"2\"><path d=\"M0 0L10 -20\" stroke-dasharray=\"") +
                  text + "\"/>")
        << text;
  }
}

TEST(SvgCanvas, ALabelsRuleIsARectangleFromItsTopEdge) {
  // From (2, -1) pt, 3 pt wide and 0.5 high: its top edge half a point below the baseline,
  // 17.57 units; at 2 pt right of the point, 70.29 units.
  Label label;
  label.rules.push_back({2, -1, 3, 0.5});
  std::string svg = written([&](LineWriter& out) {
    SvgCanvas canvas(out);
    canvas.label({100, 200}, label, false);
  });
  EXPECT_EQ(svg,
            "<rect x=\"170.29\" y=\"-182.43\" width=\"105.44\" height=\"17.57\" fill=\"#000\" "
            "stroke=\"none\"/>");
}

}  // namespace
}  // namespace vxt::svg
