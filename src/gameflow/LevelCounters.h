#pragma once
// Conversions of the script package's Number variables to the two level counters.
#include <cstdint>

#include "platform/data/Value.h"

namespace kitout::levels {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); saturated to the
// int32 range; a NaN, a missing value or a non-number reads 0. Computed explicitly, so the result does
// not depend on the floating-point rounding mode.
int32_t RoundHalfToEven(const Value& v);
// Truncated toward zero (2.9 -> 2, -2.9 -> -2); saturated and defaulted as above.
int32_t Truncate(const Value& v);

// The global variable `name` converted with the functions above (0 without the variable).
int32_t ReadRounded(const char* name);
int32_t ReadTruncated(const char* name);
// Stores `value` into the Number variable `name`; when the variable does not exist it is defined (not
// saved) with a warning, so the counter still works for the rest of the run.
void WriteNumber(const char* name, int32_t value);

}  // namespace kitout::levels
