#pragma once
// Registration of the windows, the pop-up records and the interface widgets with the reflection
// registry (called by RegisterGameModule).

namespace kitout {

class TypeRegistry;

void RegisterWindowsTypes(TypeRegistry& registry);
// The windows around a level and their script actions; after the ads types (the reward window embeds
// an ad action).
void RegisterGameplayWindowsTypes(TypeRegistry& registry);

}  // namespace kitout
