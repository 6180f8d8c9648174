#pragma once

#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line and hands it to the handler of its letter.
void read_record(ConverterState& state, std::string_view line);

/// Whether a record of this letter (empty for an empty line) is copied as a comment: every
/// letter that no handler takes.
bool is_comment_letter(std::string_view letter);

}  // namespace vxt
