#pragma once

#include <cstddef>
#include <string_view>

#include "base/converter_state.h"

namespace vxt {

/// Parses one record line into `record` (letter, count, parameters, tail text); a malformed
/// line ends the run with "Illegal function call". The record's texts are views of `line`.
/// `slack` bytes after the line may be read (LineReader::kLineSlack for its lines); what they
/// hold makes no difference.
void parse_record(InputRecord& record, std::string_view line, size_t slack = 0);

/// The texts of a record line as parse_record takes them, its numbers left unread.
struct RecordTexts {
  std::string_view letter;
  std::string_view count_text;
  std::string_view tail_text;
};

/// The texts of `line` into `texts`; false, leaving it as it was, when the line has no ","
/// after its count (parse_record fails on it).
bool split_record_texts(std::string_view line, RecordTexts& texts);

}  // namespace vxt
