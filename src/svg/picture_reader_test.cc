#include "svg/picture_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vxt::svg {
namespace {

// Pens: 6, 11 and 17 milli-inches of 4736 sp for thin, thick and Thick, dots 2 more; a
// milli-inch pen step is 0.072265625 pt, a point 2540 / 72.27 units.
constexpr double kMil = 4736.0 / 65536.0 * 2540.0 / 72.27;

// What the reader drew, one line a call, with its numbers.
class RecordingCanvas : public Canvas {
 public:
  std::vector<std::string> calls;
  std::vector<std::vector<double>> numbers;

  void fill(const std::vector<Point>& points, double level, const Pens&) override {
    record("fill", points, {level});
  }
  void stroke(const std::vector<Point>& points, const Pens& pens) override {
    record("stroke", points, {pens.line});
  }
  void dots(const std::vector<Point>& centres, const Pens& pens) override {
    record("dots", centres, {pens.dot});
  }
  void patterned(Point from, Point to, const std::vector<double>& pattern, double width,
                 const Pens&) override {
    std::vector<double> extra = {width};
    extra.insert(extra.end(), pattern.begin(), pattern.end());
    record("patterned", {from, to}, extra);
  }
  void circle(Point centre, double radius, bool disc, const Pens& pens) override {
    record(disc ? "disc" : "circle", {centre}, {radius, pens.line});
  }
  void label(Point at, const Label& label, bool turned) override {
    std::string text;
    for (const Glyph& g : label.glyphs) text += g.text;
    record((turned ? "turned " : "label ") + text, {at}, {});
  }

 private:
  void record(const std::string& what, const std::vector<Point>& points,
              const std::vector<double>& extra) {
    calls.push_back(what);
    std::vector<double> all;
    for (const Point& p : points) all.insert(all.end(), {p.x, p.y});
    all.insert(all.end(), extra.begin(), extra.end());
    numbers.push_back(all);
  }
};

TEST(PictureReader, ReadsEveryFormOfAWholeNumberInAPoint) {
  // From one digit to nine, signed or not, in points packed up to the end of the line or
  // with text after them: the whole numbers read eight bytes at a time and those read one
  // byte at a time.
  std::mt19937 random(31);
  for (int round = 0; round < 2000; ++round) {
    std::string line = "\\path";
    std::vector<double> expected;
    for (int i = random() % 4 + 2; i > 0; --i) {
      line += '(';
      for (char stop : {',', ')'}) {
        long long v = random() % 1000000000;
        for (unsigned digits = random() % 9 + 1; digits < 9; ++digits) v /= 10;
        if (random() % 2) v = -v;
        line += std::to_string(v) + stop;
        expected.push_back(static_cast<double>(v));
      }
    }
    if (round % 2) line += "%";
    RecordingCanvas canvas;
    PictureReader reader(canvas);
    reader.line(line);
    reader.finish();
    ASSERT_EQ(canvas.numbers.size(), 1u) << line;
    expected.push_back(6 * kMil);
    ASSERT_EQ(canvas.numbers[0], expected) << line;
  }
}

struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> calls;
  std::vector<std::vector<double>> numbers;
};

TEST(PictureReader, DrawsEachCommandAsThePackageDoes) {
  const Case cases[] = {
      {"a path with the pen of its line width",
       {"\\thicklines", "\\path(0,0)(100,0)"},
       {"stroke"},
       {{0, 0, 100, 0, 11 * kMil}}},
      {"a shaded path: filled, then outlined",
       {"\\shade[0.4]\\path(0,0)(100,0)(100,100)"},
       {"fill", "stroke"},
       {{0, 0, 100, 0, 100, 100, 0.4}, {0, 0, 100, 0, 100, 100, 6 * kMil}}},
      {"an arrow head: its points on the lines after it, filled without an outline",
       {"\\shadingwithoutoutline", "\\blacken", "\\path(0,0)", "(10,10)", "% a comment",
        "(20,0)(0,0)", "\\outlinedshading", "\\path(0,0)(5,5)"},
       {"fill", "stroke"},
       {{0, 0, 10, 10, 20, 0, 0, 0, 1}, {0, 0, 5, 5, 6 * kMil}}},
      {"a white fill: filled at level 0, then outlined",
       {"\\whiten\\path(0,0)(100,0)(100,100)"},
       {"fill", "stroke"},
       {{0, 0, 100, 0, 100, 100, 0}, {0, 0, 100, 0, 100, 100, 6 * kMil}}},
      {"points of whole numbers, blanks, decimals, a minus zero and ten digits",
       {"\\path(1,-2)( 3, 4)(5.5,-6.25)(-0,7)(1234567890,1)(8 ,9)"},
       {"stroke"},
       {{1, -2, 3, 4, 5.5, -6.25, 0, 7, 1234567890, 1, 6 * kMil}}},
      {"a fill of one point, and the fill used up by it",
       {"\\whiten", "\\path(0,0)", "\\path(0,0)(1,1)(2,0)"},
       {"stroke"},
       {{0, 0, 1, 1, 2, 0, 6 * kMil}}},
      {"dots as near the gap apart as whole gaps allow, the last inside the line",
       {"\\dottedline{75}(0,0)(300,0)"},
       {"patterned"},
       {{0, 0, 337.5, 0, 8 * kMil, 0, 75}}},
      {"a dotted line one unit long: a dot at either end, not one dot",
       {"\\dottedline{75}(0,0)(1,0)"},
       {"patterned"},
       {{0, 0, 1.5, 0, 8 * kMil, 0, 1}}},
      {"a dotted line of no length: one dot",
       {"\\dottedline{75}(5,5)(5,5)"},
       {"dots"},
       {{5, 5, 8 * kMil}}},
      {"dashes: three in 1000 units, the pen's ends counted in their ink",
       {"\\dashline[50]{250}(0,0)(1000,0)"},
       {"patterned"},
       {{0, 0, 1053.7667, 0, 6 * kMil, 261.6443, 107.5335}}},
      {"dotted dashes: each of the three dashes a row of six dots, with the dot pen",
       {"\\dashline[50]{250}[50](0,0)(1000,0)"},
       {"patterned"},
       {{0, 0, 1053.7667, 0, 8 * kMil, 0.01, 52.3189, 0.01, 52.3189, 0.01, 52.3189, 0.01, 52.3189,
         0.01, 52.3189, 0.01, 107.5235}}},
      {"dotted dashes too near: two dashes of three dots, at 0 to 100 and 200 to 300",
       {"\\dashline[50]{250}[50](0,0)(300,0)"},
       {"patterned"},
       {{0, 0, 350, 0, 8 * kMil, 0.01, 49.99, 0.01, 49.99, 0.01, 99.99}}},
      {"dotted dashes with no room for a gap between them: a dot at either end",
       {"\\dashline[50]{250}[50](0,0)(150,0)"},
       {"patterned"},
       {{0, 0, 225, 0, 8 * kMil, 0.01, 149.99}}},
      {"a disc and a circle of a negative diameter",
       {"\\put(100,-200){\\circle*{100}}", "\\Thicklines", "\\put(0,0){\\circle{-40}}"},
       {"disc", "circle"},
       {{100, -200, 50, 6 * kMil}, {0, 0, 20, 17 * kMil}}},
      {"a label and a turned one",
       {"\\put(10,20){{\\xpt\\rm Ab}}", "\\put(30,40){\\special{rt 0 0 -1.57080}%",
        "{\\xpt\\rm \\makebox(0,0)[bl]{up}}%", "\\special{rt 0 0 0}}"},
       {"label Ab", "turned up"},
       {{10, 20}, {30, 40}}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    PictureReader reader(canvas);
    for (const std::string& line : c.lines) reader.line(line);
    reader.finish();
    ASSERT_EQ(canvas.calls, c.calls) << c.name;
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      ASSERT_EQ(canvas.numbers[i].size(), c.numbers[i].size()) << c.name << " call " << i;
      for (size_t k = 0; k < c.numbers[i].size(); ++k)
        EXPECT_NEAR(canvas.numbers[i][k], c.numbers[i][k], 1e-3) << c.name << " call " << i;
    }
  }
}

// The ink as fitink measures it, in picture units, y up: 8 milli-inches of dot pen are 20.32
// units, half of it 10.16; cmr10's g at 10 pt is 5.00002 pt wide, 4.30555 high, 1.94445 deep,
// 35.14598 units a point: 175.731, 151.323 and 68.340 units.
TEST(PictureReader, MeasuresTheInkAsFitinkDoes) {
  const double w = 175.731, h = 151.323, d = 68.340, m = 10.16;
  struct InkCase {
    const char* name;
    std::vector<std::string> lines;
    double x0, y0, x1, y1;
  } cases[] = {
      {"a path's points, half the dot pen around",
       {"\\path(0,0)(100,-50)"},
       -m,
       -50 - m,
       100 + m,
       m},
      {"a fill without an outline inks its points too",
       {"\\shadingwithoutoutline\\blacken\\path(0,0)(10,10)(20,0)(0,0)"},
       -m,
       -m,
       20 + m,
       10 + m},
      {"a dotted line its points, not the end that its last dot runs on to",
       {"\\dottedline{75}(0,0)(300,0)"},
       -m,
       -m,
       300 + m,
       m},
      {"a circle of diameter 100", {"\\put(0,0){\\circle{100}}"}, -50 - m, -50 - m, 50 + m, 50 + m},
      {"a path, and a disc that reaches further down",
       {"\\path(0,0)(30,40)", "\\put(15,-5){\\circle*{20}}"},
       -m,
       -5 - 10 - m,
       30 + m,
       40 + m},
      {"a label's box, its depth included",
       {"\\put(100,200){{\\xpt\\rm g}}"},
       100,
       200 - d,
       100 + w,
       200 + h},
      {"a turned label's box, turned a quarter about its point, reading upwards",
       {"\\put(100,200){\\special{rt 0 0 -1.57080}%", "{\\xpt\\rm g}%", "\\special{rt 0 0 0}}"},
       100 - h,
       200,
       100 + d,
       200 + w},
  };
  for (const InkCase& c : cases) {
    RecordingCanvas canvas;
    PictureReader reader(canvas);
    for (const std::string& line : c.lines) reader.line(line);
    reader.finish();
    const InkBox& ink = reader.ink();
    EXPECT_NEAR(ink.x0, c.x0, 1e-2) << c.name;
    EXPECT_NEAR(ink.y0, c.y0, 1e-2) << c.name;
    EXPECT_NEAR(ink.x1, c.x1, 1e-2) << c.name;
    EXPECT_NEAR(ink.y1, c.y1, 1e-2) << c.name;
  }
  RecordingCanvas canvas;
  PictureReader reader(canvas);
  reader.line("\\path(5,5)");
  reader.finish();
  EXPECT_TRUE(reader.ink().empty()) << "a path of one point inks nothing";
}

}  // namespace
}  // namespace vxt::svg
