#pragma once
// Short number forms for money, prices and amounts (12.3K, 1.2B) and grouped digits.
//
// A short form takes the range of n, subtracts the range's offset, divides by its scale, rounds half
// away from zero to at most the range's decimals, drops trailing zeros (and the separator when no
// decimals remain) and appends the suffix. The arithmetic is exact: integer forms work on integers,
// the float form on the exact decimal value of the float, so range edges never drift.
// The decimal separator is "." and the group separator ",". Negative numbers are plain digits.
#include <cstdint>
#include <string>

namespace kitout {

class StringExtensions {
 public:
  // The money label: plain digits up to 9,999, then K, M and B without decimals.
  static std::string FormatNumberOver10K(int64_t n);
  // Prices: plain digits below 1,000, then K, M and B with up to two decimals.
  static std::string FormatNumber(int64_t n);
  // Coin rewards: up to 9,999,999 digits grouped as "##,###,###" (0 gives an empty text), above that
  // FormatNumber.
  static std::string FormatNumberOverTenMillion(int64_t n);
  // Amounts: below 10,000 two fixed decimals, then K, M and B.
  static std::string FormatNumber(float n);

  // Overloads so a 32-bit argument is not ambiguous between the integer and the float form.
  static std::string FormatNumber(int32_t n) { return FormatNumber(static_cast<int64_t>(n)); }
  static std::string FormatNumberOver10K(int32_t n) { return FormatNumberOver10K(static_cast<int64_t>(n)); }
  static std::string FormatNumberOverTenMillion(int32_t n) {
    return FormatNumberOverTenMillion(static_cast<int64_t>(n));
  }
};

}  // namespace kitout
