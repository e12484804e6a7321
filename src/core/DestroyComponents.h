#pragma once
// DestroyComponents: destroys a designer-set list of components on request (bound to callbacks).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class DestroyComponents : public Component {
 public:
  std::vector<Ref<Component>> behaviours;

  // Destroys every listed component in list order (missing ones are skipped), then empties the list.
  void DestroyBehaviours();
};

}  // namespace kitout
