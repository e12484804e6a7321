#pragma once
// Registration of the windows, the pop-up records and the interface widgets with the reflection
// registry (called by RegisterGameModule).

namespace kitout {

class TypeRegistry;

void RegisterWindowsTypes(TypeRegistry& registry);

}  // namespace kitout
