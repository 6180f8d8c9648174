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
      // A dot in the drive or the directories is not the file's: the search starts after the
      // last separator, even where the dot stands right before it.
      {"dir.d/fig", FileKind::output, "dir.d/fig.tex"},
      {"dir./fig", FileKind::output, "dir./fig.tex"},
      {"c:\\figs\\x", FileKind::output, "c:\\figs\\x.tex"},
      {"figs.\\x", FileKind::input, "figs.\\x.vxt"},
      {"v1.2:fig", FileKind::output, "v1.2:fig.tex"},
      {"v1.:fig", FileKind::output, "v1.:fig.tex"},
      {"v1.:dir./fig.x", FileKind::output, "v1.:dir./fig.x"},
      {"", FileKind::output, ""},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    complete_file_name(name, c.kind);
    EXPECT_EQ(name, c.completed);
  }
}

TEST(PlaceInDirectory, AnOutputNameEndingInASlashGetsTheInputsNameWithTex) {
  struct Case {
    std::string output;
    const char* input;
    const char* placed;
  } cases[] = {
      {"adir/", "fig1.vxt", "adir/fig1.tex"},
      {"./", "figs/fig1.vxt", "./fig1.tex"},
      {"/tmp/out/", "c:fig.v2.vxt", "/tmp/out/fig.v2.tex"},
      {"out/", "figs\\fig.", "out/fig.tex"},
      {"out/", ".hidden.vxt", "out/.hidden.tex"},
      {"out/", ".vxt", "out/.vxt.tex"},
      // Only a final slash names a directory.
      {"adir", "fig1.vxt", "adir"},
      {"adir/x", "fig1.vxt", "adir/x"},
      {"", "fig1.vxt", ""},
  };
  for (const Case& c : cases) {
    std::string name = c.output;
    place_in_directory(name, c.input);
    EXPECT_EQ(name, c.placed) << c.output << " " << c.input;
  }
}

}  // namespace
}  // namespace vxt
