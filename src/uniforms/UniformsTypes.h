#pragma once
// Registration of the uniforms subsystem's designer-facing types with the reflection registry.
namespace kitout {
class TypeRegistry;
void RegisterUniformsTypes(TypeRegistry& registry);
}  // namespace kitout
