/*
 * Builds the usage screen as a list of coloured text pieces and renders it either as one plain
 * string or piece by piece on a console. usage_screen is the source of the content for both;
 * help_text takes the joined string and appends the long options and exit statuses. The option
 * lines come from the shared option tables, so a new table entry appears here without a change.
 */
#include "cli/usage.h"

#include "cli/long_options.h"
#include "cli/option_words.h"

namespace vxt {
namespace {

constexpr int kCyan = 3;
constexpr int kNormal = 7;

// Columns count from 1: indent(12) gives 11 spaces, and the next character stands in column 12.
// `column` must be at least 1, as 0 would convert -1 to a huge size.
std::string indent(int column) { return std::string(static_cast<size_t>(column - 1), ' '); }

}  // namespace

std::vector<ScreenPiece> usage_screen(const std::string& input_name,
                                      const std::string& version_text,
                                      const std::string& version_formula) {
  std::string head = "This is vxtcon(v), Version 0.0 plus 0.5 minus 1 (no format preloaded)\n";
  head += "**&lcomplicated " + input_name + "\n";
  head += "LaComPliCaTeD  " + version_text + "\n";
  head += indent(18) + version_formula + "\n";
  if (input_name.empty()) {
    head += "! I can't find a `good friend'.\n";
    head += "<*> &lcomplicated human life!\n";
  } else {
    head += "! I can't find the file `" + input_name + "'.\n";
    head += "<*> &lcomplicated " + input_name + "\n";
  }
  head += "\nPlease type another input file name:\a\n\n";

  std::string options = "vxtconv vxtfile [LaTeXfile] [-OPTION(S)]\n\n" + indent(12) + "OPTIONS\n";
  auto option_line = [&](std::string_view line) {
    options += indent(15);
    options += line;
    options += "\n";
  };
  option_line(kScaleUsageLine);
  // The table is walked twice: first the options that have a question, then those without, each
  // group in table order.
  for (const OptionWord& option : kOptionWords)
    if (!option.question.empty()) option_line(option.usage_line);
  for (const OptionWord& option : kOptionWords)
    if (option.question.empty()) option_line(option.usage_line);
  options += "\n";

  // The cyan pieces hold no "\n", so the piece after each goes on in the same line.
  return {{-1, head},
          {kCyan, indent(3) + "Usage: "},
          {kNormal, options},
          {kCyan, indent(3) + "Example: "},
          {kNormal, "vxtconv demo3 demo3 -50 -wide\n"}};
}

std::string help_text(const std::vector<ScreenPiece>& screen) {
  std::string text = usage_text(screen);
  text += "\n" + indent(12) + "LONG OPTIONS\n";
  constexpr size_t kNameWidth = 14;
  for (const LongOption& option : kLongOptions) {
    std::string name(option.name);
    if (!option.value.empty()) name += "=" + std::string(option.value);
    // Pads the name to 14 characters so that the colons line up; a longer name is cut to 14.
    name.resize(kNameWidth, ' ');
    std::string_view help = option.help;
    // Takes one line of the help text per turn, so the text must end in "\n" for its last line to
    // appear. Lines after the first get 14 + 3 = 17 spaces, the width of the name and " : ".
    for (size_t start = 0, end; (end = help.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
      text += indent(15) + (start == 0 ? name + " : " : std::string(kNameWidth + 3, ' '));
      text += help.substr(start, end - start + 1);
    }
  }
  text += "\n" + indent(12) + "EXIT STATUS\n";
  for (const char* line :
       {"0 converted", "1 not a VXT file, a failure, or a warning with --strict",
        "2 usage screen, usage error, or --kanji=auto that cannot tell", "128+N ended by signal N"})
    text += indent(15) + line + "\n";
  return text;
}

std::string usage_text(const std::vector<ScreenPiece>& screen) {
  std::string text;
  for (const ScreenPiece& piece : screen) text += piece.text;
  return text;
}

void show_usage(Console& console, const std::vector<ScreenPiece>& screen) {
  for (const ScreenPiece& piece : screen) {
    if (piece.colour >= 0) console.set_colour(piece.colour);
    size_t start = 0;
    for (size_t end; (end = piece.text.find('\n', start)) != std::string::npos; start = end + 1) {
      console.write(std::string_view(piece.text).substr(start, end - start));
      console.line_end();
    }
    // Writes what follows the last "\n" without ending the line, which keeps "Usage: " and the
    // text after it together. For a piece ending in "\n" this is an empty string.
    console.write(std::string_view(piece.text).substr(start));
  }
}

}  // namespace vxt
