#include "draw/drawing_tables.h"

namespace vxt {

// The tables are constants; nothing is filled at start-up. These checks pin the texts that
// the handlers write.
static_assert(line_style_command(0) == "\\path");
static_assert(line_style_command(3) == "\\dashline[50]{250}[50]");
static_assert(line_style_command(4) == "\\path" && line_style_command(-1) == "\\path");
static_assert(fill_name(1).substr(0, 5) == "black" && fill_name(2).substr(0, 5) == "white" &&
              fill_name(3).substr(0, 5) == "shade");
static_assert(shade_level_text(0) == "[0.1]" && shade_level_text(2) == "[0.4]" &&
              shade_level_text(4) == "[0.7]" && shade_level_text(-32768) == "[0.1]");

}  // namespace vxt
