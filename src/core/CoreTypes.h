#pragma once
// Registration of the core services' designer-facing types with the reflection registry.
namespace kitout {
class TypeRegistry;
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace kitout
