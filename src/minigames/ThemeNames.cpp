/*
 * Builds a texts-table tag from a theme's plain name and looks it up, falling back to the plain
 * name.
 */
#include "minigames/ThemeNames.h"

#include "localization/LocalizationManager.h"

namespace kitout {

std::string ThemeNameTag(std::string_view name) {
  std::string tag = "theme.";
  for (const char c : name) {
    // Spaces, punctuation and non-ASCII bytes are dropped, so names that differ only in these
    // share one tag.
    if (c >= 'A' && c <= 'Z') tag += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) tag += c;
  }
  return tag + ".name";
}

std::string LocalizedThemeName(const std::string& name) {
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts) return name;
  const std::string tag = ThemeNameTag(name);
  return texts->HasLocalizedEntry(tag) ? texts->GetLocalizedEntry(tag) : name;
}

}  // namespace kitout
