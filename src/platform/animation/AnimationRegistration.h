#pragma once
// Registers the animation module's components and their designer-set values with the registry.
namespace kitout {
class TypeRegistry;
void RegisterAnimationTypes(TypeRegistry& registry);
}  // namespace kitout
