#pragma once
// Registration of the sound manager and the object pool with the reflection registry (called by
// RegisterGameModule).

namespace kitout {

class TypeRegistry;

void RegisterEffectsTypes(TypeRegistry& registry);

}  // namespace kitout
