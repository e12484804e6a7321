/*
 * Keeps one table of language names and values that serves both the full listing and the search by
 * number, and logs what a requested number stands for.
 */
#include "localization/SystemLanguageCustom.h"

#include "platform/engine/Log.h"

namespace kitout {

namespace {
using L = SystemLanguageCustom;
// Kept in the enum's declaration order, which the header promises to callers; a new enum member
// needs its own entry here to be found by name.
constexpr std::pair<const char*, SystemLanguageCustom> kMembers[] = {
    {"Afrikaans", L::Afrikaans}, {"Arabic", L::Arabic}, {"Basque", L::Basque}, {"Belarusian", L::Belarusian},
    {"Bulgarian", L::Bulgarian}, {"Catalan", L::Catalan}, {"Chinese", L::Chinese}, {"Czech", L::Czech},
    {"Danish", L::Danish}, {"Dutch", L::Dutch}, {"English", L::English}, {"Estonian", L::Estonian},
    {"Faroese", L::Faroese}, {"Finnish", L::Finnish}, {"French", L::French}, {"German", L::German},
    {"Greek", L::Greek}, {"Hebrew", L::Hebrew}, {"Hungarian", L::Hungarian}, {"Icelandic", L::Icelandic},
    {"Indonesian", L::Indonesian}, {"Italian", L::Italian}, {"Japanese", L::Japanese}, {"Korean", L::Korean},
    {"Latvian", L::Latvian}, {"Lithuanian", L::Lithuanian}, {"Norwegian", L::Norwegian}, {"Polish", L::Polish},
    {"Portuguese", L::Portuguese}, {"Romanian", L::Romanian}, {"Russian", L::Russian},
    {"SerboCroatian", L::SerboCroatian}, {"Slovak", L::Slovak}, {"Slovenian", L::Slovenian},
    {"Spanish", L::Spanish}, {"Swedish", L::Swedish}, {"Thai", L::Thai}, {"Turkish", L::Turkish},
    {"Ukrainian", L::Ukrainian}, {"Vietnamese", L::Vietnamese}, {"ChineseSimplified", L::ChineseSimplified},
    {"ChineseTraditional", L::ChineseTraditional}, {"Unknown", L::Unknown}, {"Malay", L::Malay},
};
}  // namespace

// The span views static storage, so it stays valid for the whole run and copies nothing.
std::span<const std::pair<const char*, SystemLanguageCustom>> SystemLanguageCustomMembers() { return kMembers; }

std::optional<std::string> SystemLanguageCustomName(int32_t value) {
  // The values are distinct, so the first match is the only one. 0 yields "Unknown", not an empty
  // result.
  for (const auto& [name, member] : kMembers)
    if (static_cast<int32_t>(member) == value) return std::string(name);
  return std::nullopt;
}

void SetLocalizationLanguage::SetLanguage(int32_t language) {
  Log::Info("Trying to set language " + std::to_string(language));
  // 10 logs both lines, the second with "Spanish"; 23 is no member and logs just the first.
  if (auto name = SystemLanguageCustomName(language)) Log::Info("Setting language to " + *name);
}

}  // namespace kitout
