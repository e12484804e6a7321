#pragma once
// Designer-data types of the package's characters, inventory, localized strings and transitions.

namespace kitout {

class TypeRegistry;

// Character, PlayerCharacter, TouchStick, CharacterAnimator (with AvatarMask and CharacterState),
// TargetCharacter, the inventory's items, catalogue, holders, equipment and pickups, LocString and
// ColorFade. Safe to call again (registration replaces).
void RegisterCharacterTypes(TypeRegistry& registry);

}  // namespace kitout
