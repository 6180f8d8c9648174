#include "svg/label.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace vxt::svg {
namespace {

// The rows of a stack stand this share of the converter's size apart: 1.1 times its text
// height (bold's, the larger) for Latin text, and 1.1 times its Japanese text height.
constexpr double kStackFactor = 0.75472;
constexpr double kKanjiStackFactor = 0.84797;
// A Japanese font of scale 1000 sets its full-width characters 9.62216 pt wide.
constexpr double kKanjiPointsPerScale = 9.62216 / 1000;
// The box of a full-width character, as a share of its width.
constexpr double kKanjiHeight = 0.88;
constexpr double kKanjiDepth = 0.12;
// Between Latin and Japanese text: a quarter of a full-width character of the document's
// size (10 pt), whatever the size of the label, as pLaTeX sets it once for the document.
constexpr double kXKanjiSkip = 0.25 * 9.62216;

struct FontState {
  const LatexSize* size = nullptr;
  Face face = Face::roman;
  double bold_italic_points = 0;
  KanjiFont kanji;
  double stack_factor = kStackFactor;
  bool invisible = false;
};

double text_points(const FontState& state) {
  if (state.face == Face::bold_italic && state.bold_italic_points > 0)
    return state.bold_italic_points;
  // Before any size command: the document's size, taken as 10 pt.
  return state.size ? state.size->points : 10;
}

// What the set-up of one row has seen last, for the spaces and kerns that follow.
enum class Last { nothing, latin, kanji, glue };

class Setter {
 public:
  explicit Setter(Label& label) : label_(label) {}

  void run(std::string_view text) {
    text_ = text;
    pos_ = 0;
    group();
    if (!stack_) end_row();
    finish();
  }

 private:
  struct Row {
    size_t first_glyph = 0, first_rule = 0;
    double width = 0, height = 0, depth = 0;
  };

  // Reads tokens up to an unmatched "}" or the end, in a group of its own.
  void group() {
    FontState saved = state_;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '}') {
        ++pos_;
        break;
      }
      token();
    }
    flush_word();
    state_ = saved;
  }

  void token() {
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '\\') return command();
    ++pos_;
    if (c == '{') return group();
    if (c == '$') {
      flush_word();
      math_ = !math_;
      return;
    }
    if (c == '~') return space(false);
    if (c == ' ' || c == '\t') {
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
      return space(true);
    }
    if (c >= 0x80) return kanji_char(c);
    character(c);
  }

  std::string_view control_word() {
    size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::string_view name = text_.substr(start, pos_ - start);
    if (name.empty() && pos_ < text_.size()) return text_.substr(pos_++, 1);
    // A blank after a control word is not a space.
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return name;
  }

  // "{...}" after a command: its text, the braces passed over.
  std::string_view argument() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size() || text_[pos_] != '{') return {};
    size_t start = ++pos_;
    int depth = 1;
    while (pos_ < text_.size() && depth > 0) {
      if (text_[pos_] == '{') ++depth;
      if (text_[pos_] == '}') --depth;
      ++pos_;
    }
    return text_.substr(start, pos_ - start - (depth == 0 ? 1 : 0));
  }

  void command() {
    ++pos_;
    std::string_view name = control_word();
    if (name.size() == 1 && !std::isalpha(static_cast<unsigned char>(name[0])))
      return escaped(name[0]);
    if (name == "rm") return set_face(Face::roman, 0);
    if (name == "bf") return set_face(Face::bold, 0);
    if (name == "it") return set_face(Face::italic, 0);
    if (name == "tt") return set_face(Face::typewriter, 0);
    if (const LatexSize* size = find_size(name)) {
      flush_word();
      state_.size = size;
      if (state_.face == Face::bold_italic) state_.face = Face::roman;
      return;
    }
    if (double points = bold_italic_size(name); points > 0)
      return set_face(Face::bold_italic, points);
    if (KanjiFont kanji = find_kanji_font(name); kanji.family) {
      flush_word();
      state_.kanji = kanji;
      state_.stack_factor = kKanjiStackFactor;
      return;
    }
    if (name == "shortstack") return shortstack();
    if (name == "makebox") return makebox();
    if (name == "phantom") return phantom();
    if (name == "symbol") return symbol();
    if (name == "frown") return math_char(Face::math_italic, 0x5F);
    if (name == "smile") return math_char(Face::math_italic, 0x5E);
  }

  // The font of the current face and size, picked again only when they change: picking
  // compares the names of the metric files.
  const LabelFont& current_font() {
    double points = text_points(state_);
    if (!cached_ || cached_face_ != state_.face || cached_points_ != points) {
      cached_font_ = pick_font(state_.face, points);
      cached_face_ = state_.face;
      cached_points_ = points;
      cached_ = true;
    }
    return cached_font_;
  }

  void set_face(Face face, double points) {
    flush_word();
    state_.face = face;
    state_.bold_italic_points = points;
  }

  void escaped(char c) {
    switch (c) {
      case '\\':
        if (in_stack_) return row_break();
        return;
      case ' ': return space(false);
      case '_': return underscore();
      case '{': return math_char(Face::symbols, 0x66);
      case '}': return math_char(Face::symbols, 0x67);
      default: character(static_cast<unsigned char>(c));
    }
  }

  // \shortstack{rows}: the rows centred on the widest, \\ between them.
  void shortstack() {
    flush_word();
    std::string_view rows = argument();
    std::string_view saved_text = text_;
    size_t saved_pos = pos_;
    stack_ = true;
    in_stack_ = true;
    baselineskip_ = state_.size ? state_.stack_factor * state_.size->nominal : 0;
    end_row();
    text_ = rows;
    pos_ = 0;
    group();
    end_row();
    in_stack_ = false;
    text_ = saved_text;
    pos_ = saved_pos;
  }

  // \makebox(0,0)[bl]{text}: the text's box with its bottom, depth and all, on the point.
  void makebox() {
    while (pos_ < text_.size() && text_[pos_] != '{') ++pos_;
    raised_ = true;
    std::string_view inner = argument();
    std::string_view saved_text = text_;
    size_t saved_pos = pos_;
    text_ = inner;
    pos_ = 0;
    group();
    text_ = saved_text;
    pos_ = saved_pos;
  }

  // \phantom{...}: the room of its text, with a blank where it starts, so that the words
  // around it read apart when the text is searched or copied (-WIDE's spaces, the blank rows
  // of a vertical string).
  void phantom() {
    flush_word();
    if (!state_.invisible) {
      GlyphFont blank;
      blank.latin = current_font();
      label_.glyphs.push_back({blank, " ", x_, y_});
    }
    std::string_view inner = argument();
    std::string_view saved_text = text_;
    size_t saved_pos = pos_;
    bool saved = state_.invisible;
    state_.invisible = true;
    text_ = inner;
    pos_ = 0;
    group();
    state_.invisible = saved;
    text_ = saved_text;
    pos_ = saved_pos;
  }

  // \symbol{'136}: the character of that octal code.
  void symbol() {
    std::string_view number = argument();
    int code = 0;
    bool octal = !number.empty() && number[0] == '\'';
    for (char c : number.substr(octal ? 1 : 0))
      if (c >= '0' && c <= '9') code = code * (octal ? 8 : 10) + (c - '0');
    flush_word();
    put_glyph(current_font(), static_cast<uint8_t>(code & 0x7F));
  }

  void character(unsigned char c) {
    if (math_) {
      switch (c) {
        case '<':
        case '>': return math_char(Face::math_italic, c);
        case '-': return math_char(Face::symbols, 0x00);
        case '|': return math_char(Face::symbols, 0x6A);
        default: break;
      }
    }
    LabelFont font = current_font();
    if (!word_.empty() && word_font_.metrics != font.metrics) flush_word();
    if (last_ == Last::kanji) glue(kXKanjiSkip);
    word_font_ = font;
    word_.push_back(c);
    space_factor_ = space_factor(c);
    last_ = Last::latin;
  }

  void math_char(Face face, uint8_t code) {
    flush_word();
    put_glyph(pick_font(face, text_points(state_)), code);
    last_ = Last::latin;
  }

  // The interword space of the text font; after a sentence (a literal blank only, not "~" or
  // "\ ") with its extra space.
  void space(bool by_factor) {
    if (in_stack_ && row_empty()) return;
    flush_word();
    LabelFont font = current_font();
    double width = font.metrics->space;
    if (by_factor && space_factor_ >= 2000) width += font.metrics->extra_space;
    // A blank where the space starts, so that the words of the text read apart when it is
    // searched or copied; it draws nothing, and every glyph has a place of its own.
    if (!state_.invisible) {
      GlyphFont blank;
      blank.latin = font;
      label_.glyphs.push_back({blank, " ", x_, y_});
    }
    glue(width * font.points);
    space_factor_ = 1000;
  }

  static int space_factor(unsigned char c) {
    switch (c) {
      case '.':
      case '?':
      case '!': return 3000;
      case ':': return 2000;
      case ';': return 1500;
      case ',': return 1250;
      default: return c >= 'A' && c <= 'Z' ? 999 : 1000;
    }
  }

  double kanji_points() const {
    int scale = state_.kanji.family ? state_.kanji.scale : 1000;
    return kKanjiPointsPerScale * scale;
  }

  // A character of Japanese text (a UTF-8 sequence), full width.
  void kanji_char(unsigned char lead) {
    size_t start = pos_ - 1;
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    pos_ = std::min(text_.size(), start + length);
    flush_word();
    double size = kanji_points();
    if (last_ == Last::latin) glue(kXKanjiSkip);
    GlyphFont font;
    font.latin = current_font();
    font.kanji_family = state_.kanji.family ? state_.kanji.family : 'm';
    font.kanji_points = size;
    add_glyph(font, text_.substr(start, pos_ - start), size, kKanjiHeight * size,
              kKanjiDepth * size);
    last_ = Last::kanji;
  }

  void underscore() {
    flush_word();
    LabelFont font = current_font();
    double em = font.metrics->quad * font.points;
    x_ += 0.06 * em;
    if (!state_.invisible) label_.rules.push_back({x_, y_, 0.3 * em, 0.4});
    x_ += 0.3 * em;
    row_.height = std::max(row_.height, 0.4);
    last_ = Last::latin;
  }

  void glue(double width) {
    x_ += width;
    last_glue_ = width;
    last_ = Last::glue;
  }

  void put_glyph(const LabelFont& font, uint8_t code) {
    const svg_fonts::CharMetrics& metrics = font.metrics->chars[code];
    GlyphFont glyph_font;
    glyph_font.latin = font;
    add_glyph(glyph_font, glyph_text(font, code), metrics.width * font.points,
              metrics.height * font.points, metrics.depth * font.points);
  }

  void add_glyph(const GlyphFont& font, std::string_view text, double width, double height,
                 double depth) {
    if (!state_.invisible && !text.empty()) label_.glyphs.push_back({font, text, x_, y_});
    x_ += width;
    row_.height = std::max(row_.height, height);
    row_.depth = std::max(row_.depth, depth);
    row_glyphs_ = true;
    last_glue_ = 0;
  }

  // The characters of one font in a row, with the ligatures and kerns of its metric file.
  void flush_word() {
    if (word_.empty()) return;
    const svg_fonts::FontMetrics& metrics = *word_font_.metrics;
    size_t i = 0;
    while (i < word_.size()) {
      uint8_t c = word_[i];
      double kern = 0;
      if (i + 1 < word_.size()) {
        const svg_fonts::CharMetrics& cm = metrics.chars[c];
        bool ligature = false;
        for (uint16_t s = cm.first; s < cm.first + cm.count; ++s) {
          const svg_fonts::LigKern& step = metrics.steps[s];
          if (step.next != word_[i + 1]) continue;
          if (step.ligature) {
            word_[i] = static_cast<char>(step.result);
            word_.erase(i + 1, 1);
            ligature = true;
          } else {
            kern = step.kern * word_font_.points;
          }
          break;
        }
        if (ligature) continue;
      }
      put_glyph(word_font_, c);
      x_ += kern;
      ++i;
    }
    word_.clear();
  }

  bool row_empty() const { return !row_glyphs_ && x_ == 0; }

  void row_break() {
    flush_word();
    end_row();
  }

  // Ends a row: a stack drops the space at its end (\unskip) and keeps its measures.
  void end_row() {
    flush_word();
    if (in_stack_ && last_glue_ > 0) {
      x_ -= last_glue_;
      if (label_.glyphs.size() > row_.first_glyph && label_.glyphs.back().text == " ")
        label_.glyphs.pop_back();
    }
    row_.width = x_;
    rows_.push_back(row_);
    row_ = Row{label_.glyphs.size(), label_.rules.size()};
    x_ = 0;
    last_glue_ = 0;
    row_glyphs_ = false;
    last_ = Last::nothing;
  }

  // Places the rows: a stack's rows centred and spaced by its baselineskip (its last row on
  // the baseline), a plain label's one row as it stands.
  void finish() {
    if (!stack_) {
      Row whole;
      for (const Row& row : rows_) {
        whole.width = std::max(whole.width, row.width);
        whole.height = std::max(whole.height, row.height);
        whole.depth = std::max(whole.depth, row.depth);
      }
      label_.width = whole.width;
      label_.height = whole.height;
      label_.depth = whole.depth;
    } else {
      place_stack();
    }
    if (raised_) {
      for (Glyph& glyph : label_.glyphs) glyph.y += label_.depth;
      for (Rule& rule : label_.rules) rule.y += label_.depth;
      label_.height += label_.depth;
      label_.depth = 0;
    }
  }

  void place_stack() {
    // The rows of the stack are those after the text before \shortstack (a font command).
    std::vector<Row> rows(rows_.begin() + 1, rows_.end());
    if (rows.empty()) return;
    double column = 0;
    for (const Row& row : rows) column = std::max(column, row.width);
    double y = 0;
    std::vector<double> baselines(rows.size());
    for (size_t i = rows.size(); i-- > 0;) {
      baselines[i] = y;
      if (i == 0) break;
      // LaTeX's own stack without a size command: 3 pt between the rows' boxes.
      y += baselineskip_ > 0 ? baselineskip_ : rows[i].height + 3 + rows[i - 1].depth;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      size_t glyph_end = i + 1 < rows.size() ? rows[i + 1].first_glyph : label_.glyphs.size();
      size_t rule_end = i + 1 < rows.size() ? rows[i + 1].first_rule : label_.rules.size();
      double shift = (column - rows[i].width) / 2;
      for (size_t g = rows[i].first_glyph; g < glyph_end; ++g) {
        label_.glyphs[g].x += shift;
        label_.glyphs[g].y += baselines[i];
      }
      for (size_t r = rows[i].first_rule; r < rule_end; ++r) {
        label_.rules[r].x += shift;
        label_.rules[r].y += baselines[i];
      }
    }
    label_.width = column;
    label_.height = baselines[0] + rows[0].height;
    label_.depth = rows.back().depth;
  }

  Label& label_;
  std::string_view text_;
  size_t pos_ = 0;
  FontState state_;
  bool math_ = false;
  std::string word_;
  LabelFont word_font_{};
  int space_factor_ = 1000;
  Last last_ = Last::nothing;
  double x_ = 0;
  double y_ = 0;
  double last_glue_ = 0;
  bool row_glyphs_ = false;
  Row row_;
  std::vector<Row> rows_;
  bool stack_ = false;
  bool in_stack_ = false;
  bool raised_ = false;
  double baselineskip_ = 0;
  bool cached_ = false;
  Face cached_face_ = Face::roman;
  double cached_points_ = 0;
  LabelFont cached_font_{};
};

}  // namespace

void set_label(std::string_view text, Label& label) {
  label.glyphs.clear();
  label.rules.clear();
  label.width = label.height = label.depth = 0;
  Setter(label).run(text);
}

}  // namespace vxt::svg
