#pragma once
// Registration of the drag, throw and spawn pieces and of the scoreboard with the registry.
namespace kitout {
class TypeRegistry;
void RegisterMechanicsTypes(TypeRegistry& registry);
void RegisterScoreBoardTypes(TypeRegistry& registry);
}  // namespace kitout
