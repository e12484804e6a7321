#pragma once
// Layers: the 32 numbered layers of scene objects and their names. Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; the others
// are named by designer data (PhysicsSettings) or by the app at start-up. Names are process-wide
// configuration, like the type registry: set them before content that uses them is read.
// A mask has bit i set for layer i; -1 is every layer.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kitout {

class Layers {
 public:
  static constexpr int32_t kCount = 32;
  static constexpr int32_t kAllLayers = -1;
  static constexpr int32_t kDefault = 0;
  static constexpr int32_t kIgnoreRaycast = 2;

  // The layer of that name, or -1 when no layer has it.
  static int32_t NameToLayer(std::string_view name);
  // The name of a layer ("" when unnamed or out of range).
  static const std::string& LayerToName(int32_t layer);
  // Names (or renames) a layer; an empty name clears it. False for a layer out of range.
  static bool SetLayerName(int32_t layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  static int32_t GetMask(std::initializer_list<std::string_view> names);
  // The built-in names only.
  static void ResetNames();

  static bool InMask(int32_t layer, int32_t mask) {
    return layer >= 0 && layer < kCount && (static_cast<uint32_t>(mask) >> layer) & 1u;
  }
};

}  // namespace kitout
