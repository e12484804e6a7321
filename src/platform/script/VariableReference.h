#pragma once
// VariableReference: designer data naming a variable, global or local, by name:
//   {"scope": "Global", "name": "level"}
//   {"scope": "Local", "name": "coins", "object": {"ref": "chest"}}   // object none: the target object
// ValueProperty<T>: a constant or a variable, read for a target object:
//   {"value": 3}   or   {"variable": {"name": "level"}}
// (the variable is used when it has a name).
//
// Broken references are reported at run time, when they are used, since local variables exist only
// on the object a list runs on: reading or writing a variable that does not exist, or of the wrong
// type, logs one error per reference, "<file>#<JSON pointer>: <what>" with the place the reader
// stamped on the reference (see FieldInfo::sourceLocation), reads as the default and writes nothing.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/script/Variable.h"

namespace kitout {

enum class VariableScope : int32_t { Global = 0, Local = 1 };

struct VariableReference {
  VariableScope scope = VariableScope::Global;
  std::string name;
  // Local variables: the object that holds them; none means the target object of the read or write.
  Ref<SceneObject> object;
  std::string source;  // stamped by the content reader

  bool IsSet() const { return !name.empty(); }
  // The object local variables are looked up on for `target`.
  SceneObject* Holder(SceneObject* target) const { return object ? object.Get() : target; }
  // The variable, or nullptr (not reported).
  const Variable* Find(SceneObject* target) const;
  // Its value; none (and a report) when it does not exist.
  Value Get(SceneObject* target) const;
  // False (and a report) when it does not exist or `value` is not of its type.
  bool Set(SceneObject* target, const Value& value) const;

  // "global variable 'x'" or "local variable 'x' on 'Holder'", for messages.
  std::string Describe(SceneObject* target) const;
  // Logs `what` once for this reference, with its source location.
  void Report(std::string_view what) const;

  mutable bool reported = false;
};

namespace script {
// Converts a variable's value to a property's type: numbers to float, objects and components to their
// scene object, pictures to the shared picture; false when it is of another type.
bool FromVariableValue(const Value& v, float& out);
bool FromVariableValue(const Value& v, bool& out);
bool FromVariableValue(const Value& v, std::string& out);
bool FromVariableValue(const Value& v, Color& out);
bool FromVariableValue(const Value& v, glm::vec2& out);
bool FromVariableValue(const Value& v, glm::vec3& out);
bool FromVariableValue(const Value& v, SpritePtr& out);
bool FromVariableValue(const Value& v, Ref<SceneObject>& out);
inline bool FromVariableValue(const Value& v, Value& out) { return out = v, true; }
// "a Number", "a Bool", ... for the property types above.
const char* PropertyTypeName(const float*);
const char* PropertyTypeName(const bool*);
const char* PropertyTypeName(const std::string*);
const char* PropertyTypeName(const Color*);
const char* PropertyTypeName(const glm::vec2*);
const char* PropertyTypeName(const glm::vec3*);
const char* PropertyTypeName(const SpritePtr*);
const char* PropertyTypeName(const Ref<SceneObject>*);
const char* PropertyTypeName(const Value*);
}  // namespace script

template <class T>
struct ValueProperty {
  T value{};
  VariableReference variable;

  bool UsesVariable() const { return variable.IsSet(); }
  // The constant, or the variable's value for `target` (the constant's default, reported once, when
  // the variable is missing or of another type).
  T Get(SceneObject* target) const {
    if (!variable.IsSet()) return value;
    const Variable* v = variable.Find(target);
    if (!v) {
      variable.Report("no " + variable.Describe(target));
      return T{};
    }
    T out{};
    Value held = v->Get();
    if (!script::FromVariableValue(held, out)) {
      variable.Report(variable.Describe(target) + " holds " + DescribeValueType(held) + ", not " +
                      script::PropertyTypeName(static_cast<const T*>(nullptr)));
      return T{};
    }
    return out;
  }
};

using NumberProperty = ValueProperty<float>;
using BoolProperty = ValueProperty<bool>;
using StringProperty = ValueProperty<std::string>;
using ColorProperty = ValueProperty<Color>;
using Vector2Property = ValueProperty<glm::vec2>;
using Vector3Property = ValueProperty<glm::vec3>;
using PictureProperty = ValueProperty<SpritePtr>;
using ObjectProperty = ValueProperty<Ref<SceneObject>>;
// Any value: for actions that take whatever the variable they write holds.
using AnyProperty = ValueProperty<Value>;

}  // namespace kitout
