#pragma once
// Registers the weapons module's components and the damage record with the registry.
namespace kitout {
class TypeRegistry;
void RegisterWeaponsTypes(TypeRegistry& registry);
}  // namespace kitout
