/*
 * Runs record lines through parse_record and split_record_texts and checks the texts, the numbers
 * and the failure texts that come out. Parsing writes into the record of a StateFixture, so a test
 * that parses twice with one fixture sees what the first line left there. The expected count
 * values come from calling text_to_number and real_to_int16 directly, which holds the quick digit
 * paths of the parser to the same results as the full number rules. The parsed texts are views, so
 * a line has to outlive the checks on them.
 */
#include "record/parse_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "base/numeric.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

// An empty result means that the line parsed. What was stored before a throw stays in the
// fixture's record, but its texts may point into a temporary `line` that is gone after the call,
// so callers check only numbers afterwards.
std::string failure_of(test::StateFixture& fixture, const std::string& line) {
  try {
    parse_record(fixture.state.record, line);
  } catch (const Failure& failure) {
    return failure.text();
  }
  return "";
}

// The search for the count's "," starts at index 2, so the one in "L," at index 1 does not serve.
// In "Q,2,Legend(Arrow)," one field ends in "," where the count asks for two.
TEST(ParseRecord, MalformedRecordsEndTheRun) {
  struct Case {
    std::string line;
    std::string failure;
  } cases[] = {
      {"", "Illegal function call"},
      {"L,", "Illegal function call"},
      {"L,4", "Illegal function call"},
      {"no comma", "Illegal function call"},
      {"L,4,100,200,300,400", "Illegal function call"},
      {"L,40000,", "Overflow"},
      {"L,2,1,40000,", "Overflow"},
      {"L,1,1e400,", "Overflow"},
      {"Q,2,Legend(Arrow),", "Illegal function call"},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    EXPECT_EQ(failure_of(fixture, c.line), c.failure) << "'" << c.line << "'";
  }
}

// Each parameter is stored as soon as it is read and nothing is rolled back: 11 and 22 are in
// place when the search for a third "," finds the line at its end.
TEST(ParseRecord, AMissingFieldLeavesTheEarlierOnesSet) {
  test::StateFixture fixture;
  EXPECT_EQ(failure_of(fixture, "Q,3,11,22,"), "Illegal function call");
  EXPECT_EQ(fixture.state.record.params[1], 11);
  EXPECT_EQ(fixture.state.record.params[2], 22);
}

// The tail runs from after the count's "," to before the line's last character.
TEST(ParseRecord, TheTailStopsBeforeTheLastCharacter) {
  // The last character is dropped whatever it is: "X,0,ab" has its "," at index 3 and its last
  // character at index 5, which leaves one character, "a". In "X,0," and "X,0,," nothing lies
  // between the two, and the length is set to 0 instead of wrapping below zero.
  struct Case {
    std::string line;
    std::string tail;
  } cases[] = {
      // clang-format off
      {"X,0,a,", "a"},       {"X,0,", ""},          {"X,0,,", ""},
      {"X,0,ab", "a"},       {"L,2,1,2,", "1,2"},   {"S,0,Legend(Arrow),", "Legend(Arrow)"},
      // clang-format on
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    std::string line = c.line;
    parse_record(fixture.state.record, line);
    EXPECT_EQ(fixture.state.record.tail_text, c.tail) << "'" << c.line << "'";
    RecordTexts texts;
    ASSERT_TRUE(split_record_texts(line, texts)) << "'" << c.line << "'";
    EXPECT_EQ(texts.tail_text, c.tail) << "'" << c.line << "'";
  }
}

// The texts are split as parse_record splits them, also where a number would fail; a line
// without a "," after its count has none.
TEST(ParseRecord, SplitsTheTextsWithoutReadingNumbers) {
  struct Case {
    std::string line;
    bool split;
    std::string letter, count, tail;
  } cases[] = {
      {"L,40000,xy,", true, "L", "40000", "xy"},
      {"Q,2,Legend(Arrow),", true, "Q", "2", "Legend(Arrow)"},
      {"%;9x,ab", true, "%", "9x", "a"},
      {"%,,", true, "%", "", ""},
      {"L,4", false, "", "", ""},
      {"L,", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    RecordTexts texts;
    EXPECT_EQ(split_record_texts(c.line, texts), c.split) << "'" << c.line << "'";
    // For the lines that do not split these compare with empty texts, which holds because a false
    // return leaves `texts` untouched.
    EXPECT_EQ(texts.letter, c.letter) << "'" << c.line << "'";
    EXPECT_EQ(texts.count_text, c.count) << "'" << c.line << "'";
    EXPECT_EQ(texts.tail_text, c.tail) << "'" << c.line << "'";
  }
}

TEST(ParseRecord, SplitsLetterCountParametersAndTail) {
  test::StateFixture fixture;
  parse_record(fixture.state.record, "L,4,100,200,300,400,");
  const InputRecord& record = fixture.state.record;
  EXPECT_EQ(record.command_letter, "L");
  EXPECT_EQ(record.count_text, "4");
  EXPECT_EQ(record.param_count, 4);
  EXPECT_EQ(record.params[1], 100);
  EXPECT_EQ(record.params[4], 400);
  EXPECT_EQ(record.tail_text, "100,200,300,400");
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks inside a number are
// skipped, and a field without a number counts as 0.
TEST(ParseRecord, ConvertsFieldsByTheNumberRules) {
  struct Case {
    std::string field;
    int16_t value;
  } cases[] = {{" 2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"1e2", 100},      {" 1 2 ", 12},
               {"", 0},     {"x", 0},   {"&H10", 16}, {"-32768", -32768}};
  for (const Case& c : cases) {
    test::StateFixture fixture;
    parse_record(fixture.state.record, "Q,1," + c.field + ",");
    EXPECT_EQ(fixture.state.record.params[1], c.value) << "'" << c.field << "'";
  }
}

// Parameters are overwritten one by one and never cleared: the count 2 replaces entries 1 and 2
// and leaves the 3 of the first line. With a count of 0 or -3 the loop over the fields does not
// run at all.
TEST(ParseRecord, KeepsParametersBetweenRecords) {
  test::StateFixture fixture;
  parse_record(fixture.state.record, "Q,3,1,2,3,");
  parse_record(fixture.state.record, "V,2,-5,7,");
  EXPECT_EQ(fixture.state.record.params[1], -5);
  EXPECT_EQ(fixture.state.record.params[2], 7);
  EXPECT_EQ(fixture.state.record.params[3], 3);
  parse_record(fixture.state.record, "L,0,");
  EXPECT_EQ(fixture.state.record.param_count, 0);
  EXPECT_EQ(fixture.state.record.tail_text, "");
  EXPECT_EQ(fixture.state.record.params[1], -5);
  parse_record(fixture.state.record, "Q,-3,9,9,9,");
  EXPECT_EQ(fixture.state.record.params[1], -5);
}

TEST(ParseRecord, PositionTwoIsNeverLookedAt) {
  test::StateFixture fixture;
  parse_record(fixture.state.record, "L;2,1,2,");
  EXPECT_EQ(fixture.state.record.count_text, "2");
  EXPECT_EQ(fixture.state.record.params[2], 2);
}

// The count's value, or the failure, by the number rules.
std::string count_by_number_rules(const std::string& count) {
  try {
    return std::to_string(real_to_int16(text_to_number(count)));
  } catch (const Failure& failure) {
    return failure.text();
  }
}

// A record of that many fields, "1," each, read as the line reader hands it on: with commas
// and digits after it that are not the line's.
std::string count_read(const std::string& count, const std::string& by_rules) {
  std::string line = "Q," + count + ",";
  // Only a count that reads as zero or more gets fields. A negative one asks for none, and one
  // that fails ends the parse before any field is looked at.
  if (by_rules[0] != '-' && by_rules[0] >= '0' && by_rules[0] <= '9') {
    for (int i = std::stoi(by_rules); i > 0; --i) line += "1,";
  }
  // These eight bytes match the slack of 8 passed below. A larger slack would allow reads past the
  // buffer.
  std::string buffer = line + "9,9,9,9,";
  test::StateFixture fixture;
  try {
    parse_record(fixture.state.record, std::string_view(buffer).substr(0, line.size()), 8);
  } catch (const Failure& failure) {
    return failure.text();
  }
  return std::to_string(fixture.state.record.param_count);
}

TEST(ParseRecord, ReadsTheCountByTheNumberRules) {
  // The list covers both sides of the 16-bit limits, signs, leading zeros and more than five
  // digits, where the eight-byte read gives up. "/" and ":" stand next to "0" and "9" in ASCII, so
  // a digit test that is off by one would take them.
  std::vector<std::string> counts = {"-3", "128", "32767", "-32768", "32768", "99999", "123456",
                                     "+4", "-0",  "",      "1:2",    "9:",    "1/2",   "1.0",
                                     " 4", "4 ",  "&H4",   "1e1",    "00004", "-00003"};
  // Every count of one character, the digits and their neighbours among them.
  for (int c = 1; c < 128; ++c) counts.emplace_back(1, static_cast<char>(c));
  for (const std::string& count : counts) {
    if (count == ",") continue;  // no count: the line's next field would be read as it
    std::string by_rules = count_by_number_rules(count);
    EXPECT_EQ(count_read(count, by_rules), by_rules) << "'" << count << "'";
  }
}

TEST(ParseRecord, CountsAbove128AreCheckedButDropped) {
  test::StateFixture fixture;
  std::string line = "Q,130,";
  for (int i = 1; i <= 130; ++i) line += std::to_string(i) + ",";
  parse_record(fixture.state.record, line);
  EXPECT_EQ(fixture.state.record.params[128], 128);
  // The 129 empty fields read as 0 and the 130th is 40000, so the range check has to run even for
  // a value that has no entry to go to.
  EXPECT_EQ(failure_of(fixture, "Q,130," + std::string(129, ',') + "40000,"), "Overflow");
}

}  // namespace
}  // namespace vxt
