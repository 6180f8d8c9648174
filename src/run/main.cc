#include <string>
#include <vector>

#include "platform/console_posix.h"
#include "platform/file_system_posix.h"
#include "platform/terminal_posix.h"
#include "run/run_conversion.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vxt::PosixConsole console;
  vxt::PosixTerminal terminal(console);
  vxt::PosixFileSystem fs;
  return vxt::run_conversion(args, console, terminal, fs);
}
