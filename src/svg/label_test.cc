#include "svg/label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vxt::svg {
namespace {

// The widths, kerns and ligatures are cmr10's (tftopl): A 0.750002, V 0.750002 and the kern
// A V -0.111112; f i turn into the ligature fi of 0.555557; g 0.500002 deep 0.194445; a
// 0.500002, b 0.555557 high 0.694445, a 0.430555 high; the space 0.333334 and after a
// sentence 0.111112 more; the full stop 0.277779.
struct GlyphAt {
  std::string text;
  double x, y;
};

std::vector<GlyphAt> glyphs_of(const Label& label) {
  std::vector<GlyphAt> out;
  for (const Glyph& g : label.glyphs) out.push_back({std::string(g.text), g.x, g.y});
  return out;
}

void expect_glyphs(const std::string& text, const std::vector<GlyphAt>& expected, double width) {
  Label label;
  set_label(text, label);
  std::vector<GlyphAt> got = glyphs_of(label);
  ASSERT_EQ(got.size(), expected.size()) << text;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, expected[i].text) << text << " glyph " << i;
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-3) << text << " glyph " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-3) << text << " glyph " << i;
  }
  EXPECT_NEAR(label.width, width, 1e-3) << text;
}

TEST(Label, SetsEachGlyphWhereTexSetsIt) {
  // A kern between A and V.
  expect_glyphs("\\xpt\\rm AV", {{"A", 0, 0}, {"V", 6.3889, 0}}, 13.88892);
  // f and i make one glyph, the ligature.
  expect_glyphs("\\xpt\\rm fig", {{"\uFB01", 0, 0}, {"g", 5.55557, 0}}, 10.55559);
  // ~ is a space of the font's width, a blank after a full stop a wider one.
  // A blank stands where each space begins, for the text to be searched.
  expect_glyphs("\\xpt\\rm a~b", {{"a", 0, 0}, {" ", 5.00002, 0}, {"b", 8.33336, 0}}, 13.88893);
  expect_glyphs("\\xpt\\rm a. b",
                {{"a", 0, 0}, {".", 5.00002, 0}, {" ", 7.77781, 0}, {"b", 12.22227, 0}}, 17.77784);
  // The text after a command's argument goes on: ^ from cmtt10, 0.525002 wide, then b.
  expect_glyphs("\\xpt\\rm a{\\tt\\symbol{'136}}b",
                {{"a", 0, 0}, {"^", 5.00002, 0}, {"b", 10.25004, 0}}, 15.80561);
  // A phantom keeps the room of its text, cmr10's E 0.680557, with a blank where it starts.
  expect_glyphs("\\xpt\\rm a\\phantom{E}b", {{"a", 0, 0}, {" ", 5.00002, 0}, {"b", 11.80559, 0}},
                17.36116);
  // \_ is OT1's: a kern of 0.06 em, then a rule 0.3 em wide; cmr10's em 10.00003 pt.
  expect_glyphs("\\xpt\\rm a\\_b", {{"a", 0, 0}, {"b", 8.60003, 0}}, 14.1556);
  // A command that ends the text changes nothing that is set.
  expect_glyphs("\\xpt\\rm A\\bf", {{"A", 0, 0}}, 7.50002);
  // A size command selects the font of its design size: cmr10 scaled for 10.95 pt.
  expect_glyphs("\\xipt\\rm AV", {{"A", 0, 0}, {"V", 6.99584, 0}}, 15.20837);
}

TEST(Label, EachFaceAndSizeLoadsTheMetricFileOfLatexsFontDefinitions) {
  struct FontCase {
    const char* text;
    const char* file;
    double points;
  };
  const FontCase cases[] = {
      {"a", "cmr10", 10},  // before any size command, the document's size
      {"\\vipt\\rm a", "cmr6", 6},
      {"\\viiipt\\rm a", "cmr8", 8},
      {"\\ixpt\\rm a", "cmr9", 9},
      {"\\xipt\\rm a", "cmr10", 10.95},
      {"\\xiipt\\rm a", "cmr12", 12},
      {"\\xivpt\\rm a", "cmr12", 14.4},
      {"\\xviipt\\rm a", "cmr17", 17.28},
      {"\\xxvpt\\rm a", "cmr17", 24.88},
      {"\\vipt\\bf a", "cmbx6", 6},
      {"\\viiipt\\bf a", "cmbx8", 8},
      {"\\ixpt\\bf a", "cmbx9", 9},
      {"\\xipt\\bf a", "cmbx10", 10.95},
      {"\\xiipt\\bf a", "cmbx12", 12},
      {"\\vipt\\it a", "cmti7", 6},
      {"\\viiipt\\it a", "cmti8", 8},
      {"\\ixpt\\it a", "cmti9", 9},
      {"\\xipt\\it a", "cmti10", 10.95},
      {"\\xiipt\\it a", "cmti12", 12},
      {"\\vipt\\tt a", "cmtt8", 6},
      {"\\viiipt\\tt a", "cmtt8", 8},
      {"\\ixpt\\tt a", "cmtt9", 9},
      {"\\xipt\\tt a", "cmtt10", 10.95},
      {"\\xiipt\\tt a", "cmtt12", 12},
      {"\\xivpt\\rm \\FontfrtnBI a", "cmbxti10", 14.4},
      {"\\xipt\\rm \\FontelvBI a", "cmbxti10", 10.954451},
      {"\\vipt\\rm $<$", "cmmi6", 6},
      {"\\viiipt\\rm $<$", "cmmi8", 8},
      {"\\ixpt\\rm $<$", "cmmi9", 9},
      {"\\xipt\\rm $<$", "cmmi10", 10.95},
      {"\\xiipt\\rm $<$", "cmmi12", 12},
      {"\\vipt\\rm $-$", "cmsy6", 6},
      {"\\viiipt\\rm $-$", "cmsy8", 8},
      {"\\ixpt\\rm $-$", "cmsy9", 9},
      {"\\xivpt\\rm $-$", "cmsy10", 14.4},
  };
  for (const FontCase& c : cases) {
    Label label;
    set_label(c.text, label);
    ASSERT_EQ(label.glyphs.size(), 1u) << c.text;
    const LabelFont& font = label.glyphs[0].font.latin;
    EXPECT_STREQ(font.metrics->name, c.file) << c.text;
    EXPECT_NEAR(font.points, c.points, 1e-6) << c.text;
  }
}

TEST(Label, ASpaceAfterASentencesEndIsWider) {
  // cmr10: a 0.500002; , ; : ! 0.277779; ? 0.472224; the space 0.333334, 0.111112 more
  // after . ? ! : but not after , or ;.
  const std::pair<const char*, double> cases[] = {
      {"\\xpt\\rm a, b", 5.00002 + 2.77779 + 3.33334},
      {"\\xpt\\rm a; b", 5.00002 + 2.77779 + 3.33334},
      {"\\xpt\\rm a: b", 5.00002 + 2.77779 + 4.44446},
      {"\\xpt\\rm a! b", 5.00002 + 2.77779 + 4.44446},
      {"\\xpt\\rm a? b", 5.00002 + 4.72224 + 4.44446},
      // "~" and "\ " are spaces of the font's width after any character.
      {"\\xpt\\rm a.~b", 5.00002 + 2.77779 + 3.33334},
      {"\\xpt\\rm a.\\ b", 5.00002 + 2.77779 + 3.33334},
  };
  for (const auto& [text, x] : cases) {
    Label label;
    set_label(text, label);
    ASSERT_EQ(label.glyphs.size(), 4u) << text;
    EXPECT_EQ(label.glyphs[3].text, "b") << text;
    EXPECT_NEAR(label.glyphs[3].x, x, 1e-3) << text;
  }
}

TEST(Label, AStackCentresItsRowsTheConvertersSizeApart) {
  // Rows 0.75472 of 10 pt apart, the last on the baseline, each centred on the widest.
  Label label;
  set_label("\\xpt\\rm \\shortstack{a \\\\ b}", label);
  std::vector<GlyphAt> got = glyphs_of(label);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].x, 0.277775, 1e-3);
  EXPECT_NEAR(got[0].y, 7.5472, 1e-3);
  EXPECT_NEAR(got[1].x, 0, 1e-3);
  EXPECT_NEAR(got[1].y, 0, 1e-3);
  EXPECT_NEAR(label.width, 5.55557, 1e-3);
  EXPECT_NEAR(label.height, 7.5472 + 4.30555, 1e-3);
}

TEST(Label, AStackCentresARowOfAnUnderscoreByItsKernAndRule) {
  // The last row, \_, is 0.36 em (3.60001 pt) wide with no space to drop; centred on a
  // (5.00002), its rule begins 0.70001 + 0.6 in, on the baseline.
  Label label;
  set_label("\\xpt\\rm \\shortstack{a \\\\ \\_}", label);
  ASSERT_EQ(label.rules.size(), 1u);
  EXPECT_NEAR(label.rules[0].x, 1.30001, 1e-3);
  EXPECT_NEAR(label.rules[0].y, 0, 1e-3);
  EXPECT_NEAR(label.width, 5.00002, 1e-3);
}

TEST(Label, ABlankRowOfAStackHoldsABlank) {
  // The row of \phantom{t} (cmr10's t 0.388891 wide) centred on b, the widest, and a blank
  // at its start; the space before a row's end is dropped with its blank.
  Label label;
  set_label("\\xpt\\rm \\shortstack{a \\\\ \\phantom{t} \\\\ b}", label);
  std::vector<GlyphAt> got = glyphs_of(label);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].text, " ");
  EXPECT_NEAR(got[1].x, (5.55557 - 3.88891) / 2, 1e-3);
  EXPECT_NEAR(got[1].y, 7.5472, 1e-3);
  EXPECT_NEAR(got[0].y, 2 * 7.5472, 1e-3);
  EXPECT_NEAR(label.width, 5.55557, 1e-3);
}

TEST(Label, ABoxAtTheBottomLeftRaisesTheTextByItsDepth) {
  Label label;
  set_label("\\xpt\\rm \\makebox(0,0)[bl]{g}", label);
  ASSERT_EQ(label.glyphs.size(), 1u);
  EXPECT_NEAR(label.glyphs[0].y, 1.94445, 1e-3);
  EXPECT_NEAR(label.depth, 0, 1e-9);
  EXPECT_NEAR(label.height, 4.30555 + 1.94445, 1e-3);
}

TEST(Label, EachJapaneseFontCommandSetsAtThePackagesScale) {
  // The package's table: at each scale the default mincho and gothic commands, then the
  // -ASCII ones; a full-width character is 9.62216 pt at the scale 1000.
  struct Sizes {
    int scale;
    const char* names[4];
  };
  const Sizes sizes[] = {
      {800, {"eightdm", "eightdg", "egtmin", nullptr}},
      {900, {"ninedm", "ninedg", "ninmin", "ningt"}},
      {1000, {"tendm", "tendg", "tenmin", "tengt"}},
      {1095, {"elevendm", "elevendg", "elvmin", "elvgt"}},
      {1200, {"twelvedm", "twelvedg", "twlmin", "twlgt"}},
      {1440, {"fourteendm", "fourteendg", "frtnmin", "frtngt"}},
      {1728, {"seventeendm", "seventeendg", "svtnmin", "svtngt"}},
      {2074, {"twentydm", "twentydg", "twtymin", "twtygt"}},
      {2488, {"twentyfivedm", "twentyfivedg", "twfvmin", "twfvgt"}},
  };
  for (const Sizes& size : sizes) {
    for (int k = 0; k < 4; ++k) {
      if (size.names[k] == nullptr) continue;
      std::string text = std::string("\\xpt\\rm\\") + size.names[k] + " \xE3\x81\x82";
      Label label;
      set_label(text, label);
      ASSERT_EQ(label.glyphs.size(), 1u) << text;
      EXPECT_EQ(label.glyphs[0].font.kanji_family, k % 2 == 0 ? 'm' : 'g') << text;
      EXPECT_NEAR(label.width, 9.62216 * size.scale / 1000, 1e-4) << text;
    }
  }
}

TEST(Label, JapaneseTextIsFullWidthAQuarterApartFromLatin) {
  // \twelvedm: 9.62216 pt at the scale 1.2 a character; between it and Latin text a quarter
  // of the document's full width, 2.40554 pt, at any size.
  Label label;
  set_label("\\xiipt\\rm\\twelvedm \xE3\x81\x82\xE3\x81\x84", label);
  ASSERT_EQ(label.glyphs.size(), 2u);
  EXPECT_EQ(label.glyphs[0].font.kanji_family, 'm');
  EXPECT_NEAR(label.glyphs[1].x, 11.546592, 1e-3);
  EXPECT_NEAR(label.width, 2 * 11.546592, 1e-3);
  // The box of a full-width character: 0.88 of its width high, 0.12 deep.
  EXPECT_NEAR(label.height, 0.88 * 11.546592, 1e-3);
  EXPECT_NEAR(label.depth, 0.12 * 11.546592, 1e-3);
  set_label(
      "\\xpt\\rm\\tendg \xE3\x81\x82"
      "a",
      label);
  ASSERT_EQ(label.glyphs.size(), 2u);
  EXPECT_EQ(label.glyphs[0].font.kanji_family, 'g');
  EXPECT_NEAR(label.glyphs[1].x, 9.62216 + 2.40554, 1e-3);
  set_label("\\xxvpt\\rm\\twentyfivedm a\xE3\x81\x82", label);
  ASSERT_EQ(label.glyphs.size(), 2u);
  // cmr17's a, 0.458618 of 24.88 pt, then the same space.
  EXPECT_NEAR(label.glyphs[1].x, 0.458618 * 24.88 + 2.40554, 1e-3);
}

}  // namespace
}  // namespace vxt::svg
