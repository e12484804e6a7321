#pragma once
// Registers the camera module's components and their designer-set values with the registry.
namespace kitout {
class TypeRegistry;
void RegisterCameraTypes(TypeRegistry& registry);
}  // namespace kitout
