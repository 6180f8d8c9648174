#include "platform/system/temporary_names_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/system/signals_posix.h"

namespace vxt {
namespace {

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// A temporary name in a directory of the test's own, with the signals caught, and then the
// signal: the process ends as SIGTERM ends it.
void end_by_signal_with(const std::string& dir, const std::string& name, bool kept) {
  catch_ending_signals();
  int dir_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ::close(::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  {
    EndingSignalsHeld held;
    remove_on_signal(dir_fd, name.c_str());
    if (kept) keep_on_signal();
  }
  std::raise(SIGTERM);
  std::_Exit(0);
}

// A name is the prefix and seven letters or digits, drawn from all 62 of them; names differ.
TEST(TemporaryNamesTest, NamesUseTheWholeAlphabetAndDiffer) {
  std::set<std::string> names;
  std::set<char> letters;
  for (int i = 0; i < 2000; ++i) {
    std::string name = temporary_name();
    ASSERT_EQ(name.size(), 16u) << name;
    ASSERT_EQ(name.substr(0, 9), ".vxtconv-");
    for (char c : name.substr(9)) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
      letters.insert(c);
    }
    names.insert(name);
  }
  EXPECT_EQ(letters.size(), 62u);
  EXPECT_EQ(names.size(), 2000u);
}

// An ending signal removes the temporary name while it is armed, and leaves it once kept.
TEST(TemporaryNamesDeathTest, AnEndingSignalRemovesTheArmedNameOnly) {
  std::string pattern = ::testing::TempDir() + "vxtconv-names-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  ASSERT_NE(::mkdtemp(path.data()), nullptr);
  std::string dir = path.data();
  std::string name = temporary_name();
  EXPECT_EQ(name.size(), 16u);
  EXPECT_EQ(name.rfind(".vxtconv-", 0), 0u);
  EXPECT_EXIT(end_by_signal_with(dir, name, false), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(exists(dir + "/" + name)) << "the armed name is left";
  EXPECT_EXIT(end_by_signal_with(dir, name, true), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(exists(dir + "/" + name)) << "the kept name is removed";
  ::unlink((dir + "/" + name).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace vxt
