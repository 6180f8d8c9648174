#include "platform/placement/output_rules.h"

#include <sys/stat.h>

namespace vxt {

FileFacts facts_of(const struct stat& info) {
  return FileFacts{info.st_mode, info.st_uid, info.st_gid, info.st_nlink, info.st_dev, info.st_ino};
}

bool same_file(const FileFacts& a, const FileFacts& b) { return a.dev == b.dev && a.ino == b.ino; }

bool is_open_sticky(const FileFacts& dir) {
  return (dir.mode & S_ISVTX) != 0 && (dir.mode & S_IWOTH) != 0;
}

bool link_may_be_followed(const FileFacts& dir, const FileFacts& link, uid_t user) {
  return !is_open_sticky(dir) || link.uid == user || link.uid == dir.uid;
}

bool existing_may_be_opened(const FileFacts& dir, const FileFacts& file, uid_t user) {
  if (!S_ISREG(file.mode) && !S_ISFIFO(file.mode)) return true;
  return !is_open_sticky(dir) || file.uid == user || file.uid == dir.uid;
}

Placement placement_for(const std::optional<FileFacts>& existing) {
  if (!existing) return Placement::create_new;
  mode_t mode = existing->mode;
  // No name at all: the file was removed or renamed over between the look-up and the stat (another
  // run putting its output in place), so whatever the name holds now is renamed over.
  if (S_ISREG(mode)) return existing->nlink <= 1 ? Placement::replace : Placement::write_through;
  return S_ISDIR(mode) ? Placement::refuse : Placement::write_directly;
}

CommitCheck check_written_file(const FileFacts& planned, const FileFacts& found,
                               const FileFacts& input) {
  if (same_file(found, input)) return CommitCheck::is_input;
  return same_file(found, planned) ? CommitCheck::go : CommitCheck::swapped;
}

CommitCheck check_renamed_over(const std::optional<FileFacts>& found,
                               const std::optional<FileFacts>& found_followed,
                               const FileFacts& input) {
  if ((found && same_file(*found, input)) || (found_followed && same_file(*found_followed, input)))
    return CommitCheck::is_input;
  return CommitCheck::go;
}

}  // namespace vxt
