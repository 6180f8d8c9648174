#pragma once

#include <memory>

#include "platform/placement/file_system.h"
#include "platform/placement/output_target.h"

namespace vxt {

/// A target that exists and is not a regular file (a device, a FIFO): written directly, as a
/// shell redirection does, but only when it is the file `planned` at set-up. The open neither
/// follows a link nor, for a FIFO that has a reader, waits; one without a reader yet is waited
/// for with the signals free, so that Ctrl-C ends the wait.
std::unique_ptr<OutputFile> open_direct_output(OutputTarget target, const FileFacts& planned);

/// A target that is the process's open descriptor `descriptor` (`/dev/stdout`): written through
/// a copy of it, where its redirection left it, as standard output is; only while it is the
/// file `planned` at set-up, and never when it is the input.
std::unique_ptr<OutputFile> open_descriptor_output(OutputTarget target, int descriptor,
                                                   const FileFacts& planned);

}  // namespace vxt
