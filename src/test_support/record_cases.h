#pragma once

// Test-only: a record sequence, the exact work-file lines it must write, and what it must leave.
// In the expected lines a coordinate v is converted as floor(v * scale + 0.5), and a point
// (x, y) is written as (x + origin_x, -y - origin_y), both in 16 bits with wrap-around.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/expect_box.h"
#include "test_support/state_fixture.h"

namespace vxt::test {

/// The four bounds of a BoundingBox, for expectations.
struct Box {
  int16_t xmin, xmax, ymin, ymax;
};

/// A comment record that disarms the arrow heads, so that T draws lines; it writes "%,0,x".
inline const std::string kDisarm = "%,0,x,";

/// The bounding box at its start values (nothing noted).
inline constexpr Box kStartBox{21000, 0, 0, -21000};

struct RecordCase {
  std::string name;                  ///< test name: letters, digits and "_" only
  std::vector<std::string> records;  ///< record lines, without line ends
  std::vector<std::string> lines;    ///< the work-file lines, without their CR LF
  long long tally;                   ///< `line_tally` afterwards
  std::optional<Box> box = {};       ///< the bounding box afterwards, when checked
  float scale = 1.0f;
  int16_t noblcknarrw = 0;
};

inline std::ostream& operator<<(std::ostream& out, const RecordCase& c) { return out << c.name; }

inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// Runs the case's records on a fresh state and checks lines, tally and box.
inline void check_case(const RecordCase& c, StateFixture& fixture) {
  fixture.state.options.scale = c.scale;
  fixture.state.options.noblcknarrw = c.noblcknarrw;
  EXPECT_EQ(run_records(fixture, c.records), crlf_lines(c.lines));
  EXPECT_EQ(fixture.state.line_tally, c.tally);
  if (c.box) expect_box(fixture.state.box, c.box->xmin, c.box->xmax, c.box->ymin, c.box->ymax);
}

/// Expects `record`, at `scale`, to end the run with its comment line `comment` written first.
inline void expect_failure_after_comment(const std::string& record, const std::string& comment,
                                         float scale) {
  StateFixture fixture;
  fixture.state.options.scale = scale;
  EXPECT_THROW(run_records(fixture, {record}), Failure) << record;
  EXPECT_EQ(fixture.work_text().rfind(comment + "\r\n", 0), 0U) << record;
}

/// The one suite of record cases; each handler's test file instantiates it with its cases.
class RecordCases : public testing::TestWithParam<RecordCase> {};

inline std::string case_name(const testing::TestParamInfo<RecordCase>& info) {
  return info.param.name;
}

}  // namespace vxt::test
