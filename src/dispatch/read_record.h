#pragma once

#include <cstddef>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line and hands it to the handler of its letter; `slack` bytes after the
/// line may be read (parse_record).
void read_record(ConverterState& state, std::string_view line, size_t slack = 0);

/// Whether a record of this letter (empty for an empty line) is copied as a comment: every
/// letter that no handler takes.
bool is_comment_letter(std::string_view letter);

/// Whether a record of this letter is an S or K string, whose tail text --kanji decodes.
bool is_string_letter(std::string_view letter);

}  // namespace vxt
