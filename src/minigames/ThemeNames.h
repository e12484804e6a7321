#pragma once
// The names of the scene catalogue's places (themes) in the player's language. A catalogue entry keeps
// its plain name (the interface atlas and the scripts know the place by it); its shown name comes from
// the texts table under the tag "theme.<name's letters and digits in lower case>.name", so "Fire
// Station" reads theme.firestation.name. Main thread only.
#include <string>
#include <string_view>

namespace kitout {

std::string ThemeNameTag(std::string_view name);
// The tag's text in the current language; the name itself when the table has no text for it (or no
// localization manager is loaded).
std::string LocalizedThemeName(const std::string& name);

}  // namespace kitout
