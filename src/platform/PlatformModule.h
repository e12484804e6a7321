#pragma once
// The platform layer's registration entry: every module's designer-data types in one call.
// Explicit (not static initialisers), because the platform is a static library.

namespace kitout {

class TypeRegistry;

// Tween, render, interface, camera, animation, audio, physics and script types (the package's core and
// its characters). The engine's own types and the primitive values come with the registry itself. Safe
// to call again (registration replaces).
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace kitout
