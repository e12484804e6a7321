#pragma once
// TemplateReference: a template object named by its resource path, stored by designer data.
#include <string>

#include "platform/engine/Fwd.h"

namespace kitout {

class TemplateReference {
 public:
  std::string templateName;

  // A new copy of the template at its own position and rotation, without a parent; nullptr (silently)
  // when there is no such template.
  SceneObject* InstantiateTemplate() const;
  // A new copy as a child of `parent`, keeping the template's values as its local placement; when
  // there is no such template, logs "Error: No prefab Exists to instantiate" and returns nullptr.
  SceneObject* InstantiateTemplate(Transform* parent) const;

  friend bool operator==(const TemplateReference&, const TemplateReference&) = default;
};

}  // namespace kitout
