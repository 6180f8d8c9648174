#pragma once

#include "platform/placement/output_rules.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// Gives the new file `fd` what the existing file `old_fd` has besides its bytes, as `cp -a`
/// does: owner and group, mode, and the extended attributes (the ACL is one of them), each
/// copied by descriptor; attributes that the new file got but the old one lacks (an inherited
/// default ACL) go. `old` is what fstat tells of `old_fd`. 0, or the errno of the first
/// one that could not be kept.
int keep_attributes(FileOperations& ops, int fd, int old_fd, const FileFacts& old);

}  // namespace vxt
