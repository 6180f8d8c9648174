/*
 * Defines the one test body that runs each instantiated record case on a fresh fixture.
 */
#include "test_support/record_cases.h"

#include <gtest/gtest.h>

#include "test_support/state_fixture.h"

namespace vxt::test {
namespace {

TEST_P(RecordCases, WritesItsLinesAndLeavesItsTallyAndBox) {
  StateFixture fixture;
  check_case(GetParam(), fixture);
}

}  // namespace
}  // namespace vxt::test
