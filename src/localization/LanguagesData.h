#pragma once
// LanguagesData: one language the game offers, by LCID, with its display name.
#include <cstdint>
#include <string>

#include "platform/services/CultureInfo.h"

namespace kitout {

struct LanguagesData {
  int32_t Id = 0;
  std::string Name;

  // "{Name} ({Id})", for example "English (9)": the language's header in both exchange forms.
  std::string FullName() const { return Name + " (" + std::to_string(Id) + ")"; }
  // The platform's culture of `Id`; nullptr when the culture table does not know it.
  const CultureInfo* Culture() const { return CultureInfo::GetCultureInfo(Id); }

  friend bool operator==(const LanguagesData&, const LanguagesData&) = default;
};

}  // namespace kitout
