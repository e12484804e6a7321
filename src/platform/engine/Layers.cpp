/*
 * Keeps one process-wide table of layer names, created with the built-in names on first use, and
 * converts between names, indices and bit masks. Lookups, renames and resets all work on that same
 * table.
 */
#include "platform/engine/Layers.h"

#include <array>

namespace kitout {
namespace {

std::array<std::string, Layers::kCount> BuiltInNames() {
  std::array<std::string, Layers::kCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = BuiltInNames();
  return names;
}

}  // namespace

// Unnamed layers hold empty strings, so an empty name is rejected first or it would match one of
// them. If two layers share a name, the lowest index wins.
int32_t Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int32_t i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// The reference points into the live table, so a later rename or reset changes the text it shows.
const std::string& Layers::LayerToName(int32_t layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetLayerName(int32_t layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

int32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int32_t layer = NameToLayer(n);
    // "Water" and "UI" give 16 | 32 = 48. The shift is unsigned because layer 31 uses the sign
    // bit.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int32_t>(mask);
}

void Layers::ResetNames() { Names() = BuiltInNames(); }

}  // namespace kitout
