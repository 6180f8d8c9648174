#pragma once

#include "platform/placement/path_walk.h"

namespace vxt {

/// The real directories: handles are O_PATH descriptors, opened without following links.
class PosixDirectoryTree : public DirectoryTree {
 public:
  int open_start(bool absolute) override;
  int open_directory(int dir, const std::string& name) override;
  void close(int dir) override;
  int look(int dir, const std::string& name, FileFacts& facts) override;
  int look_at(int dir, FileFacts& facts) override;
  int read_link(int dir, const std::string& name, std::string& text) override;
  uid_t user() override;
  int look_at_descriptor(int dir, int descriptor, FileFacts& facts) override;
};

}  // namespace vxt
