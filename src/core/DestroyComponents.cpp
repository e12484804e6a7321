/*
 * Destroys the listed components once; a repeat call finds the list empty.
 */
#include "core/DestroyComponents.h"

namespace kitout {

void DestroyComponents::DestroyBehaviours() {
  for (const Ref<Component>& behaviour : behaviours)
    if (Component* c = behaviour.Get()) Object::Destroy(c);
  behaviours.clear();
}

}  // namespace kitout
