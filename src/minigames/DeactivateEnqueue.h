#pragma once
// DeactivateEnqueue: puts its object back into the ObjectSpawner's pool `itemName` whenever the
// object is switched off. Nothing happens without a spawner, or when the object is being destroyed
// (a scene torn down).
#include <string>

#include "platform/engine/Component.h"

namespace kitout {

class DeactivateEnqueue : public Component {
 public:
  std::string itemName = "Ball";

 protected:
  void OnDisable() override;
};

}  // namespace kitout
