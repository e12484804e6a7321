#pragma once
// UniformTypeAttribute: marks text fields that hold a uniform type, so that editing tools offer the
// types of UniformsTypesDatabase. It has no effect while the game runs.
//
// The registry has no field attributes; the marks are kept here, by registered type and field name,
// filled by the registration functions of the types that carry them.
#include <string>
#include <string_view>
#include <vector>

namespace kitout {

struct UniformTypeAttribute {
  struct MarkedField {
    std::string type;   // registered type name
    std::string field;  // field name
  };

  // Marks `field` of registered type `type` (marking twice keeps one mark).
  static void Mark(std::string_view type, std::string_view field);
  static bool IsMarked(std::string_view type, std::string_view field);
  static const std::vector<MarkedField>& Marks();
  // The types offered for a marked field: UniformsTypesDatabase's list, empty without the asset.
  static std::vector<std::string> Options();
};

}  // namespace kitout
