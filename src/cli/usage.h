#pragma once

#include <string>
#include <vector>

#include "platform/terminal/console.h"

namespace vxt {

/// One run of usage-screen text in one colour (-1: the console's current colour).
struct ScreenPiece {
  int colour;
  std::string text;
};

/// The usage screen; "\n" ends its lines. `input_name` may be empty.
std::vector<ScreenPiece> usage_screen(const std::string& input_name,
                                      const std::string& version_text,
                                      const std::string& version_formula);

/// The usage screen as plain text, for --help.
std::string usage_text(const std::vector<ScreenPiece>& screen);

/// What --help prints: the usage screen as plain text, then the long options and the exit
/// statuses in its layout.
std::string help_text(const std::vector<ScreenPiece>& screen);

/// Writes the usage screen on the console.
void show_usage(Console& console, const std::vector<ScreenPiece>& screen);

}  // namespace vxt
