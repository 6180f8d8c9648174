#pragma once

#include <string>
#include <vector>

#include "base/converter_state.h"

namespace vxt {

/// Takes every --kanji=ENC and --kanji ENC out of the arguments into the options; --help and
/// --version stay for the caller. Any other argument that begins with "--" is a usage failure.
void take_long_options(std::vector<std::string>& args, Options& options);

}  // namespace vxt
