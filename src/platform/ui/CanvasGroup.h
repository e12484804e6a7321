#pragma once
// CanvasGroup: opacity, interactable and blocks-input settings of an interface subtree. The values a
// child sees combine every enabled group on it and its parents, up to and including the first group
// that ignores its parents: opacities multiply, interactable and blocks-input hold only when all agree.
#include "platform/engine/Component.h"

namespace kitout {

class CanvasGroup final : public Component {
 public:
  float Alpha() const { return m_alpha; }
  // Kept inside 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { m_ignoreParentGroups = v; }

  // The combined values for an object of an interface tree.
  static float GroupAlpha(const SceneObject* object);
  static bool GroupsAllowInteraction(const SceneObject* object);
  static bool GroupsBlockRaycasts(const SceneObject* object);

 private:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace kitout
