#include "record/parse_record.h"

#include <cstdint>
#include <string>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/quoted_text.h"
#include "record/plain_field.h"

namespace vxt {
namespace {

int16_t field_value(std::string_view field) { return real_to_int16(text_to_number(field)); }

// The "," that ends the count: the first from the line's third byte on; npos where there is
// none. The count is short: a plain loop finds it sooner than a library search.
size_t count_comma(std::string_view line) {
  size_t comma = 2;
  while (comma < line.size() && line[comma] != ',') ++comma;
  return comma < line.size() ? comma : std::string_view::npos;
}

// The tail text lies between the "," after the count (at `comma`) and the line's last
// character.
std::string_view tail_of(std::string_view line, size_t comma) {
  size_t tail_end = line.size() - 1;
  return line.substr(comma + 1, comma + 1 < tail_end ? tail_end - comma - 1 : 0);
}

// Position (0-based) of the first "," at or after `from`, or npos.
size_t next_comma(std::string_view line, size_t from) {
  return from >= line.size() ? std::string_view::npos : line.find(',', from);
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

[[noreturn, gnu::noinline]] void fail_empty_line() { malformed("an empty line is not a record"); }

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

// Parameter i, the field after the "," at `comma`, when it is not a plain one: its value by
// the number rules and the position of the "," that ends it. Out of line, as the loop over
// the fields rarely comes here.
[[gnu::noinline]] PlainRead other_field(const InputRecord& record, std::string_view line,
                                        size_t comma, int i) {
  PlainRead read{};
  read.comma = field_by_rules(line, comma, i, read.value);
  if (read.comma == std::string_view::npos) {
    malformed(record_start(line) + ": count " + std::to_string(record.param_count) + ", but " +
              fields_ended(i - 1));
  }
  return read;
}

void parse_params(InputRecord& record, std::string_view line, size_t comma, size_t slack) {
  const int count = record.param_count;
  for (int i = 1; i <= count; ++i) {
    PlainRead read = plain_field(line, comma + 1, slack);
    if (read.comma == std::string_view::npos) [[unlikely]]
      read = other_field(record, line, comma, i);
    // Fields past the last entry are still checked; their values are dropped.
    if (i <= kParamEntries) record.params[i] = read.value;
    comma = read.comma;
  }
}

int16_t parse_count(std::string_view line, std::string_view count_text) {
  try {
    return field_value(count_text);
  } catch (Failure& failure) {
    failure.because(record_start(line) + ": " + out_of_range("the count", count_text));
    throw;
  }
}

// The "," that ends a count that is not a plain one, found with the count's value by the
// number rules. Out of line: few counts come here, and the texts of its failures would take
// room on the stack of every record.
[[gnu::noinline]] size_t count_by_rules(InputRecord& record, std::string_view line) {
  size_t comma = count_comma(line);
  if (comma == std::string_view::npos) {
    bool has_comma = line.find(',') != std::string_view::npos;
    malformed(record_start(line) + " has no \",\" after its " + (has_comma ? "count" : "letter"));
  }
  record.param_count = parse_count(line, line.substr(2, comma - 2));
  return comma;
}

// The "," that ends the count, found with the count's value.
size_t read_count(InputRecord& record, std::string_view line, size_t slack) {
  // Most counts are one digit. Gain: 5 % fewer instructions converting a mixed drawing than
  // reading them as any other field (callgrind).
  if (line.size() > 3 && line[3] == ',' && line[2] >= '0' && line[2] <= '9') {
    record.param_count = static_cast<int16_t>(line[2] - '0');
    return 3;
  }
  if (line.size() > 2) {
    PlainRead count = plain_field(line, 2, slack);
    if (count.comma != std::string_view::npos) {
      record.param_count = count.value;
      return count.comma;
    }
  }
  return count_by_rules(record, line);
}

// Letter, count and parameters; returns the position of the "," that ends the count.
size_t parse_head(InputRecord& record, std::string_view line, size_t slack) {
  if (line.empty()) fail_empty_line();
  record.command_letter = line.substr(0, 1);
  size_t comma = read_count(record, line, slack);
  record.count_text = line.substr(2, comma - 2);
  parse_params(record, line, comma, slack);
  return comma;
}

}  // namespace

void parse_record(InputRecord& record, std::string_view line, size_t slack) {
  size_t comma = parse_head(record, line, slack);
  record.tail_text = tail_of(line, comma);
}

bool split_record_texts(std::string_view line, RecordTexts& texts) {
  size_t comma = count_comma(line);
  if (comma == std::string_view::npos) return false;
  texts = {line.substr(0, 1), line.substr(2, comma - 2), tail_of(line, comma)};
  return true;
}

}  // namespace vxt
