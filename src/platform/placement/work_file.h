#pragma once

#include <memory>

#include "platform/placement/file_system.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// The run's work file: an anonymous file in TMPDIR that no failure can leave behind.
std::unique_ptr<WorkFile> create_anonymous_work_file(FileOperations& ops);

}  // namespace vxt
