#pragma once

namespace vxt {

/// The two string records: S, set in the text fonts, and K, a Japanese string, set in the
/// Japanese fonts with every byte as wide as the next.
enum class StringKind { s, k };

}  // namespace vxt
