/*
 * Runs the conversion on the POSIX console and file system and returns its exit status.
 */
#include <string>
#include <vector>

#include "app/run_conversion.h"
#include "platform/console_posix.h"
#include "platform/file_system_posix.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vxt::PosixConsole console;
  vxt::PosixFileSystem fs;
  return vxt::run_conversion(args, console, fs);
}
