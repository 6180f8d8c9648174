#include <new>
#include <string>
#include <vector>

#include "platform/placement/directory_tree_posix.h"
#include "platform/placement/disk_file_system.h"
#include "platform/system/descriptors.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_operations_posix.h"
#include "platform/system/signals_posix.h"
#include "platform/terminal/console_posix.h"
#include "platform/terminal/terminal_posix.h"
#include "run/run_conversion.h"

int main(int argc, char** argv) {
  // Before anything else can open a file: no file of ours may take the number of a closed
  // standard descriptor, and no signal may leave a temporary behind.
  vxt::hold_standard_descriptors();
  vxt::catch_ending_signals();
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    vxt::PosixConsole console;
    vxt::PosixTerminal terminal(console);
    vxt::PosixFileOperations ops;
    vxt::PosixDirectoryTree directories;
    vxt::DiskFileSystem fs(ops, directories);
    return vxt::run_conversion(args, console, terminal, fs);
  } catch (const std::bad_alloc&) {
    // run_conversion reports it itself; this is for when even that finds no memory.
    vxt::report_out_of_memory_directly();
    return 1;
  }
}
