/*
 * Combines group settings by walking from an object up through its parents with one shared helper,
 * whose callback either multiplies on or stops the walk. An object with no enabled groups gets
 * alpha 1, allows interaction and blocks raycasts.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace kitout {
namespace {

// Calls fn for each enabled group from the object upwards, stopping after one that ignores parents
// or when fn returns false.
template <class F>
void ForEachGroup(const SceneObject* object, F&& fn) {
  for (const Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
    bool stop = false;
    for (const auto& c : t->Owner()->Components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->Enabled() || g->IsDestroying()) continue;
      if (!fn(*g)) return;
      // Other groups on the same object are still visited; only the parents are cut off.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  // std::clamp would let NaN through, and it would spoil every product below this group.
  if (std::isnan(alpha)) return;
  m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::GroupAlpha(const SceneObject* object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject* object) {
  bool allowed = true;
  // The assignment is also the return value, so the first refusal ends the walk.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
  return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject* object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.BlocksRaycasts(); });
  return blocks;
}

}  // namespace kitout
