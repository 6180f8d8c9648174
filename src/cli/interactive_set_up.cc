/*
 * Runs the dialogue in which the user edits the output name and the scale, then answers a
 * yes-or-no question for each option that has one. Each answer goes into the state at once, so a
 * failure at the scale leaves the new name in place and the options unasked.
 */
#include "cli/interactive_set_up.h"

#include "base/failure.h"
#include "base/numeric.h"
#include "base/quoted_text.h"
#include "base/text_rules.h"
#include "cli/line_editor.h"
#include "cli/option_words.h"

namespace vxt {
namespace {

// Ends the dialogue on every way out of it, a failure included, so that the terminal gets its
// keyboard and cursor back.
class DialogueScope {
 public:
  explicit DialogueScope(Terminal& terminal) : terminal_(terminal) { terminal_.begin_dialogue(); }
  ~DialogueScope() { terminal_.end_dialogue(); }
  // A copy would end the same dialogue a second time.
  DialogueScope(const DialogueScope&) = delete;
  DialogueScope& operator=(const DialogueScope&) = delete;

 private:
  Terminal& terminal_;
};

void ask_output_name(std::string& output_name, Console& console, Terminal& terminal) {
  if (is_printer_name(output_name)) output_name.clear();
  console.write("Enter output file name [.tex] => ");
  edit_line(output_name, console, terminal);
  console.line_end();
}

void ask_scale(float& scale, Console& console, Terminal& terminal) {
  console.write("Enter scale factor in % = > ");
  // The field opens with the current scale as a percentage, 12.5 for 0.125, and edit_line changes
  // this text in place.
  std::string percentage = scale_percentage_text(scale);
  edit_line(percentage, console, terminal);
  console.line_end();
  try {
    // The scale is assigned only when the conversion succeeds; on a failure it keeps its old
    // value, and the exception goes on with the typed text in its cause.
    scale = scale_from_percentage(percentage);
  } catch (Failure& failure) {
    failure.because("the scale " + quoted(percentage) +
                    " % typed in the dialogue lies beyond the range of 32-bit reals");
    throw;
  }
}

}  // namespace

void interactive_set_up(ConverterState& state, Console& console, Terminal& terminal) {
  DialogueScope dialogue(terminal);
  ask_output_name(state.output_name, console, terminal);
  ask_scale(state.options.scale, console, terminal);
  for (const OptionWord& option : kOptionWords) {
    // An option with an empty question is passed over and keeps its value.
    if (option.question.empty()) continue;
    int16_t& value = state.options.*option.field;
    console.write(option_state_text(option.question, value));
    value = ask_toggle(value, console, terminal);
  }
}

int16_t ask_toggle(int16_t flag, Console& console, Terminal& terminal) {
  std::string answer;
  do {
    console.write("Need change (Y/[N]) ? ");
    // Blanks around the answer and its case do not matter, so " y " is a Y. "yes" is refused, and
    // the question then follows on the same row, because the line ends only after the loop.
    answer = upper_case(trim_blanks(read_line_with_echo(console, terminal)));
  } while (!answer.empty() && answer != "Y" && answer != "N");
  if (answer == "Y") {
    // The flip needs a flag of 0 or 1; a 2 would become -1.
    flag = static_cast<int16_t>(1 - flag);
    console.write(" Changed !!!");
  }
  console.line_end();
  return flag;
}

bool is_printer_name(std::string_view name) { return upper_case(name) == "PRN"; }

std::string option_state_text(std::string_view introducing_text, int16_t value) {
  std::string text(introducing_text);
  text += value == 0 ? "OFF" : "ON";
  text += ". ";
  return text;
}

}  // namespace vxt
