/*
 * Resolves a reference to the variable it names, then reads or writes it. Find looks in the global
 * manager or in a LocalVariables component on the holder, and Get and Set call it first so that a
 * missing variable is reported and not dereferenced. The FromVariableValue overloads convert a
 * value that was read to a property's type, and PropertyTypeName names that type when the
 * conversion fails.
 */
#include "platform/script/VariableReference.h"

#include "platform/data/ValueTraits.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/script/LocalVariables.h"

namespace kitout {

// Nothing is cached: each call looks the variable up again by name, so the result follows the
// target passed in.
const Variable* VariableReference::Find(SceneObject* target) const {
  if (name.empty()) return nullptr;
  if (scope == VariableScope::Global) {
    GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
    return globals ? globals->Find(name) : nullptr;
  }
  LocalVariables* locals = LocalVariables::FindOn(Holder(target), name);
  return locals ? locals->Find(name) : nullptr;
}

Value VariableReference::Get(SceneObject* target) const {
  if (const Variable* v = Find(target)) return v->Get();
  Report("no " + Describe(target));
  return {};
}

bool VariableReference::Set(SceneObject* target, const Value& value) const {
  const Variable* v = Find(target);
  if (!v) {
    Report("no " + Describe(target));
    return false;
  }
  // Neither lookup is tested for null because Find has just succeeded by the same path. The write
  // goes through the holder's own Set, since Find gives only a const Variable.
  const bool ok = scope == VariableScope::Global ? GlobalVariablesManager::Instance()->Set(name, value)
                                                 : LocalVariables::FindOn(Holder(target), name)->Set(name, value);
  // Gives, for example, "global variable 'level' is Number, it cannot hold a String".
  if (!ok) Report(Describe(target) + " is " + std::string(VariableTypeName(v->type)) + ", it cannot hold " + DescribeValueType(value));
  return ok;
}

std::string VariableReference::Describe(SceneObject* target) const {
  if (scope == VariableScope::Global) return "global variable '" + name + "'";
  SceneObject* holder = Holder(target);
  return "local variable '" + name + "' on " + (holder ? "'" + holder->Name() + "'" : std::string("no object"));
}

void VariableReference::Report(std::string_view what) const {
  // The flag is not cleared here, so a later, different failure of the same reference stays
  // silent, and a copy made after a report carries the flag along.
  if (reported) return;
  reported = true;
  Log::Error(source.empty() ? std::string(what) : source + ": " + std::string(what));
}

namespace script {

bool FromVariableValue(const Value& v, float& out) {
  // Same rule as Variable::Fits for Number, so enums are refused on reading too.
  if (!v.IsNumber() || v.Kind() == ValueKind::Enum) return false;
  out = v.ToFloat();
  return true;
}
bool FromVariableValue(const Value& v, bool& out) {
  // The comma assigns first and then returns true; on a mismatch `out` keeps its old value.
  if (const bool* b = v.AsBool()) return out = *b, true;
  return false;
}
bool FromVariableValue(const Value& v, std::string& out) {
  if (const std::string* s = v.AsString()) return out = *s, true;
  return false;
}
bool FromVariableValue(const Value& v, Color& out) {
  if (const Color* c = v.AsColor()) return out = *c, true;
  return false;
}
bool FromVariableValue(const Value& v, glm::vec2& out) {
  if (const glm::vec2* p = v.AsVector2()) return out = *p, true;
  return false;
}
bool FromVariableValue(const Value& v, glm::vec3& out) {
  if (const glm::vec3* p = v.AsVector3()) return out = *p, true;
  if (const glm::vec2* p = v.AsVector2()) return out = glm::vec3(*p, 0.0f), true;
  return false;
}
bool FromVariableValue(const Value& v, SpritePtr& out) { return ValueTraits<SpritePtr>::FromValue(v, out, nullptr); }
bool FromVariableValue(const Value& v, Ref<SceneObject>& out) {
  // None counts as a successful read of "no object", not as a wrong type.
  if (v.IsNone()) return out.Reset(), true;
  if (v.Kind() != ValueKind::Object) return false;
  Object* o = v.AsObject();
  // A null pointer fails both casts and reaches the check below them, so false is left for a live
  // object that is neither a scene object nor a component.
  if (auto* so = dynamic_cast<SceneObject*>(o)) return out = so, true;
  if (auto* c = dynamic_cast<Component*>(o)) return out = c->Owner(), true;
  if (!o) return out.Reset(), true;  // a freed object reads as none
  return false;
}

// The pointer is never read; its type picks the overload, which is why ValueProperty can pass a
// null `const T*`. A new property type needs an overload here and one of FromVariableValue.
const char* PropertyTypeName(const float*) { return "a Number"; }
const char* PropertyTypeName(const bool*) { return "a Bool"; }
const char* PropertyTypeName(const std::string*) { return "a String"; }
const char* PropertyTypeName(const Color*) { return "a Color"; }
const char* PropertyTypeName(const glm::vec2*) { return "a Vector2"; }
const char* PropertyTypeName(const glm::vec3*) { return "a Vector3"; }
const char* PropertyTypeName(const SpritePtr*) { return "a Picture"; }
const char* PropertyTypeName(const Ref<SceneObject>*) { return "an Object"; }
const char* PropertyTypeName(const Value*) { return "a value"; }

}  // namespace script
}  // namespace kitout
