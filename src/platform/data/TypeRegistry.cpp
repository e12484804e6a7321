/*
 * Keeps one TypeInfo per C++ type and finds it again by C++ type, by name or from a live object.
 * Requests for a type end in Slot, which may hand out a blank TypeInfo for a type that has only
 * been mentioned; BeginType, Primitive, Container or TemplateOfType fill it in. BeginType and
 * Primitive also enter the type in m_order and m_byName, which drive the unresolved-member check
 * and Find. The FromValue functions at the top are the reading side: they turn a Value into a C++
 * value, or refuse it.
 */
#include "platform/data/TypeRegistry.h"

#include "platform/data/DataAsset.h"
#include "platform/data/TextAsset.h"
#include "platform/data/Template.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

// ---- primitive traits ----

#define KITOUT_PRIMITIVE_TYPE(CppType, Name, Kind) \
  const TypeInfo* ValueTraits<CppType>::Type(TypeRegistry& r) { return r.Primitive(typeid(CppType), Name, ValueKind::Kind); }
KITOUT_PRIMITIVE_TYPE(bool, "Boolean", Bool)
KITOUT_PRIMITIVE_TYPE(int32_t, "Int32", Int32)
KITOUT_PRIMITIVE_TYPE(int64_t, "Int64", Int64)
KITOUT_PRIMITIVE_TYPE(float, "Single", Float)
KITOUT_PRIMITIVE_TYPE(double, "Double", Double)
KITOUT_PRIMITIVE_TYPE(std::string, "String", String)
KITOUT_PRIMITIVE_TYPE(glm::vec2, "Vector2", Vector2)
KITOUT_PRIMITIVE_TYPE(glm::vec3, "Vector3", Vector3)
KITOUT_PRIMITIVE_TYPE(glm::quat, "Quaternion", Quaternion)
KITOUT_PRIMITIVE_TYPE(Color, "Color", Color)
KITOUT_PRIMITIVE_TYPE(std::function<void()>, "Action", Callable)
#undef KITOUT_PRIMITIVE_TYPE

const TypeInfo* ValueTraits<std::optional<std::string>>::Type(TypeRegistry& r) {
  // Gets its own slot, marked nullable, but shares the name "String". The constructor has already
  // entered std::string under that name, so Find("String") still yields the plain string type.
  return r.Primitive(typeid(std::optional<std::string>), "String", ValueKind::String, true);
}

const TypeInfo* ValueTraits<Value>::Type(TypeRegistry& r) {
  // There is no element type, and Container enters no name, so this type is reached through TypeOf
  // rather than Find.
  return r.Container(typeid(Value), TypeKind::Any, nullptr, "Value");
}

bool ValueTraits<bool>::FromValue(const Value& v, bool& out, const TypeInfo*) {
  // The comma makes the result true whatever was assigned: a stored false sets out to false and
  // still returns true. On a mismatch out is left untouched.
  if (const bool* b = v.AsBool()) return out = *b, true;
  return false;
}
bool ValueTraits<int32_t>::FromValue(const Value& v, int32_t& out, const TypeInfo*) { return detail::NumberFromValue(v, out); }
bool ValueTraits<int64_t>::FromValue(const Value& v, int64_t& out, const TypeInfo*) { return detail::NumberFromValue(v, out); }
bool ValueTraits<float>::FromValue(const Value& v, float& out, const TypeInfo*) { return detail::NumberFromValue(v, out); }
bool ValueTraits<double>::FromValue(const Value& v, double& out, const TypeInfo*) { return detail::NumberFromValue(v, out); }
bool ValueTraits<std::string>::FromValue(const Value& v, std::string& out, const TypeInfo*) {
  if (const std::string* s = v.AsString()) return out = *s, true;
  return false;
}
bool ValueTraits<glm::vec2>::FromValue(const Value& v, glm::vec2& out, const TypeInfo*) {
  if (const glm::vec2* p = v.AsVector2()) return out = *p, true;
  return false;
}
bool ValueTraits<glm::vec3>::FromValue(const Value& v, glm::vec3& out, const TypeInfo*) {
  if (const glm::vec3* p = v.AsVector3()) return out = *p, true;
  // (3, 4) becomes (3, 4, 0). The reverse is refused: the vec2 reader takes nothing but a Vector2.
  if (const glm::vec2* p = v.AsVector2()) return out = glm::vec3(*p, 0.0f), true;  // as a 2D position widens
  return false;
}
bool ValueTraits<glm::quat>::FromValue(const Value& v, glm::quat& out, const TypeInfo*) {
  if (const glm::quat* p = v.AsQuaternion()) return out = *p, true;
  return false;
}
bool ValueTraits<Color>::FromValue(const Value& v, Color& out, const TypeInfo*) {
  if (const Color* p = v.AsColor()) return out = *p, true;
  return false;
}

// ---- EnumBuilder ----

void EnumBuilder::AddMember(std::string name, int64_t value) {
  // A repeated name overwrites the value where it stands, so running a registration function twice
  // adds no duplicates. Two names may share one value, as values are not compared.
  for (EnumMember& m : m_info->m_enumMembers)
    if (m.name == name) {
      m.value = value;
      return;
    }
  m_info->m_enumMembers.push_back({std::move(name), value});
}

// ---- TypeRegistry ----

TypeRegistry::TypeRegistry() {
  // Primitives first so that their names are found before any game type of the same name.
  TypeOf<bool>();
  TypeOf<int32_t>();
  TypeOf<int64_t>();
  // The extra integers carry a range besides their storage kind: int8_t is held as Int32 with
  // -128..127, uint32_t as Int64 with 0..4294967295. For uint64_t the upper bound is capped at the
  // int64_t maximum, because ranges are stored as int64_t.
  TypeOf<int8_t>();
  TypeOf<int16_t>();
  TypeOf<uint8_t>();
  TypeOf<uint16_t>();
  TypeOf<uint32_t>();
  TypeOf<uint64_t>();
  TypeOf<float>();
  TypeOf<double>();
  TypeOf<std::string>();
  TypeOf<glm::vec2>();
  TypeOf<glm::vec3>();
  TypeOf<glm::quat>();
  TypeOf<Color>();
  TypeOf<Value>();

  // Class installs a factory for any default-constructible, non-abstract type, so Factory(nullptr)
  // is what keeps loaders from creating one of these on its own.
  Class<Object>("Object", "Kitout.Object").Property("name", &Object::Name, &Object::SetName).Factory(nullptr);
  Class<Component, Object>("Component", "Kitout.Component")
      .Property("enabled", &Component::Enabled, &Component::SetEnabled)
      .Property("transform", &Component::GetTransform)
      .Property("gameObject", &Component::Owner)
      .Factory(nullptr);
  // Every object has exactly one Transform, made with it.
  Class<Transform, Component>("Transform", "Kitout.Transform")
      .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("position", &Transform::Position, &Transform::SetPosition)
      .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
      .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
      .Factory(nullptr);
  // No Factory(nullptr) here or on Template, so both keep whatever factory Class gave them.
  Class<SceneObject, Object>("SceneObject", "Kitout.SceneObject")
      .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .Property("activeSelf", &SceneObject::ActiveSelf, &SceneObject::SetActive)
      .Property("activeInHierarchy", &SceneObject::ActiveInHierarchy)
      .Property("transform", &SceneObject::GetTransform)
      .Method("SetActive", &SceneObject::SetActive);
  Class<Asset, Object>("Asset", "Kitout.Asset").Factory(nullptr);
  Class<DataAsset, Asset>("DataAsset", "Kitout.DataAsset").Factory(nullptr);
  Class<TextAsset, Asset>("TextAsset", "Kitout.TextAsset").Property("text", &TextAsset::Text).Factory(nullptr);
  Class<Template, Object>("Template", "Kitout.Template");
}

TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Default() {
  // Built on the first call. The constructor must work through *this and never reach Default(),
  // since re-entering the initialisation of a local static is undefined behaviour.
  static TypeRegistry registry;
  return registry;
}

// Finds or creates the TypeInfo for a C++ type. The map holds it by unique_ptr, so its address
// survives rehashing and can be kept as a base, element or member type long before the type is
// registered.
TypeInfo* TypeRegistry::Slot(std::type_index type) {
  auto it = m_byCpp.find(type);
  if (it != m_byCpp.end()) return it->second.get();
  auto info = std::unique_ptr<TypeInfo>(new TypeInfo(type));
  TypeInfo* raw = info.get();
  m_byCpp.emplace(type, std::move(info));
  return raw;
}

TypeInfo* TypeRegistry::BeginType(std::type_index type, std::string name, std::string fullName, TypeKind kind,
                                  ValueKind heldAs) {
  TypeInfo* info = Slot(type);
  // Bumped on repeat registrations too, so that ReportUnresolvedMembers scans again. Filling a
  // slot through Primitive, Container or TemplateOfType does not count.
  ++m_generation;
  if (fullName.empty()) fullName = name;
  if (info->IsRegistered()) {
    // Has to come before m_kind is overwritten below, or the comparison would prove nothing.
    KITOUT_ASSERT(info->m_kind == kind, "a type was registered again as a different kind");
    // Registering again replaces members of the same name in place (see AddField).
  } else {
    // Entered on the first registration only, so a type registered again keeps its place in the
    // order.
    m_order.push_back(info);
  }
  // Must run before the moves below, which empty both strings. If the simple and full names are
  // equal, the second pass finds info already listed and adds nothing. After a rename the old
  // name's entry stays; Find filters it out.
  if (info->m_name != name || info->m_fullName != fullName) {
    for (const std::string* n : {&name, &fullName}) {
      auto& list = m_byName[*n];
      if (std::find(list.begin(), list.end(), info) == list.end()) list.push_back(info);
    }
  }
  info->m_name = std::move(name);
  info->m_fullName = std::move(fullName);
  info->m_kind = kind;
  info->m_heldAs = heldAs;
  return info;
}

// The first call fills the slot and later calls return it unchanged, whatever arguments they pass.
// This matters because each TypeOf on a primitive comes through here.
const TypeInfo* TypeRegistry::Primitive(std::type_index type, const char* name, ValueKind heldAs, bool nullable) {
  TypeInfo* info = Slot(type);
  if (!info->IsRegistered()) {
    info->m_nullable = nullable;
    info->m_name = name;
    info->m_fullName = name;
    info->m_kind = TypeKind::Primitive;
    info->m_heldAs = heldAs;
    m_order.push_back(info);
    m_byName[name].push_back(info);
  }
  return info;
}

const TypeInfo* TypeRegistry::IntegerPrimitive(std::type_index type, const char* name, ValueKind heldAs, int64_t min,
                                               int64_t max) {
  TypeInfo* info = Slot(type);
  if (!info->IsRegistered()) {
    // Primitive looks up the same slot, so info is registered on return and just needs its range.
    Primitive(type, name, heldAs);
    info->m_intMin = min;
    info->m_intMax = max;
  }
  return info;
}

// Left out of m_order and m_byName on purpose of lookup: several such types share the name
// "Template", and Find("Template") must keep giving the Template class. The base and rootComponent
// may still be blank slots at this point.
const TypeInfo* TypeRegistry::TemplateOfType(std::type_index type, const TypeInfo* rootComponent) {
  TypeInfo* info = Slot(type);
  if (!info->IsRegistered()) {
    // A reference to a Template, as a Ref<Template> member, with a condition on its root.
    info->m_kind = TypeKind::Class;
    info->m_heldAs = ValueKind::Object;
    info->m_base = Slot(typeid(Template));
    info->m_rootComponent = rootComponent;
    info->m_name = "Template";
    info->m_fullName = "TemplateOf";
  }
  return info;
}

// Keeps m_base and the base's m_subtypes in step. An unchanged base returns early, so repeat
// registration does not list a subtype twice; a changed one first removes info from the old base.
// Class sets m_base directly and leaves m_subtypes alone.
void TypeRegistry::SetRecordBase(TypeInfo* info, TypeInfo* base) {
  if (info->m_base == base) return;
  if (TypeInfo* old = const_cast<TypeInfo*>(info->m_base)) std::erase(old->m_subtypes, info);
  info->m_base = base;
  base->m_subtypes.push_back(info);
}

namespace {
// The first type reachable from `type` (through lists, maps, polymorphic members, callback lists and
// typed templates) that was never registered.
const TypeInfo* FirstUnregistered(const TypeInfo* type, int depth = 0) {
  // Null means there is nothing to check, such as the result of a void method. The depth limit
  // ends the walk for a container type that leads back to itself; anything deeper counts as
  // resolved.
  if (!type || depth > 16) return nullptr;
  if (!type->IsRegistered()) return type;
  // A typed template is judged by its required root component alone.
  if (const TypeInfo* root = type->RequiredRootComponent()) return root->IsRegistered() ? nullptr : root;
  switch (type->Kind()) {
    case TypeKind::List:
    case TypeKind::Map:
    case TypeKind::Polymorphic:
    // For a list of maps of an unregistered record, the list is depth 0, the map depth 1, and the
    // record is returned at depth 2. A registered record stops the walk, as its own members are
    // checked when m_order reaches it.
    case TypeKind::CallbackList: return FirstUnregistered(type->Element(), depth + 1);
    default: return nullptr;
  }
}
}  // namespace

std::vector<std::string> TypeRegistry::UnresolvedMembers() const {
  std::vector<std::string> out;
  auto check = [&](const TypeInfo* owner, const std::string& member, const TypeInfo* type) {
    if (const TypeInfo* missing = FirstUnregistered(type))
      out.push_back(owner->Name() + "." + member + ": type " + missing->CppTypeName() + " is not registered");
  };
  for (const TypeInfo* t : m_order) {
    if (t->Base() && !t->Base()->IsRegistered())
      out.push_back(t->Name() + ": base type " + t->Base()->CppTypeName() + " is not registered");
    for (const FieldInfo& f : t->OwnFields()) check(t, f.name, f.type);
    for (const MethodInfo& m : t->OwnMethods()) {
      // If the argument and the result have the same unregistered type, the same message is
      // produced twice; ReportUnresolvedMembers logs it once.
      check(t, m.name, m.argType);
      check(t, m.name, m.resultType);
    }
    for (const StaticValueInfo& s : t->m_statics) check(t, s.name, s.type);
  }
  return out;
}

size_t TypeRegistry::ReportUnresolvedMembers() {
  // m_checkedGeneration starts at UINT64_MAX, so the first call does scan. Later, 0 means nothing
  // new to report, not that every member is resolved.
  if (m_checkedGeneration == m_generation) return 0;
  m_checkedGeneration = m_generation;
  size_t reported = 0;
  for (std::string& message : UnresolvedMembers()) {
    if (std::find(m_reported.begin(), m_reported.end(), message) != m_reported.end()) continue;
    // Logged before the push, because the move leaves message without its text.
    Log::Error("Type registry: " + message);
    m_reported.push_back(std::move(message));
    ++reported;
  }
  return reported;
}

// The first call fills the slot. Containers are kept out of m_order, so the unresolved-member
// check reaches them through the members that use them.
const TypeInfo* TypeRegistry::Container(std::type_index type, TypeKind kind, const TypeInfo* element, const char* prefix,
                                        bool integerKeys) {
  TypeInfo* info = Slot(type);
  if (!info->IsRegistered()) {
    info->m_integerKeys = integerKeys;
    info->m_kind = kind;
    info->m_element = element;
    info->m_name = prefix;
    // Callback lists are held as plain lists. Polymorphic and Any end as None, since no single
    // ValueKind describes their content.
    info->m_heldAs = kind == TypeKind::List ? ValueKind::List
                     : kind == TypeKind::Map ? ValueKind::Map
                     : kind == TypeKind::CallbackList ? ValueKind::List
                                                      : ValueKind::None;
    // Element names may not be known yet (a record registered later); they are shown from Element().
    info->m_fullName = prefix;
  }
  return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = m_byName.find(name);
  if (it == m_byName.end()) return nullptr;
  // An entry can be out of date: if a type is registered as "A" and then as "B", the list for "A"
  // still holds it, but neither current name matches and Find("A") returns null. Among types
  // sharing a name, the earliest entered wins.
  for (const TypeInfo* t : it->second)
    if (t->IsRegistered() && (t->Name() == name || t->FullName() == name)) return t;
  return nullptr;
}

const TypeInfo* TypeRegistry::TypeOfObject(const Object* object) const {
  // Needed before the typeid below, which throws std::bad_typeid on a dereferenced null pointer.
  if (!object) return nullptr;
  const TypeInfo* t = FindByCppType(typeid(*object));
  // A slot may exist just because a member mentions the class, hence the IsRegistered test. An
  // unregistered subclass gives nullptr, not its nearest registered base.
  return t && t->IsRegistered() ? t : nullptr;
}

// Unlike Slot it creates nothing, which keeps it const. It can return a blank slot, so callers
// test IsRegistered themselves.
const TypeInfo* TypeRegistry::FindByCppType(std::type_index type) const {
  auto it = m_byCpp.find(type);
  return it == m_byCpp.end() ? nullptr : it->second.get();
}

}  // namespace kitout
