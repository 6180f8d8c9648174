// Fuzz target: a whole input file through the conversion, with in-memory files.
//
// Byte 0 chooses the command line, the rest is the file "fig.vxt":
//   bit 0 -ASCII, bit 1 -WIDE, bit 2 -SMALL, bit 3 -NOROTATE, bit 4 -NOBLCKNARRW,
//   bits 5-6 the scale (none, -50, -200, -33), bit 7 no output name (picture on the console).
//
// Besides the sanitizers it checks what every run must give: an exit status of 0, 1 or 2; a
// whole picture on success; no output file after a failure; the work file closed. A run to the
// console is repeated into a file, and both must give the same status and the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_conversion.h"
#include "fuzz_check.h"
#include "test_support/fakes.h"

namespace {

using vxt::fuzz::check;

std::vector<std::string> command_line(uint8_t choice) {
  std::vector<std::string> args{"fig"};
  bool to_console = (choice & 0x80) != 0;
  if (!to_console) args.push_back("out");
  static const char* const kWords[] = {"-ascii", "-wide", "-small", "-norotate", "-noblcknarrw"};
  for (int bit = 0; bit < 5; ++bit)
    if (choice & (1 << bit)) args.push_back(kWords[bit]);
  static const char* const kScales[] = {nullptr, "-50", "-200", "-33"};
  if (const char* scale = kScales[(choice >> 5) & 3]) args.push_back(scale);
  return args;
}

struct Run {
  int status;
  std::string picture;
};

Run convert(uint8_t choice, const std::string& file) {
  const bool to_console = (choice & 0x80) != 0;
  vxt::test::ScriptedConsole console;
  vxt::test::FakeFileSystem fs;
  fs.files["fig.vxt"] = file;

  int status = vxt::run_conversion(command_line(choice), console, console, fs);

  check(status == 0 || status == 1 || status == 2);
  check(!fs.work_file_open);
  check(status != 2 || file.empty());  // only an empty input shows the usage screen
  const bool written = fs.files.count("out.tex") != 0;
  if (status != 0) {
    check(!written);
  } else if (to_console) {
    check(!written);
    check(vxt::fuzz::is_whole_picture(console.screen.bytes));
  } else {
    check(written);
    check(vxt::fuzz::is_whole_picture(fs.files["out.tex"]));
    check(console.screen.bytes.empty());
  }
  return {status, to_console ? console.screen.bytes : fs.files["out.tex"]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  Run run = convert(choice, file);
  if (choice & 0x80) {
    Run into_file = convert(choice & 0x7F, file);
    check(into_file.status == run.status);
    check(run.status != 0 || into_file.picture == run.picture);
  }
  return 0;
}
