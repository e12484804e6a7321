#pragma once
// Look-ups by type name through the reflection registry.
#include <cstdint>
#include <string_view>

namespace kitout {

class Utility {
 public:
  // Finds the type named `dataType`, reads its class-level value `singletonInstancePropertyName` (the
  // singleton) and on that the value `propertyName` as a 32-bit integer. 0 when the type, the
  // singleton or the property does not exist, or the value is not a number.
  static int32_t GetSingletonPropertyResult(std::string_view dataType, std::string_view propertyName,
                                            std::string_view singletonInstancePropertyName);
  // True when a registered type has the simple or the full name `typeName`.
  static bool TypeExists(std::string_view typeName);
};

}  // namespace kitout
