#include "platform/placement/path_walk.h"

#include <sys/stat.h>

#include <cerrno>
#include <deque>

namespace vxt {
namespace {

constexpr int kMaxLinks = 40;

std::deque<std::string> components(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

OutputPlace refused(OutputPlace place, WalkRefusal refusal, int error) {
  place.refusal = refusal;
  place.error = error;
  return place;
}

// Opens `handle` (or fails with its errno) and takes its facts as the current directory.
bool enter(DirectoryTree& tree, int handle, OutputPlace& place) {
  if (handle < 0) {
    place = refused(std::move(place), WalkRefusal::system_error, -handle);
    return false;
  }
  place.dir = DirHandle(tree, handle);
  if (int err = tree.look_at(handle, place.dir_facts); err != 0) {
    place = refused(std::move(place), WalkRefusal::system_error, err);
    return false;
  }
  return true;
}

enum class Purpose { output, input };

// The descriptor that a link's name in the process's descriptor directory stands for, or -1.
int descriptor_named(const std::string& part) {
  if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoi(part);
}

// Whether the link `part` in the current directory stands for an open descriptor of the
// process; then the place is that descriptor, what is open on it its existing file. The link
// is not followed: a pipe's or a socket's text leads nowhere, and a file's may have been
// renamed or removed since it was opened.
bool take_descriptor(DirectoryTree& tree, const std::string& part, OutputPlace& place) {
  int descriptor = descriptor_named(part);
  FileFacts facts;
  if (descriptor < 0 || tree.look_at_descriptor(place.dir.get(), descriptor, facts) != 0)
    return false;
  place.leaf = part;
  place.existing = facts;
  place.descriptor = descriptor;
  return true;
}

// What the sticky directory rules say of `facts`, found in the current directory.
WalkRefusal sticky_refusal(DirectoryTree& tree, const OutputPlace& place, const FileFacts& facts,
                           bool last, Purpose purpose) {
  if (S_ISLNK(facts.mode) && !link_may_be_followed(place.dir_facts, facts, tree.user()))
    return WalkRefusal::protected_link;
  if (!hard_link_may_be_used(place.dir_facts, facts)) return WalkRefusal::protected_hard_link;
  if (last && purpose == Purpose::output &&
      !existing_may_be_opened(place.dir_facts, facts, tree.user()))
    return WalkRefusal::protected_file;
  return WalkRefusal::none;
}

OutputPlace walk(DirectoryTree& tree, const std::string& name, Purpose purpose) {
  OutputPlace place;
  std::deque<std::string> rest = components(name);
  bool to_directory = !name.empty() && name.back() == '/';
  if (purpose == Purpose::input && rest.empty() && !to_directory)
    return refused(std::move(place), WalkRefusal::system_error, ENOENT);
  if (purpose == Purpose::output && (rest.empty() || to_directory))
    return refused(std::move(place), WalkRefusal::system_error, EISDIR);
  if (!enter(tree, tree.open_start(name[0] == '/'), place)) return place;
  int links = 0;
  while (!rest.empty()) {
    std::string part = std::move(rest.front());
    rest.pop_front();
    bool last = rest.empty();
    FileFacts facts;
    if (int err = tree.look(place.dir.get(), part, facts); err != 0) {
      if (err != ENOENT || !last) return refused(std::move(place), WalkRefusal::system_error, err);
      place.leaf = part;
      return place;
    }
    if (S_ISLNK(facts.mode) && ++links > kMaxLinks)
      return refused(std::move(place), WalkRefusal::system_error, ELOOP);
    if (WalkRefusal why = sticky_refusal(tree, place, facts, last, purpose);
        why != WalkRefusal::none)
      return refused(std::move(place), why, EACCES);
    if (S_ISLNK(facts.mode) && last && purpose == Purpose::output &&
        take_descriptor(tree, part, place))
      return place;
    if (S_ISLNK(facts.mode)) {
      std::string text;
      if (int err = tree.read_link(place.dir.get(), part, text); err != 0)
        return refused(std::move(place), WalkRefusal::system_error, err);
      if (text.empty()) return refused(std::move(place), WalkRefusal::system_error, ENOENT);
      std::deque<std::string> more = components(text);
      rest.insert(rest.begin(), more.begin(), more.end());
      if (text[0] == '/' && !enter(tree, tree.open_start(true), place)) return place;
      continue;
    }
    if (last && (purpose == Purpose::output || !to_directory || S_ISDIR(facts.mode))) {
      place.leaf = part;
      place.existing = facts;
      return place;
    }
    if (!S_ISDIR(facts.mode)) return refused(std::move(place), WalkRefusal::system_error, ENOTDIR);
    if (!enter(tree, tree.open_directory(place.dir.get(), part), place)) return place;
  }
  return refused(std::move(place), WalkRefusal::system_error, EISDIR);
}

}  // namespace

DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  std::swap(tree_, other.tree_);
  std::swap(handle_, other.handle_);
  return *this;
}

void DirHandle::reset() {
  if (tree_ != nullptr && handle_ >= 0) tree_->close(handle_);
  handle_ = -1;
}

OutputPlace walk_to_output(DirectoryTree& tree, const std::string& name) {
  return walk(tree, name, Purpose::output);
}

OutputPlace walk_to_input(DirectoryTree& tree, const std::string& name) {
  return walk(tree, name, Purpose::input);
}

}  // namespace vxt
