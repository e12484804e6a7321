/*
 * Turns a designer's choice of target into a scene object or a character: Player skips the parent
 * search in Resolve, while Self and Object go through ResolveObject first, and null means nothing
 * was found.
 */
#include "platform/script/TargetCharacter.h"

#include "platform/script/Character.h"

namespace kitout {

SceneObject* TargetCharacter::ResolveObject(SceneObject* self) const {
  switch (target) {
    case Target::Player: {
      Character* player = Character::Player();
      return player ? player->Owner() : nullptr;
    }
    case Target::Self: return self;
    case Target::Object: return object.Get();
  }
  return nullptr;
}

Character* TargetCharacter::Resolve(SceneObject* self) const {
  if (target == Target::Player) return Character::Player();
  SceneObject* o = ResolveObject(self);
  return o ? o->GetComponentInParent<Character>() : nullptr;
}

}  // namespace kitout
