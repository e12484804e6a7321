#pragma once
// Registration of the game's own script actions, conditions and trigger sources.

namespace kitout {

class TypeRegistry;

void RegisterScriptingTypes(TypeRegistry& registry);

}  // namespace kitout
