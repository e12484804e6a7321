#pragma once
// Registration of the economy's designer-facing types (money, salary, upgrades and their actions)
// with the reflection registry.
namespace kitout {
class TypeRegistry;
void RegisterEconomyTypes(TypeRegistry& registry);
}  // namespace kitout
