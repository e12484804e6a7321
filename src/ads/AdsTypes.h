#pragma once
// Registration of the ads and analytics types with the reflection registry.

namespace kitout {

class TypeRegistry;

void RegisterAdsTypes(TypeRegistry& registry);

}  // namespace kitout
