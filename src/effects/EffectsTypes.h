#pragma once
// Registration of the effects' designer-facing types (sound manager, pools and particles) with the
// reflection registry (called by RegisterGameModule).
namespace kitout {
class TypeRegistry;
void RegisterEffectsTypes(TypeRegistry& registry);
}  // namespace kitout
