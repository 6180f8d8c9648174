#include "cli/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace vxt {
namespace {

TEST(CompleteFileName, AddsTheDefaultExtensionOnlyWithoutADot) {
  struct Case {
    std::string name;
    FileKind kind;
    const char* completed;
  } cases[] = {
      {"demo3", FileKind::input, "demo3.vxt"},
      {"demo3.", FileKind::input, "demo3."},
      {"longfilename.ext2", FileKind::input, "longfilename.ext2"},
      {"dir.d/fig", FileKind::output, "dir.d/fig.tex"},
      {"c:\\figs\\x", FileKind::output, "c:\\figs\\x.tex"},
      {"v1.2:fig", FileKind::output, "v1.2:fig.tex"},
      {"", FileKind::output, ""},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    complete_file_name(name, c.kind);
    EXPECT_EQ(name, c.completed);
  }
}

}  // namespace
}  // namespace vxt
