#pragma once
// The support view of a data folder (`kitout data show`): the saved record file, decoded member by
// member, and every key of the key-value store with its type and value. Looking never creates or
// changes anything. Texts from the files are escaped so control characters cannot reach the terminal.
#include <filesystem>
#include <ostream>
#include <string_view>

namespace kitout {

// Prints to `out`; problems go to `err`. Returns 0, or 1 when the saved record or the store is damaged
// or cannot be read (the rest is still printed).
int ShowDataFolder(const std::filesystem::path& folder, std::string_view recordFileName, std::ostream& out,
                   std::ostream& err);

// Text for display: quotes, backslashes and control characters (C0, DEL, C1) escaped.
std::string EscapeForDisplay(std::string_view text);

}  // namespace kitout
