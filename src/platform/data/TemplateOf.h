#pragma once
// TemplateOf<C>: a member that holds a template whose root object carries a component of type C (or
// derived), such as a road chunk or a pooled object.
//
//   class RoadChunk : public Component { public: float length = 10; };
//   class LevelData : public DataAsset { public: std::vector<TemplateOf<RoadChunk>> chunks; };
//   ... Field("chunks", &LevelData::chunks)
//
//   for (const auto& chunk : level->chunks) z += chunk.RootField("length").ToFloat();  // nothing built
//   RoadChunk* made = level->chunks[0].Instantiate(parent);
//
// In content it is written like any template reference, {"template": "Road/Chunk A"}; loading refuses
// a template whose root lacks a C, with the JSON pointer of the reference. The designer values of the
// root's C are read from the template's document, without building the template.
// Main thread, like templates.
#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

struct ComponentPlan;

// The root's first component plan whose type is `component` or derived from it; nullptr when the root
// has none (or the template has no document yet).
const ComponentPlan* FindRootComponent(const Template& source, const TypeInfo* component);
// A field of that component as the template file sets it, or the type's default value when the file
// leaves it out. None when the root has no such component or the type no such field, and for a value
// that refers to objects of the template (references need a built copy).
Value ReadTemplateRootField(const Template& source, const TypeInfo* component, std::string_view field);

// C may be incomplete where the member is declared (a chunk that names the next chunk).
template <class C>
class TemplateOf {
 public:
  using HasOwnValueTraits = void;  // below

  TemplateOf() = default;
  TemplateOf(std::nullptr_t) {}  // NOLINT: reads as "none"
  // `source` when its root carries a C, else none.
  static TemplateOf From(Template* source, TypeRegistry& registry = TypeRegistry::Default()) {
    TemplateOf t;
    if (source && FindRootComponent(*source, ComponentType(registry))) t.m_template = Ref<Template>(source);
    return t;
  }

  Template* Get() const { return m_template.Get(); }
  explicit operator bool() const { return m_template.Get() != nullptr; }
  const Template& operator*() const { return *m_template.Get(); }
  const Template* operator->() const { return m_template.Get(); }

  // A designer value of the root's C, read from the template file (see ReadTemplateRootField).
  Value RootField(std::string_view name, TypeRegistry& registry = TypeRegistry::Default()) const {
    const Template* t = Get();
    return t ? ReadTemplateRootField(*t, ComponentType(registry), name) : Value();
  }

  // Builds a copy (as kitout::Instantiate) and returns its root's C; nullptr when empty.
  C* Instantiate(Transform* parent = nullptr) const {
    const Template* t = Get();
    SceneObject* root = t ? ::kitout::Instantiate(*t, parent) : nullptr;
    return root ? root->GetComponent<C>() : nullptr;
  }
  C* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const {
    const Template* t = Get();
    SceneObject* root = t ? ::kitout::Instantiate(*t, position, rotation, parent) : nullptr;
    return root ? root->GetComponent<C>() : nullptr;
  }

  friend bool operator==(const TemplateOf& a, const TemplateOf& b) { return a.Get() == b.Get(); }

 private:
  friend struct ValueTraits<TemplateOf<C>>;
  static const TypeInfo* ComponentType(TypeRegistry& registry) {
    static_assert(std::is_base_of_v<Component, C>, "the root of a template carries components");
    return TypeOfIn<C>(registry);
  }

  Ref<Template> m_template;
};

template <class C>
struct ValueTraits<TemplateOf<C>> {
  static const TypeInfo* Type(TypeRegistry& r) {
    return r.TemplateOfType(typeid(TemplateOf<C>), TemplateOf<C>::ComponentType(r));
  }
  static Value ToValue(const TemplateOf<C>& v, const TypeInfo*) { return Value(static_cast<const Object*>(v.Get())); }
  // Takes None or a Template whose root carries a C.
  static bool FromValue(const Value& v, TemplateOf<C>& out, const TypeInfo* type) {
    if (v.IsNone()) return out.m_template.Reset(), true;
    if (v.Kind() != ValueKind::Object) return false;
    Object* o = v.AsObject();
    if (!o) return out.m_template.Reset(), true;  // a freed object reads as none
    auto* t = dynamic_cast<Template*>(o);
    if (!t || !FindRootComponent(*t, type->RequiredRootComponent())) return false;
    out.m_template = Ref<Template>(t);
    return true;
  }
};

}  // namespace kitout
