/*
 * Runs records that no drawing handler takes and checks their copy as comment lines, their echo on
 * the console and their effect on the arrow state.
 */
#include "draw/comments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/state_fixture.h"

namespace vxt {
namespace {

TEST(CommentCopy, CopiesUnknownRecordsAsComments) {
  struct Case {
    std::string line;
    std::string work;
    // Only "%" records are echoed, and they gain no second "%" in the work file.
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
    // A fresh fixture for each case keeps the tally of 1 down to that one record.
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
    // Starts from 2, which is neither the armed value 0 nor the off value 4, so a state left alone
    // under noblcknarrw can be told from one that was set.
    fixture.state.arrow_state = 2;
    test::run_records(fixture, {c.line});
    EXPECT_EQ(fixture.state.arrow_state, c.arrow_state) << c.line;
  }
}

}  // namespace
}  // namespace vxt
