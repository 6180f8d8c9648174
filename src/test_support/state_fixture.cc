/*
 * Wires a converter state to the fixture's own writer, console and notes, so a test can run
 * records and compare the text.
 */
#include "test_support/state_fixture.h"

#include "dispatch/read_record.h"
#include "text/text_tables.h"

namespace vxt::test {

StateFixture::StateFixture() {
  state.work = &writer;
  state.console = &console;
  state.string_notes = &string_notes;
  init_text_tables(state);
}

std::string StateFixture::work_text() {
  writer.flush();
  return sink.bytes;
}

// The sink is not cleared between calls.
std::string run_records(StateFixture& fixture, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) read_record(fixture.state, line);
  return fixture.work_text();
}

}  // namespace vxt::test
