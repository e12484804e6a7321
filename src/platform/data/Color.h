#pragma once
// Color: a linear RGBA colour with float channels in [0, 1] (values outside are kept, not clamped).
#include <cstdint>
#include <string_view>

namespace kitout {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;

  // From 8-bit channels, as "#RRGGBBAA" text gives them.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); false, leaving `out` alone, for other text.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace kitout
