#pragma once

namespace vxt {

/// What could not be done to the input or the output, as the line of our own says it.
inline constexpr char kCannotOpenInput[] = "cannot open the input";
inline constexpr char kCannotReadInput[] = "cannot read the input";
inline constexpr char kCannotCreateOutput[] = "cannot create the output";
inline constexpr char kCannotWriteOutput[] = "cannot write the output";
inline constexpr char kCannotPlaceOutput[] = "cannot put the output in place";

}  // namespace vxt
