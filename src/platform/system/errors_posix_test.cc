#include "platform/system/errors_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vxt {
namespace {

// What a function writes straight to descriptor 2, caught in a temporary file.
template <typename Write>
std::string standard_error_of(Write write) {
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) return "(no temporary file)";
  int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  write();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

// The failure line of the general failure path, for when nothing else finds memory: a line
// end, the text, " in module VXTCONVM at address " and a location, a line end; every byte of
// it and nothing after it.
TEST(OutOfMemoryDirectly, WritesTheWholeFailureLineAndNothingMore) {
  EXPECT_EQ(standard_error_of(report_out_of_memory_directly),
            "\nOut of memory in module VXTCONVM at address 0000:0000\n");
}

}  // namespace
}  // namespace vxt
