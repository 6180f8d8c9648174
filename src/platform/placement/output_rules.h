#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace vxt {

/// What the rules need to know of a file or a directory (as lstat tells it).
struct FileFacts {
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  nlink_t nlink = 1;
  dev_t dev = 0;
  ino_t ino = 0;
};

/// The facts of a stat result.
FileFacts facts_of(const struct stat& info);

/// The mode of a new file made with `requested` in a directory whose default ACL is `acl` (the
/// value of its system.posix_acl_default, `size` bytes), as the kernel gives it: `requested`
/// less what the ACL's owner, mask (else group) and other entries leave out, the umask unused.
/// -1 where the value holds no whole ACL.
int mode_under_default_acl(const char* acl, size_t size, mode_t requested);

/// The same file: the same device and inode.
bool same_file(const FileFacts& a, const FileFacts& b);

/// A sticky directory that everybody may write, such as /tmp.
bool is_open_sticky(const FileFacts& dir);

/// The kernel's protected_symlinks rule, whatever the machine's setting: in an open sticky
/// directory a link is followed only when it belongs to `user` or to the directory's owner.
/// Otherwise another user could steer the output anywhere.
bool link_may_be_followed(const FileFacts& dir, const FileFacts& link, uid_t user);

/// Its counterparts protected_regular and protected_fifos: in an open sticky directory an
/// existing regular file or FIFO is opened only when it belongs to `user` or to the directory's
/// owner. Otherwise a planted file could keep its planter as owner, or a planted FIFO could
/// receive the whole output.
bool existing_may_be_opened(const FileFacts& dir, const FileFacts& file, uid_t user);

/// Their counterpart protected_hardlinks, whatever the machine's setting. The kernel lets a
/// user make a second name for a file that they do not own only when it is a regular file,
/// neither set-user-ID nor a set-group-ID program, that they may read and write (root may
/// always). Who made a name in an open sticky directory cannot be told, and anybody may make
/// one there; so a file with more than one name found there is read or written only when every
/// user could have made that name: else another user could have a run read or overwrite a file
/// that they may not touch themselves. Directories, whose names are counted otherwise, pass.
bool hard_link_may_be_used(const FileFacts& dir, const FileFacts& file);

/// How an output is put in place, by what is at the target's name.
enum class Placement {
  create_new,      ///< nothing there: a new file takes the name
  replace,         ///< a regular file with one name (or none left): a new file is renamed over it
  write_through,   ///< a regular file with other names: its own content is rewritten
  write_directly,  ///< a FIFO or a device: written as it is, as a shell redirection does
  refuse,          ///< a directory
};

/// The placement for `existing` (lstat of the target; not a link), or for no file. A replace
/// falls back to writing through when the new file cannot keep the owner or the attributes.
Placement placement_for(const std::optional<FileFacts>& existing);

/// What the file at the target's name is at the moment of the commit.
enum class CommitCheck {
  go,        ///< the file planned at set-up, or any file where renaming over it is the plan
  is_input,  ///< the input file: writing it would lose the drawing
  swapped,   ///< another file took the name of a file that is written into
};

/// For a commit that writes into the file `planned`, having opened `found` at its name.
CommitCheck check_written_file(const FileFacts& planned, const FileFacts& found,
                               const FileFacts& input);

/// For a commit by rename: `found` is what the name now holds, not followed and followed
/// (either may be missing).
CommitCheck check_renamed_over(const std::optional<FileFacts>& found,
                               const std::optional<FileFacts>& found_followed,
                               const FileFacts& input);

}  // namespace vxt
