/*
 * Lets go of owned descriptors and fills closed standard ones from 0 upward.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/descriptors.h"

namespace vxt {

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int got = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    // Were got already fd, closing it would undo the filling.
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
}

}  // namespace vxt
