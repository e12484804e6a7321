#pragma once
// Registration of the effects' designer-facing types (pools and particles) with the reflection registry.
namespace kitout {
class TypeRegistry;
void RegisterEffectsTypes(TypeRegistry& registry);
}  // namespace kitout
