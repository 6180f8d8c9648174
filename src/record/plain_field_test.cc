#include "record/plain_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/numeric.h"

namespace vxt {
namespace {

// A field's value by the number rules, or the failure they end with.
struct Reading {
  std::optional<int16_t> value;
  std::string failure;
  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& reading, std::ostream* out) {
  if (reading.value)
    *out << *reading.value;
  else
    *out << '"' << reading.failure << '"';
}

Reading by_number_rules(std::string_view field) {
  try {
    return {real_to_int16(text_to_number(field)), ""};
  } catch (const Failure& failure) {
    return {std::nullopt, failure.text()};
  }
}

// What plain_field makes of the field at `pos`: its value and the position of its end, or
// nothing when it leaves the field to the number rules.
struct PlainResult {
  bool taken;
  int16_t value;
  size_t comma;
};

// Bytes after the line that may be read (none for the first): commas and digits, which must
// not be taken for the line's own.
constexpr std::string_view kSlacks[] = {"", ",,,,,,,,", "1,,,,,,,", "12345678"};

// The line in a longer buffer whose next bytes are `slack`.
PlainResult by_plain_field(std::string_view line, size_t pos, std::string_view slack) {
  std::string buffer = std::string(line) + std::string(slack);
  std::string_view view = std::string_view(buffer).substr(0, line.size());
  PlainRead read = plain_field(view, pos, slack.size());
  return {read.comma != std::string_view::npos, read.value, read.comma};
}

// A sign or none, then 1 to 18 digits of a value within 16 bits: the shape that plain_field
// must take itself.
bool is_plain(std::string_view field) {
  bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
  if (field.empty() || field.size() > 18) return false;
  long long magnitude = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  return magnitude <= (negative ? 32768 : 32767);
}

// What plain_field read at `pos` against the number rules on the field up to `comma`.
void expect_agrees(const std::string& line, size_t pos, size_t comma, const PlainResult& plain,
                   const std::string& where) {
  if (comma == std::string::npos) {
    EXPECT_FALSE(plain.taken) << where << ": a field without its ',' is not plain";
    return;
  }
  std::string_view field = std::string_view(line).substr(pos, comma - pos);
  EXPECT_EQ(plain.taken, is_plain(field)) << where;
  if (!plain.taken) return;
  EXPECT_EQ((Reading{plain.value, ""}), by_number_rules(field)) << where;
  EXPECT_EQ(plain.comma, comma) << where;
}

// Checks plain_field at the field that starts at `pos` against the number rules, with the
// line alone and with bytes after it.
void expect_rules_hold(const std::string& line, size_t pos) {
  for (std::string_view slack : kSlacks) {
    size_t comma = line.find(',', pos);
    PlainResult plain = by_plain_field(line, pos, slack);
    std::string where =
        "'" + line + "' at " + std::to_string(pos) + " before '" + std::string(slack) + "'";
    expect_agrees(line, pos, comma, plain, where);
  }
}

// Each field in a short line (byte by byte), at the end of a long one (the last eight bytes
// of the line, shifted), and with a long tail after it (eight bytes from the field).
void expect_rules_hold_everywhere(const std::string& field) {
  expect_rules_hold(field + ",", 0);
  expect_rules_hold("Q,1," + field + ",", 4);
  expect_rules_hold("Q,1," + field, 4);
  expect_rules_hold("Q,2," + field + ",100,200,", 4);
  expect_rules_hold("Q,2," + field + "," + field + ",", 4);
  expect_rules_hold("Q,2,12345678," + field + ",", 13);
}

TEST(PlainField, AgreesWithTheNumberRulesOnEveryShape) {
  const char* fields[] = {
      // clang-format off
      "0", "7", "-7", "12", "123", "1234", "12345", "-12345", "00000", "-0", "00012",
      "32767", "-32768", "32768", "-32769", "99999", "-99999", "123456", "000001",
      "", "-", "--1", "+1", " 1", "1 ", "1.5", "2.5", "1e2", "1E2", "1d2", "&H10", "&17",
      "1:2", "9:", ":5", "1/2", "/", "0/", "9;", "1a", "a1", "1-", "1\t", "\t1", "12,34",
      "1:2:3", "99:99", "-1:2", "1234:", "1\x80", "\xb1\xb2", "+32767", "-032768",
      "000000000000032767", "0000000000000032767", "999999999999999999",
      // clang-format on
  };
  for (const char* field : fields) expect_rules_hold_everywhere(field);
}

TEST(PlainField, AgreesWithTheNumberRulesOnRandomFields) {
  std::mt19937 random(14);
  // Digits most of the time; the neighbours of the digits (/ and :) and the other bytes that
  // the number rules know among the rest.
  const std::string pool = "0123456789012345678901234567890123456789/:-+.eEdD &H\t,x";
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<int> length(0, 9);
  for (int round = 0; round < 20000; ++round) {
    std::string field;
    for (int n = length(random); n > 0; --n) field += pool[pick(random)];
    expect_rules_hold_everywhere(field);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vxt
