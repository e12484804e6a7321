#pragma once
// JSON pointers (RFC 6901) as the content readers print them after a file name ("file#/a/0/b").
// A member name is one reference token: '~' is written "~0" and '/' is written "~1", so a pointer
// names exactly one value even when member names hold those characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace kitout {

// Appends `name` to `out` as one reference token (without the leading '/').
inline void AppendPointerToken(std::string& out, std::string_view name) {
  for (char c : name) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
}

// `name` as one reference token.
inline std::string PointerToken(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  AppendPointerToken(out, name);
  return out;
}

// The pointer of member `name` of the value at `pointer`.
inline std::string PointerToMember(std::string_view pointer, std::string_view name) {
  std::string out(pointer);
  out += '/';
  AppendPointerToken(out, name);
  return out;
}

// The pointer of element `index` of the array at `pointer`.
inline std::string PointerToElement(std::string_view pointer, size_t index) {
  std::string out(pointer);
  out += '/';
  out += std::to_string(index);
  return out;
}

}  // namespace kitout
