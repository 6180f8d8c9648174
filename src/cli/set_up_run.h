#pragma once

#include <string>
#include <vector>

#include "base/converter_state.h"
#include "platform/placement/file_system.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// Texts that only the usage screen shows.
struct VersionTexts {
  std::string version_text;
  std::string version_formula;
};

/// Reads the command line into the options and the two names, probes the input (the usage
/// screen ends the run when it is missing) and runs the dialogue; the plan of the output
/// file, none for the console.
std::unique_ptr<OutputPlan> set_up_run(ConverterState& state, const std::vector<std::string>& args,
                                       const VersionTexts& versions, Console& console,
                                       Terminal& terminal, FileSystem& fs);

}  // namespace vxt
