#pragma once
// Non-throwing reading of number text, for the hot paths of the simplifier.
#include <string_view>

namespace geomira {

// Reads the whole text as number text (see IsNumberText); stores the value when
// `value` is not null. A finite text beyond the range reads as an infinity
// (or zero, for a tiny one).
bool ParseNumberText(std::string_view text, long double* value);

}  // namespace geomira
