#pragma once
// PhysicsSettings: the designer's physics settings as a data asset (content/PhysicsSettings.asset.json
// by convention): layer names by number, gravity, and pairs of layers that ignore each other.
//   { "type": "PhysicsSettings", "fields": { "layers": {"8": "Ground", "9": "Pickups"},
//     "gravity2D": [0, -9.81], "ignoreCollisions": [{"a": "Pickups", "b": "Pickups"}] } }
// Layer names take effect when the asset is loaded (so load it before content that names layers);
// Apply() also sets the running worlds' gravity and layer pairs.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/DataAsset.h"

namespace kitout {

class PhysicsSettings final : public DataAsset {
 public:
  struct LayerPair {
    std::string a, b;
  };

  std::map<int32_t, std::string> layers;
  glm::vec2 gravity2D{0.0f, -9.81f};
  std::vector<LayerPair> ignoreCollisions;

  void OnAfterLoad() override;
  // Names the layers, and sets the gravity and ignored pairs of the running engine's worlds.
  void Apply() const;
  // Names the layers only; false (and a logged error naming the asset) for a number outside 0..31.
  bool ApplyLayerNames() const;
};

}  // namespace kitout
