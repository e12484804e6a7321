#pragma once
// Resource paths: "Folder/Name" relative to the content root, '/' separated, without extension.
// Paths come from content files and game data, so they are checked before they touch the file
// system: no absolute paths, no "." or ".." pieces, no empty pieces, no backslashes, colons or
// control characters. Only such paths can name a file, so none can reach outside the root.
#include <string_view>

namespace kitout {

inline bool IsValidResourcePath(std::string_view path, bool allowEmpty = false) {
  if (path.empty()) return allowEmpty;
  if (path.size() > 1024) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view piece = path.substr(start, end - start);
    if (piece.empty() || piece == "." || piece == "..") return false;
    for (char c : piece)
      if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace kitout
