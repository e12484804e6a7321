#pragma once

namespace kitout {

class TypeRegistry;

// Registers the scene catalogue, the mini-game rotation asset and the game's script action.
void RegisterMinigamesTypes(TypeRegistry& registry);

}  // namespace kitout
