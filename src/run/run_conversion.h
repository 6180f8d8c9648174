#pragma once

#include <string>
#include <vector>

#include "platform/placement/file_system.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// The console banner: the converter's name and version.
std::string banner_line();

/// The whole program: set-up, header check, pass 1, pass 2. Returns the exit status.
int run_conversion(const std::vector<std::string>& args, Console& console, Terminal& terminal,
                   FileSystem& fs);

}  // namespace vxt
