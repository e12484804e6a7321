#pragma once
// Registers the physics module's components, settings and enumerations with the registry.
namespace kitout {
class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace kitout
