#pragma once
// ObjectExtensions::Copy: a deep copy of the whole graph reachable from a value, through the data
// module's one copy routine (shared lists and maps stay shared in the copy, cycles are reproduced,
// callables become none, engine objects stay references). Safe on a worker thread on data no other
// thread changes meanwhile.
#include "platform/data/DeepCopy.h"
#include "platform/data/TypeRegistry.h"
#include "platform/data/ValueTraits.h"

namespace kitout {

class ObjectExtensions {
 public:
  static Value Copy(const Value& originalObject) { return DeepCopy(originalObject); }

  // A registered value type (record, list, map) copied through its Value form.
  template <class T>
  static T Copy(const T& originalObject, TypeRegistry& registry = TypeRegistry::Default()) {
    const TypeInfo* type = registry.TypeOf<T>();
    const Value copy = DeepCopy(ValueTraits<T>::ToValue(originalObject, type));
    T out{};
    ValueTraits<T>::FromValue(copy, out, type);
    return out;
  }
};

// Equality by identity; the hash is the object's own (its instance id for engine objects), 0 for none.
struct ReferenceEqualityComparer {
  bool Equals(const void* a, const void* b) const { return a == b; }
  size_t GetHashCode(const void* object) const { return object ? std::hash<const void*>{}(object) : 0; }
  size_t GetHashCode(const Object* object) const { return object ? static_cast<size_t>(object->InstanceId()) : 0; }
  bool operator()(const void* a, const void* b) const { return Equals(a, b); }
  size_t operator()(const void* object) const { return GetHashCode(object); }
};

}  // namespace kitout
