/*
 * Makes up names for temporaries and keeps one of them in a file-scope record for an undo action
 * to unlink. Arming the record's slot puts that removal in force; disarming ends it but leaves the
 * record filled.
 */
#include "platform/system/temporary_names_posix.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/system/signals_posix.h"

namespace vxt {
namespace {

// A signal handler can reach only file-scope data: the one name to remove.
struct TemporaryName {
  int dir_fd = -1;
  char name[64] = {};
  UndoSlot slot = -1;
};

TemporaryName temporary;

void remove_temporary() { ::unlinkat(temporary.dir_fd, temporary.name, 0); }

}  // namespace

std::string temporary_name() {
  static unsigned long counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The counter gives calls that read the same clock value different bits.
  unsigned long long bits = static_cast<unsigned long long>(now.tv_nsec) ^
                            (static_cast<unsigned long long>(::getpid()) << 20) ^
                            (++counter * 0x9E3779B97F4A7C15ULL);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".vxtconv-";
  for (int i = 0; i < 7; ++i) {
    name += kLetters[bits % 62];
    bits /= 62;
  }
  return name;
}

void remove_on_signal(int dir_fd, const char* name) {
  // The table never takes an entry back, so one slot serves all later names.
  if (temporary.slot < 0) temporary.slot = register_undo({remove_temporary, nullptr});
  temporary.dir_fd = dir_fd;
  // The last byte is never written and stays zero, so the name is terminated.
  std::strncpy(temporary.name, name, sizeof temporary.name - 1);
  arm_undo(temporary.slot, true);
}

void keep_on_signal() { arm_undo(temporary.slot, false); }

}  // namespace vxt
