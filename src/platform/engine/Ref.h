#pragma once
// Ref<T>: a weak reference to an engine object. It resolves on every use through the object table
// and reads empty once the object has been freed (destroyed at the end of a frame, or its engine gone).
#include <type_traits>

#include "platform/engine/Object.h"

namespace kitout {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a Ref converts from nullptr like a pointer
  Ref(T* object) : m_id(IdOf(object)) {}  // NOLINT: implicit like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_id(IdOf(static_cast<T*>(other.Get()))) {}  // NOLINT

  T* Get() const {
    Object* o = ObjectTable::Resolve(m_id);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return Get() == nullptr; }
  ObjectId Id() const { return m_id; }
  void Reset() { m_id = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static ObjectId IdOf(T* object) {
    if (!object) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<Object*>(object)->Id();
    } else {
      auto* o = dynamic_cast<Object*>(object);
      return o ? o->Id() : ObjectId{};
    }
  }
  ObjectId m_id;
};

}  // namespace kitout
