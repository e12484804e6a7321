#pragma once
// TargetCharacter: how an action names the character it works on. Player is the package's player
// (Character::Player), Self the object the action runs on, Object a scene object set by the designer.
// Resolving reads the character on that object (or, for Self and Object, on its parents: actions often
// run on a child of the character). A small value record: copied with the action that holds it.
#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

class Character;

struct TargetCharacter {
  enum class Target : int32_t { Player = 0, Self = 1, Object = 2 };

  Target target = Target::Player;
  Ref<SceneObject> object;  // for Target::Object

  // The character named, or nullptr; `self` is the object the action runs on (may be null).
  Character* Resolve(SceneObject* self) const;
  // The scene object named (for Player the player's object), or nullptr.
  SceneObject* ResolveObject(SceneObject* self) const;
};

}  // namespace kitout
