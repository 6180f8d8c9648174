#pragma once

#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line and hands it to the handler of its letter.
void read_record(ConverterState& state, std::string_view line);

}  // namespace vxt
