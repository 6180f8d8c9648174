#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/descriptors.h"

namespace vxt {
namespace {

// The access mode of a standard descriptor, or -1 when it is closed.
int access_mode(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags < 0 ? -1 : flags & O_ACCMODE;
}

// Closed standard descriptors get /dev/null, the wrong way round, so that using one fails as
// using a closed one does; an open one is left as it is. In a child, which may close them.
TEST(HoldStandardDescriptorsDeathTest, OpensDevNullTheWrongWayRoundOnClosedOnes) {
  auto closed_then_held = [](int closed) {
    int before = access_mode(1);
    ::close(closed);
    hold_standard_descriptors();
    bool right = closed == 0 ? access_mode(0) == O_WRONLY && access_mode(1) == before
                             : access_mode(2) == O_RDONLY && access_mode(1) == before;
    std::_Exit(right ? 3 : 4);
  };
  EXPECT_EXIT(closed_then_held(0), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(closed_then_held(2), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace vxt
