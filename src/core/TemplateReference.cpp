#include "core/TemplateReference.h"

#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

namespace kitout {

namespace {
// Resources checks the path itself (no absolute paths, no "..") before it touches the file system.
const Template* Find(const std::string& path) {
  if (path.empty()) return nullptr;
  return Resources::Current().Load<Template>(path);
}
}  // namespace

SceneObject* TemplateReference::InstantiateTemplate() const {
  const Template* t = Find(templateName);
  return t ? Instantiate(*t) : nullptr;
}

SceneObject* TemplateReference::InstantiateTemplate(Transform* parent) const {
  const Template* t = Find(templateName);
  if (!t) {
    Log::Error("Error: No prefab Exists to instantiate");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

}  // namespace kitout
