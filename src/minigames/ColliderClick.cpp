/*
 * Turns a pointer press into onClick, dropped while the component is inactive or disabled.
 */
#include "minigames/ColliderClick.h"

namespace kitout {

void ColliderClick::OnMouseDown() {
  if (IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace kitout
