/*
 * Feeds record lines to the parser and the dispatcher and checks the stored fields, the failure
 * texts and the comment output. The ParseRecord tests mostly call parse_record alone, so that no
 * handler runs; the others take a record through to its handler or its failure. Table tests build
 * a new fixture for each case, since parameters and the arrow state outlive a record.
 */
#include "reader/read_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/failure.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

// Gives "" when nothing fails, so a case that expects a text also catches a failure that did not
// come. The fixture belongs to the caller, who can still look at what was stored before the
// failure.
std::string failure_of(test::StateFixture& fixture, const std::string& line) {
  try {
    read_record(fixture.state, line);
  } catch (const Failure& failure) {
    return failure.text();
  }
  return "";
}

TEST(ParseRecord, SplitsLetterCountParametersAndTail) {
  test::StateFixture fixture;
  parse_record(fixture.state, "L,4,100,200,300,400,");
  const InputRecord& record = fixture.state.record;
  EXPECT_EQ(record.command_letter, "L");
  EXPECT_EQ(record.count_text, "4");
  EXPECT_EQ(record.param_count, 4);
  EXPECT_EQ(record.params[1], 100);
  EXPECT_EQ(record.params[4], 400);
  EXPECT_EQ(record.tail_text, "100,200,300,400");
}

TEST(ParseRecord, ConvertsFieldsByTheNumberRules) {
  struct Case {
    std::string field;
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4), spaces inside a number are skipped,
    // and empty or non-numeric text counts as 0. -32768 is the lowest value an int16_t holds.
    int16_t value;
  } cases[] = {{" 2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"1e2", 100}, {" 1 2 ", 12},
               {"", 0},     {"x", 0},   {"&H10", 16}, {"-32768", -32768}};
  for (const Case& c : cases) {
    test::StateFixture fixture;
    parse_record(fixture.state, "Q,1," + c.field + ",");
    EXPECT_EQ(fixture.state.record.params[1], c.value) << "'" << c.field << "'";
  }
}

TEST(ParseRecord, KeepsParametersBetweenRecords) {
  test::StateFixture fixture;
  parse_record(fixture.state, "Q,3,1,2,3,");
  // Sets entries 1 and 2; entry 3 still holds the 3 of the record before.
  parse_record(fixture.state, "V,2,-5,7,");
  EXPECT_EQ(fixture.state.record.params[1], -5);
  EXPECT_EQ(fixture.state.record.params[2], 7);
  EXPECT_EQ(fixture.state.record.params[3], 3);
  parse_record(fixture.state, "L,0,");
  EXPECT_EQ(fixture.state.record.param_count, 0);
  EXPECT_EQ(fixture.state.record.tail_text, "");
  EXPECT_EQ(fixture.state.record.params[1], -5);
  // With a negative count the parameter loop never runs, so the 9s are not stored.
  parse_record(fixture.state, "Q,-3,9,9,9,");
  EXPECT_EQ(fixture.state.record.params[1], -5);
}

TEST(ParseRecord, PositionTwoIsNeverLookedAt) {
  test::StateFixture fixture;
  // The ";" stands where a "," is usual; the count is still read from the third character on.
  parse_record(fixture.state, "L;2,1,2,");
  EXPECT_EQ(fixture.state.record.count_text, "2");
  EXPECT_EQ(fixture.state.record.params[2], 2);
}

TEST(ParseRecord, CountsAbove128AreCheckedButDropped) {
  test::StateFixture fixture;
  std::string line = "Q,130,";
  for (int i = 1; i <= 130; ++i) line += std::to_string(i) + ",";
  parse_record(fixture.state, line);
  EXPECT_EQ(fixture.state.record.params[128], 128);
  // The 129 bare commas end 129 empty fields, each read as 0, which makes 40000 field 130: past
  // the last entry kept, yet still converted and so out of range.
  EXPECT_EQ(failure_of(fixture, "Q,130," + std::string(129, ',') + "40000,"), "Overflow");
}

TEST(ReadRecord, MalformedRecordsEndTheRun) {
  // "L,4,100,200,300,400" fails because its fourth field has no "," after it. In the legend case
  // the count of 2 makes the legend itself field 1, and field 2 is missing.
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

TEST(ReadRecord, AMissingFieldLeavesTheEarlierOnesSet) {
  test::StateFixture fixture;
  EXPECT_EQ(failure_of(fixture, "Q,3,11,22,"), "Illegal function call");
  EXPECT_EQ(fixture.state.record.params[1], 11);
  EXPECT_EQ(fixture.state.record.params[2], 22);
}

TEST(CommentCopy, CopiesUnknownRecordsAsComments) {
  // A "%" record gets no second "%" and is the one kind echoed to the console. The separator after
  // the letter comes out as "," even for "Q;0,x,", and the "!" that ends the fifth case is lost as
  // the line's last character.
  struct Case {
    std::string line;
    std::string work;
    std::string echo;
  } cases[] = {
      {"X,2,5,7,", "%X,2,5,7\r\n", ""},
      {"%,0,a note,", "%,0,a note\r\n", "%,0,a note\n"},
      {"l,1,5,", "%l,1,5\r\n", ""},
      {"Q;0,x,", "%Q,0,x\r\n", ""},
      {"Z, 3 ,1,2,3,!", "%Z, 3 ,1,2,3,\r\n", ""},
      {"Z,0,", "%Z,0,\r\n", ""},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    EXPECT_EQ(test::run_records(fixture, {c.line}), c.work) << c.line;
    EXPECT_EQ(fixture.console.shown, c.echo);
    EXPECT_EQ(fixture.state.line_tally, 1);
  }
}

TEST(CommentCopy, ArmsTheArrowHeadsOnlyForTheExactLegend) {
  struct Case {
    std::string line;
    int16_t noblcknarrw;
    int16_t arrow_state;
  } cases[] = {
      {"Q,0,Legend(Arrow),", 0, 0}, {"Q,0,Legend(arrow),", 0, 4}, {"Q,0,Legend(Arrow) ,", 0, 4},
      {"X,2,5,7,", 0, 4},           {"Q,0,Legend(Arrow),", 1, 2}, {"X,2,5,7,", 1, 2},
  };
  for (const Case& c : cases) {
    test::StateFixture fixture;
    fixture.state.options.noblcknarrw = c.noblcknarrw;
    // 2 is neither of the values the copy sets (0 and 4), so a state left alone can be told from
    // one that was set.
    fixture.state.arrow_state = 2;
    test::run_records(fixture, {c.line});
    EXPECT_EQ(fixture.state.arrow_state, c.arrow_state) << c.line;
  }
}

}  // namespace
}  // namespace vxt
