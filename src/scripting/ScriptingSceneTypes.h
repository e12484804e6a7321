#pragma once
// Registers the scene, camera, variable and character actions and conditions of the scripting
// package's extensions.
namespace kitout {

class TypeRegistry;

void RegisterScriptingSceneTypes(TypeRegistry& registry);

}  // namespace kitout
