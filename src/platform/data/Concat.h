#pragma once
// Concat: joins text pieces in one allocation. Used for messages instead of chains of operator+,
// which GCC 12 misreports under -Wrestrict.
#include <initializer_list>
#include <string>
#include <string_view>

namespace kitout {

inline std::string Concat(std::initializer_list<std::string_view> parts) {
  size_t n = 0;
  for (std::string_view p : parts) n += p.size();
  std::string out;
  out.reserve(n);
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace kitout
