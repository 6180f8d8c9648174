#include "record/parse_record.h"

#include <cstdint>
#include <optional>

#include "base/failure.h"
#include "base/numeric.h"
#include "record/plain_field.h"

namespace vxt {
namespace {

int16_t field_value(std::string_view field) { return real_to_int16(text_to_number(field)); }

// Position (0-based) of the first "," at or after `from`, or npos.
size_t next_comma(std::string_view line, size_t from) {
  return from >= line.size() ? std::string_view::npos : line.find(',', from);
}

// The count text's value: a plain integer such as "4" directly, anything else by the rules.
int16_t count_value(std::string_view text) {
  std::optional<int16_t> plain = plain_count(text);
  return plain ? *plain : field_value(text);
}

void parse_params(InputRecord& record, std::string_view line, size_t comma) {
  for (int i = 1; i <= record.param_count; ++i) {
    int16_t value;
    size_t next = plain_field(line, comma + 1, value);
    if (next == std::string_view::npos) {
      next = next_comma(line, comma + 1);
      if (next == std::string_view::npos) fail("Illegal function call");
      value = field_value(line.substr(comma + 1, next - comma - 1));
    }
    // Fields past the last entry are still checked; their values are dropped.
    if (i <= kParamEntries) record.params[i] = value;
    comma = next;
  }
}

}  // namespace

void parse_record(InputRecord& record, std::string_view line) {
  record.command_letter.clear();
  if (!line.empty()) record.command_letter.push_back(line[0]);
  // The count is short: a plain loop finds its "," sooner than a library search.
  size_t comma = 2;
  while (comma < line.size() && line[comma] != ',') ++comma;
  if (comma >= line.size()) fail("Illegal function call");
  record.count_text.assign(line.substr(2, comma - 2));
  size_t tail_end = line.size() - 1;
  record.tail_text.assign(comma + 1 < tail_end ? line.substr(comma + 1, tail_end - comma - 1)
                                               : std::string_view());
  record.param_count = count_value(record.count_text);
  parse_params(record, line, comma);
}

}  // namespace vxt
