#pragma once
// Polymorphic records: designer data whose members hold a record of an abstract base type, such as a
// list of actions or a condition, filled with any registered subtype.
//
//   struct Action : PolymorphicRecord { float delay = 0; virtual bool Run(...) = 0; };
//   struct ActionWait : Action { float seconds = 1; bool Run(...) override; };
//   struct ActionList : Component { std::vector<Polymorphic<Action>> actions; };
//
//   r.Record<Action>("Action").Field("delay", &Action::delay);            // abstract: no factory
//   r.Record<ActionWait, Action>("ActionWait").Field("seconds", &ActionWait::seconds);
//   r.Class<ActionList>("ActionList").Field("actions", &ActionList::actions);
//
// In content a polymorphic member is written {"type": "ActionWait", "fields": {"seconds": 2}} (null for
// none); reading checks that the type is a registered, creatable subtype of the member's base.
//
// Polymorphic<Base> is a value: copying it copies the record it holds with its actual type (as copying
// a record copies its members), so records and components holding them copy, deep-copy, instantiate
// and write back with every subtype kept. It may be empty. Every subtype put in one must be registered
// as a subtype of its base: converting one that is not to a Value is a programmer error (assert).
//
// Through the registry a polymorphic record is held as a RecordValue of its actual type whose data is
// the record's PolymorphicRecord address (so members registered on a base reach every subtype).
#include <memory>
#include <type_traits>
#include <utility>

namespace kitout {

// The root of every polymorphic record hierarchy: it only gives the records a virtual destructor and a
// common address to hand around without knowing the subtype.
class PolymorphicRecord {
 public:
  virtual ~PolymorphicRecord() = default;

 protected:
  PolymorphicRecord() = default;
  PolymorphicRecord(const PolymorphicRecord&) = default;
  PolymorphicRecord& operator=(const PolymorphicRecord&) = default;
};

// Makes a copy of a polymorphic record of a known subtype.
using PolymorphicCloner = PolymorphicRecord* (*)(const PolymorphicRecord&);

namespace detail {
template <class T>
PolymorphicRecord* ClonePolymorphic(const PolymorphicRecord& from) {
  return new T(static_cast<const T&>(from));
}
}  // namespace detail

template <class Base>
class Polymorphic {
  static_assert(std::is_base_of_v<PolymorphicRecord, Base>, "Polymorphic holds records derived from PolymorphicRecord");

 public:
  using BaseType = Base;
  using HasOwnValueTraits = void;  // ValueTraits<Polymorphic<B>> in ValueTraits.h

  Polymorphic() = default;
  Polymorphic(std::nullptr_t) {}  // NOLINT: reads as "none"
  // A copy of `record`, held with its static type T (use Make when T is not the actual type).
  template <class T, std::enable_if_t<std::is_base_of_v<Base, std::decay_t<T>>, int> = 0>
  Polymorphic(T&& record)  // NOLINT: a subtype converts to the base as with plain pointers
      : m_ptr(new std::decay_t<T>(std::forward<T>(record))), m_clone(&detail::ClonePolymorphic<std::decay_t<T>>) {}

  template <class T, class... Args>
  static Polymorphic Make(Args&&... args) {
    static_assert(std::is_base_of_v<Base, T> && std::is_copy_constructible_v<T>);
    Polymorphic p;
    p.m_ptr.reset(new T(std::forward<Args>(args)...));
    p.m_clone = &detail::ClonePolymorphic<T>;
    return p;
  }
  // Takes a record made elsewhere (by the registry) with the cloner of its actual type.
  static Polymorphic Adopt(std::unique_ptr<Base> record, PolymorphicCloner clone) {
    Polymorphic p;
    if (record && clone) {
      p.m_ptr = std::move(record);
      p.m_clone = clone;
    }
    return p;
  }

  Polymorphic(const Polymorphic& other)
      : m_ptr(other.m_ptr ? static_cast<Base*>(other.m_clone(*other.m_ptr)) : nullptr), m_clone(other.m_clone) {}
  Polymorphic& operator=(const Polymorphic& other) {
    if (this != &other) *this = Polymorphic(other);
    return *this;
  }
  Polymorphic(Polymorphic&&) noexcept = default;
  Polymorphic& operator=(Polymorphic&&) noexcept = default;
  ~Polymorphic() = default;

  // Const access gives a const record: the record is part of the value, not shared.
  Base* Get() { return m_ptr.get(); }
  const Base* Get() const { return m_ptr.get(); }
  Base* operator->() { return m_ptr.get(); }
  const Base* operator->() const { return m_ptr.get(); }
  Base& operator*() { return *m_ptr; }
  const Base& operator*() const { return *m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }
  bool HasValue() const { return m_ptr != nullptr; }
  // The record as subtype T, or nullptr when it is empty or of another type.
  template <class T> T* As() { return dynamic_cast<T*>(m_ptr.get()); }
  template <class T> const T* As() const { return dynamic_cast<const T*>(m_ptr.get()); }
  void Reset() {
    m_ptr.reset();
    m_clone = nullptr;
  }

 private:
  std::unique_ptr<Base> m_ptr;
  PolymorphicCloner m_clone = nullptr;
};

namespace detail {
template <class T> struct IsPolymorphicHolder : std::false_type {};
template <class B> struct IsPolymorphicHolder<Polymorphic<B>> : std::true_type {};
}  // namespace detail

}  // namespace kitout
