#pragma once

#include <string_view>

namespace vxt {

/// The first line of every VXT file.
inline constexpr std::string_view kVxtHeader = " Vextal VXT file";

}  // namespace vxt
