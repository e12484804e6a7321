/*
 * Supplies the default tint target and combines an element's own flag, its active state and its
 * groups into one answer.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace kitout {

void Selectable::Awake() {
  // An already assigned graphic is kept; otherwise the one on this object is used.
  if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return m_interactable && IsActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(Owner());
}

}  // namespace kitout
