/*
 * Hands a switched-off object back for reuse; the destroying checks keep a dying one out.
 */
#include "minigames/DeactivateEnqueue.h"

#include "minigames/ObjectSpawner.h"

namespace kitout {

void DeactivateEnqueue::OnDisable() {
  if (IsDestroying() || Owner()->IsDestroying()) return;
  if (ObjectSpawner* spawner = ObjectSpawner::Instance()) spawner->Enqueue(itemName, Owner());
}

}  // namespace kitout
