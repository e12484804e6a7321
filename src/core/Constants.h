/*
 * Turns colour texts into Color values at compile time and names the storage keys in one place, so
 * that readers and writers of a saved value use the same text.
 */
#pragma once
// Named constants shared by the game: the colours of the pop-up windows and the keys of the
// persistent key-value store.
#include "platform/data/Color.h"

namespace kitout {

namespace detail {
// Accepts both letter cases ('B' gives 11); a character that is not a hex digit counts as 0 and
// raises no error.
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}
constexpr uint8_t HexByte(const char* s) { return static_cast<uint8_t>(HexDigit(s[0]) * 16 + HexDigit(s[1])); }
// "#RRGGBB" or "#RRGGBBAA"; alpha 1 when the text has none.
template <size_t N>
constexpr Color HexColor(const char (&text)[N]) {
  // N includes the terminating zero: "#RRGGBB" has 7 characters, so N is 8, and the form with
  // alpha gives 10.
  static_assert(N == 8 || N == 10, "colour text is #RRGGBB or #RRGGBBAA");
  // Offset 1 skips the '#'. "#FFB638" gives 255, 182 (11 * 16 + 6) and 56, with alpha 255.
  return Color::FromBytes(HexByte(text + 1), HexByte(text + 3), HexByte(text + 5), N == 10 ? HexByte(text + 7) : 255);
}
}  // namespace detail

class Constants {
 public:
  struct Colors {
    static constexpr Color YellowButton = detail::HexColor("#FFB638");
    static constexpr Color GreenButton = detail::HexColor("#5EC86B");
    static constexpr Color BlueButton = detail::HexColor("#2F88F9");
    static constexpr Color Greyed = Color{0.35f, 0.35f, 0.35f, 1.0f};
    static constexpr Color BlueTitleBackground = detail::HexColor("#3E60E4FF");
    static constexpr Color GreenTitleBackground = detail::HexColor("#00AD9A");
    static constexpr Color PurpleTitleBackground = detail::HexColor("#7D16A6");
    static constexpr Color Blue = detail::HexColor("#3E60E4");
    static constexpr Color LightBlueButton = detail::HexColor("#4E93E9");
  };

  // Saved data is found by these texts, so changing one leaves the values already stored under the
  // old key unread.
  struct UserKeys {
    static constexpr const char* UserLanguage = "UserLanguage";
    static constexpr const char* NoAds = "NoAds";
    static constexpr const char* moneyStoreKey = "Money";
    static constexpr const char* TotalRevenue = "TotalRevenue";
    static constexpr const char* Level = "Level";
    static constexpr const char* CurrentKills = "CurrentKills";
    static constexpr const char* PlayerName = "PlayerName";
    static constexpr const char* TotalScore = "TotalScore";
    static constexpr const char* LastLevel = "LastLevel";
    static constexpr const char* TextureSelected = "TextureSelected";
    static constexpr const char* PlayerColor = "PlayerColor";
  };
};

}  // namespace kitout
