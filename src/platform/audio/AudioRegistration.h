#pragma once
// Registers the audio module's components and their designer-set values with the registry.
namespace kitout {
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace kitout
