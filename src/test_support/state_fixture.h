#pragma once

#include <string>
#include <vector>

#include "base/converter_state.h"
#include "test_support/fakes.h"
#include "text/string_checks.h"

namespace vxt::test {

/// A state whose work file is a string, with a scripted console and the text tables filled.
struct StateFixture {
  StateFixture();
  /// The work-file bytes written so far.
  std::string work_text();
  StringSink sink;
  LineWriter writer{sink};
  ScriptedConsole console;
  StringNotes string_notes;
  ConverterState state;
};

/// Parses and dispatches each line as a record; returns the work-file bytes they wrote.
std::string run_records(StateFixture& fixture, const std::vector<std::string>& lines);

}  // namespace vxt::test
