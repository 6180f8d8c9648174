/*
 * Decides from file facts alone how an output may be reached, placed and committed; nothing here
 * makes a system call. Callers turn a stat result into FileFacts, and the rules then work on
 * modes, owners, link counts and the device and inode pair. The sticky-directory rules restrict
 * nothing outside an open sticky directory, and the commit checks compare what the name holds with
 * the input.
 */
#include "platform/placement/output_rules.h"

#include <sys/stat.h>

namespace vxt {

int mode_under_default_acl(const char* acl, size_t size, mode_t requested) {
  // A version word (2), then entries of a 16-bit tag, 16-bit permissions and a 32-bit id,
  // little-endian.
  constexpr size_t kHeader = 4;
  constexpr size_t kEntry = 8;
  // Through unsigned char, so that a byte of 0x80 or more is not sign-extended into the upper
  // bits.
  auto word = [acl](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(acl[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(acl[at + 1])) << 8;
  };
  // The size is tested first, so word(0) has its bytes: 28 is 4 + 3 * 8 and passes, 27 is refused.
  if (size < kHeader || (size - kHeader) % kEntry != 0 || word(0) != 2) return -1;
  int owner = -1, group = -1, mask = -1, other = -1;
  for (size_t at = kHeader; at < size; at += kEntry) {
    int permissions = static_cast<int>(word(at + 2) & 7);
    switch (word(at)) {
      case 0x01: owner = permissions; break;
      case 0x04: group = permissions; break;
      case 0x10: mask = permissions; break;
      case 0x20: other = permissions; break;
      // Entries for named users and groups do not shape the mode.
      default: break;
    }
  }
  if (owner < 0 || group < 0 || other < 0) return -1;
  // A mask stands in for the group entry: group 4 with mask 6 gives the middle digit 6.
  int middle = mask >= 0 ? mask : group;
  return static_cast<int>(requested) & (owner << 6 | middle << 3 | other);
}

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

bool hard_link_may_be_used(const FileFacts& dir, const FileFacts& file) {
  if (!is_open_sticky(dir) || S_ISDIR(file.mode) || file.nlink <= 1) return true;
  constexpr mode_t kEverybodyReadsAndWrites = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
  // Both bits count together: 02676 is such a program, 02666 is not.
  bool setgid_program = (file.mode & (S_ISGID | S_IXGRP)) == (S_ISGID | S_IXGRP);
  return S_ISREG(file.mode) && (file.mode & S_ISUID) == 0 && !setgid_program &&
         (file.mode & kEverybodyReadsAndWrites) == kEverybodyReadsAndWrites;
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
  // The input is tested first, so it is reported even where it is also the planned file.
  if (same_file(found, input)) return CommitCheck::is_input;
  return same_file(found, planned) ? CommitCheck::go : CommitCheck::swapped;
}

CommitCheck check_renamed_over(const std::optional<FileFacts>& found,
                               const std::optional<FileFacts>& found_followed,
                               const FileFacts& input) {
  // A link has an inode of its own, so only the followed facts show that it leads to the input.
  if ((found && same_file(*found, input)) || (found_followed && same_file(*found_followed, input)))
    return CommitCheck::is_input;
  return CommitCheck::go;
}

}  // namespace vxt
