#pragma once
// Registers the render module's components and their designer-set values with the registry.
namespace kitout {
class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace kitout
