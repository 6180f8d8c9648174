#pragma once

#include <sys/types.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/placement/output_rules.h"

namespace vxt {

/// What the walk asks of the file system, one directory at a time. A handle stands for an
/// open directory (a descriptor over POSIX, an entry of a fake tree in tests).
class DirectoryTree {
 public:
  virtual ~DirectoryTree() = default;
  /// A handle on "/" or on the current directory, or -errno.
  virtual int open_start(bool absolute) = 0;
  /// A handle on the directory `name` inside `dir` (never through a link), or -errno.
  virtual int open_directory(int dir, const std::string& name) = 0;
  virtual void close(int dir) = 0;
  /// The facts of `name` inside `dir`, a link itself rather than what it leads to; 0 or errno.
  virtual int look(int dir, const std::string& name, FileFacts& facts) = 0;
  /// The facts of the open directory itself; 0 or errno.
  virtual int look_at(int dir, FileFacts& facts) = 0;
  /// The text of the link `name` inside `dir`; 0 or errno.
  virtual int read_link(int dir, const std::string& name, std::string& text) = 0;
  /// The user whom the rules protect: the run's effective user.
  virtual uid_t user() = 0;
  /// Where `dir` is the directory that lists this process's open descriptors, the facts of the
  /// file open on `descriptor`; 0, else ENOENT (another directory) or errno.
  virtual int look_at_descriptor(int dir, int descriptor, FileFacts& facts) {
    static_cast<void>(dir);
    static_cast<void>(descriptor);
    static_cast<void>(facts);
    return ENOENT;
  }
};

/// An open directory of a DirectoryTree; closed when it goes.
class DirHandle {
 public:
  DirHandle() = default;
  DirHandle(DirectoryTree& tree, int handle) : tree_(&tree), handle_(handle) {}
  DirHandle(DirHandle&& other) noexcept : tree_(other.tree_), handle_(other.handle_) {
    other.handle_ = -1;
  }
  DirHandle& operator=(DirHandle&& other) noexcept;
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  ~DirHandle() { reset(); }
  int get() const { return handle_; }
  void reset();

 private:
  DirectoryTree* tree_ = nullptr;
  int handle_ = -1;
};

/// Why a walk stopped without a place.
enum class WalkRefusal {
  none,
  system_error,         ///< the errno says why
  protected_link,       ///< another user's link in an open sticky directory
  protected_file,       ///< another user's regular file or FIFO in an open sticky directory
  protected_hard_link,  ///< a file of several names in an open sticky directory
};

/// Where an output name leads: the open directory that holds the file, its name there, and
/// what is there now. The directory is held open, so that none can be swapped behind our back
/// between the set-up and the commit.
struct OutputPlace {
  DirHandle dir;
  FileFacts dir_facts;
  std::string leaf;
  /// The file at the leaf (never a link: links are followed), when there is one.
  std::optional<FileFacts> existing;
  WalkRefusal refusal = WalkRefusal::none;
  /// The errno of the refusal (EACCES for the sticky rules).
  int error = 0;
  /// Where the name is one of the process's open descriptors (`/dev/stdout`,
  /// `/proc/self/fd/3`), that descriptor, and `existing` what is open on it; else -1.
  int descriptor = -1;
};

/// Follows `name` one part at a time, the links as the kernel would but under the sticky
/// directory rules, to the place of the file it names. A name that ends in "/" or leads to a
/// directory by a link is refused with EISDIR; a directory named by its last part is a place
/// whose existing file is that directory. A link that stands for an open descriptor of the
/// process is not followed: the place is that descriptor.
OutputPlace walk_to_output(DirectoryTree& tree, const std::string& name);

/// The same walk for a file that is read: the kernel's rules for links, but an existing file
/// need not be the user's. A name that ends in "/" must lead to a directory (ENOTDIR), and an
/// existing file at the place is what the name opens.
OutputPlace walk_to_input(DirectoryTree& tree, const std::string& name);

}  // namespace vxt
