/*
 * Switches the parent off before telling listeners; without a parent, only the listeners are told.
 */
#include "minigames/OnDeadAction.h"

#include "platform/engine/Transform.h"

namespace kitout {

void OnDeadAction::OnDead() {
  if (Transform* parent = GetTransform()->Parent()) parent->Owner()->SetActive(false);
  onDead.Invoke();
}

}  // namespace kitout
