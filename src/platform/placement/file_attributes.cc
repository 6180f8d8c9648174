/*
 * Brings a new file's owner, mode and extended attributes in line with an existing file's, working
 * on two open descriptors. keep_attributes runs the steps in order and ends with
 * copy_extended_attributes, which drops surplus names before writing the old file's values. A
 * failure that counts returns its errno at once, and the steps already done stay done.
 */
#include "platform/placement/file_attributes.h"

#include <cerrno>
#include <string>
#include <vector>

namespace vxt {
namespace {

// The names of the extended attributes of `fd`, or errno (none where the file system has none).
int attribute_names(FileOperations& ops, int fd, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (;;) {
    ssize_t size = ops.list_attributes(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    list.resize(static_cast<size_t>(size));
    size = ops.list_attributes(fd, list.data(), list.size());
    // The list can grow between the size query and the read; ERANGE then starts over with a fresh
    // size.
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return errno;
    list.resize(static_cast<size_t>(size));
    break;
  }
  // Names lie end to end, each closed by a NUL: "user.a\0user.b\0" is split at 0 and 7, and ends
  // at 14.
  for (size_t start = 0; start < list.size();) {
    std::string name(&list[start]);
    start += name.size() + 1;
    if (!name.empty()) names.push_back(std::move(name));
  }
  return 0;
}

// Sizes and retries as attribute_names does, but ENOTSUP counts as an error here.
int attribute_value(FileOperations& ops, int fd, const std::string& name,
                    std::vector<char>& value) {
  for (;;) {
    ssize_t size = ops.get_attribute(fd, name.c_str(), nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    size = ops.get_attribute(fd, name.c_str(), value.data(), value.size());
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    return 0;
  }
}

int copy_extended_attributes(FileOperations& ops, int fd, int old_fd) {
  std::vector<std::string> old_names;
  std::vector<std::string> new_names;
  // Both lists are read before anything changes, so a failed listing leaves the new file's
  // attributes as they were.
  if (int err = attribute_names(ops, old_fd, old_names); err != 0) return err;
  if (int err = attribute_names(ops, fd, new_names); err != 0) return err;
  for (const std::string& name : new_names) {
    bool kept = false;
    for (const std::string& old_name : old_names) kept = kept || old_name == name;
    // ENODATA means the attribute has already gone, which is the result wanted.
    if (!kept && ops.remove_attribute(fd, name.c_str()) != 0 && errno != ENODATA) return errno;
  }
  std::vector<char> value;
  for (const std::string& name : old_names) {
    if (int err = attribute_value(ops, old_fd, name, value); err != 0) return err;
    if (ops.set_attribute(fd, name.c_str(), value.data(), value.size()) != 0) return errno;
  }
  return 0;
}

}  // namespace

int keep_attributes(FileOperations& ops, int fd, int old_fd, const FileFacts& old) {
  struct stat made;
  if (ops.stat_open(fd, made) != 0) return errno;
  // With the owner already right, no call is made that could be refused.
  if ((made.st_uid != old.uid || made.st_gid != old.gid) &&
      ops.change_owner(fd, old.uid, old.gid) != 0)
    return errno;
  // After the owner: a change of owner clears the set-user-ID and set-group-ID bits. Before
  // the ACL: the ACL sets the group bits of the mode as its mask.
  if (ops.change_mode(fd, old.mode & 07777) != 0) return errno;
  return copy_extended_attributes(ops, fd, old_fd);
}

}  // namespace vxt
