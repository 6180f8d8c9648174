#include "record/parse_record.h"

#include <cstdint>
#include <optional>
#include <string>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/quoted_text.h"
#include "record/plain_field.h"

namespace vxt {
namespace {

int16_t field_value(std::string_view field) { return real_to_int16(text_to_number(field)); }

// Position (0-based) of the first "," at or after `from`, or npos.
size_t next_comma(std::string_view line, size_t from) {
  return from >= line.size() ? std::string_view::npos : line.find(',', from);
}

// The count text's value: a plain integer such as "4" directly, anything else by text_to_number.
int16_t count_value(std::string_view text) {
  std::optional<int16_t> plain = plain_count(text);
  return plain ? *plain : field_value(text);
}

// The start of the record, as our lines about it show it.
std::string record_start(std::string_view line) { return "record " + quoted(line); }

std::string out_of_range(std::string_view what, std::string_view number) {
  return std::string(what) + " " + quoted(number, 16) + " lies outside -32768 to 32767";
}

std::string fields_ended(int n) {
  if (n == 0) return "no field ends in \",\"";
  return "only " + std::to_string(n) + (n == 1 ? " field ends" : " fields end") + " in \",\"";
}

[[noreturn]] void malformed(std::string cause) {
  throw Failure("Illegal function call").because(std::move(cause));
}

// Reads the field after the "," at `comma` by the number rules into `value` and returns the
// position of the "," that ends it; npos when no "," follows.
size_t field_by_rules(std::string_view line, size_t comma, int i, int16_t& value) {
  size_t next = next_comma(line, comma + 1);
  if (next == std::string_view::npos) return next;
  std::string_view field = line.substr(comma + 1, next - comma - 1);
  try {
    value = field_value(field);
  } catch (Failure& failure) {
    failure.because(record_start(line) + ": " +
                    out_of_range("parameter " + std::to_string(i), field));
    throw;
  }
  return next;
}

void parse_params(InputRecord& record, std::string_view line, size_t comma) {
  for (int i = 1; i <= record.param_count; ++i) {
    int16_t value;
    size_t next = plain_field(line, comma + 1, value);
    if (next == std::string_view::npos) next = field_by_rules(line, comma, i, value);
    if (next == std::string_view::npos) {
      malformed(record_start(line) + ": count " + std::to_string(record.param_count) + ", but " +
                fields_ended(i - 1));
    }
    // Fields past the last entry are still checked; their values are dropped.
    if (i <= kParamEntries) record.params[i] = value;
    comma = next;
  }
}

int16_t parse_count(std::string_view line, std::string_view count_text) {
  try {
    return count_value(count_text);
  } catch (Failure& failure) {
    failure.because(record_start(line) + ": " + out_of_range("the count", count_text));
    throw;
  }
}

// Letter, count and parameters; returns the position of the "," that ends the count.
size_t parse_head(InputRecord& record, std::string_view line) {
  if (line.empty()) malformed("an empty line is not a record");
  record.command_letter = line.substr(0, 1);
  // The count is short: a plain loop finds its "," sooner than a library search.
  size_t comma = 2;
  while (comma < line.size() && line[comma] != ',') ++comma;
  if (comma >= line.size()) {
    bool has_comma = line.find(',') != std::string_view::npos;
    malformed(record_start(line) + " has no \",\" after its " + (has_comma ? "count" : "letter"));
  }
  record.count_text = line.substr(2, comma - 2);
  record.param_count = parse_count(line, record.count_text);
  parse_params(record, line, comma);
  return comma;
}

// The tail text lies between the "," after the count (at `comma`) and the line's last
// character; its length.
size_t tail_size(std::string_view line, size_t comma) {
  size_t tail_end = line.size() - 1;
  return comma + 1 < tail_end ? tail_end - comma - 1 : 0;
}

}  // namespace

void parse_record(InputRecord& record, std::string_view line) {
  size_t comma = parse_head(record, line);
  record.tail_text = line.substr(comma + 1, tail_size(line, comma));
}

}  // namespace vxt
