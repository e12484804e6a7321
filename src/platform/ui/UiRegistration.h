#pragma once
// Registers the interface toolkit's components and their designer-set values with the registry.
namespace kitout {
class TypeRegistry;
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace kitout
