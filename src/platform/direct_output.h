#pragma once

#include <memory>

#include "platform/file_system.h"
#include "platform/output_target.h"

namespace vxt {

/// A target that exists and is not a regular file (a device, a FIFO): written directly, as a
/// shell redirection does.
std::unique_ptr<OutputFile> open_direct_output(OutputTarget target);

}  // namespace vxt
