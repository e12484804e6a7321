#pragma once
// Colours are RGBA in linear 0..1 floats (glm::vec4: r, g, b, a). A plain alias keeps colours usable
// with every glm operation and with the tweening helpers without conversions.
#include <glm/glm.hpp>

namespace kitout {

using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kGray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace colors

// Linear blend of every channel, t clamped to 0..1.
inline Color LerpColor(const Color& a, const Color& b, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return a + (b - a) * t;
}

}  // namespace kitout
