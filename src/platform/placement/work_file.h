#pragma once

#include <memory>

#include "platform/placement/file_system.h"

namespace vxt {

/// The run's work file: an anonymous file in TMPDIR that no failure can leave behind.
std::unique_ptr<WorkFile> create_anonymous_work_file();

}  // namespace vxt
