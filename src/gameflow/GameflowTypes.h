#pragma once

namespace kitout {

class TypeRegistry;

// Registers the game loop, levels and road types (components, the levels database).
void RegisterGameflowTypes(TypeRegistry& registry);

}  // namespace kitout
