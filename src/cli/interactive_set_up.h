#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/converter_state.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// The -INTERACTIVE dialogue: edits the output name and the scale, then asks the five options.
void interactive_set_up(ConverterState& state, Console& console, Terminal& terminal);

/// Asks "Need change (Y/[N]) ? " until the answer is Y, N or empty; returns the flag, flipped
/// on Y.
int16_t ask_toggle(int16_t flag, Console& console, Terminal& terminal);

/// True for the printer's name "PRN", in any case; the dialogue does not offer it.
bool is_printer_name(std::string_view name);

/// The question's lead-in for one option: its introducing text, "OFF" or "ON", and ". ".
std::string option_state_text(std::string_view introducing_text, int16_t value);

}  // namespace vxt
