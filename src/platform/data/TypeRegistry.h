#pragma once
// TypeRegistry: the reflection registry. Each module registers its types in one explicit function
// (static libraries drop unreferenced registration objects, so never use static initialisers):
//
//   enum class Mood : int32_t { Calm = 0, Angry = 1 };
//   class Mover : public Component {
//    public:
//     float speed = 1.0f;
//     Mood mood = Mood::Calm;
//     std::vector<glm::vec3> waypoints;
//     Ref<SceneObject> target;
//     int32_t Laps() const { return m_laps; }
//     void SetLaps(int32_t n) { m_laps = n; }
//     void Jump() { ... }
//     void Boost(float amount) { ... }
//     static Mover* Instance();
//    private:
//     int32_t m_laps = 0;
//   };
//
//   void RegisterMyTypes(TypeRegistry& r) {
//     r.Enum<Mood>("Mood").Member("Calm", Mood::Calm).Member("Angry", Mood::Angry);
//     r.Class<Mover>("Mover", "Kitout.Game.Mover")       // base: Component (deduced)
//         .Field("speed", &Mover::speed)
//         .Field("mood", &Mover::mood)
//         .Field("waypoints", &Mover::waypoints)
//         .Field("target", &Mover::target)
//         .Property("Laps", &Mover::Laps, &Mover::SetLaps)
//         .Method("Jump", &Mover::Jump)
//         .Method("Boost", &Mover::Boost)
//         .StaticValue("Instance", &Mover::Instance);
//   }
//   ...  RegisterMyTypes(TypeRegistry::Default());
//
// Records (copied on assignment) use r.Record<T>("Name") with the same Field/Property calls.
// Polymorphic records (Polymorphic.h) name their registered base: r.Record<ActionWait, Action>("ActionWait").
// A member may name a type that is registered later; registration order does not matter, and a record
// type that is never registered is reported when content loads (ReportUnresolvedMembers). Registering a type
// again replaces its members of the same name in place (so a registration function may run once per
// test, and pointers to members stay valid).
//
// Lifetime and threads: Default() lives for the process. Register on the main thread before content
// loads; afterwards the registry is read-only and may be read from any thread.
#include <cassert>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/Value.h"
#include "platform/data/ValueTraits.h"
#include "platform/engine/Component.h"

namespace kitout {

template <class T, bool IsRecord> class TypeBuilder;
class EnumBuilder;

class TypeRegistry {
 public:
  // Creates the primitive types and registers the engine's own types (Object, Component, Transform,
  // SceneObject with their placement and state properties).
  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The process-wide registry that content loading uses unless told otherwise.
  static TypeRegistry& Default();

  // Registration. Class types derive from Object; Base defaults to Component for components, to
  // DataAsset for data assets and to Object otherwise (name a registered game base class explicitly so
  // that its members are inherited). fullName defaults to name.
  template <class T, class Base = void>
  TypeBuilder<T, false> Class(std::string name, std::string fullName = {});
  // Base: void, or for a polymorphic record the registered polymorphic record it derives from.
  template <class T, class Base = void>
  TypeBuilder<T, true> Record(std::string name, std::string fullName = {});
  template <class E>
  EnumBuilder Enum(std::string name, std::string fullName = {});

  // Look-ups. Find accepts the simple or the full name (a simple name shared by several types finds
  // the first registered). Only registered types are found.
  const TypeInfo* Find(std::string_view simpleOrFullName) const;
  bool TypeExists(std::string_view simpleOrFullName) const { return Find(simpleOrFullName) != nullptr; }
  // The registered type of an object's actual class, or nullptr when that class is not registered.
  const TypeInfo* TypeOfObject(const Object* object) const;
  const TypeInfo* FindByCppType(std::type_index type) const;
  template <class T> const TypeInfo* TypeOf() { return ValueTraits<T>::Type(*this); }
  template <class T> const TypeInfo* FindRegistered() const {
    const TypeInfo* t = FindByCppType(typeid(T));
    return t && t->IsRegistered() ? t : nullptr;
  }
  // Every registered type, in registration order.
  const std::vector<const TypeInfo*>& Types() const { return m_order; }

  // Members of registered types whose type (or element type) was never registered, as
  // "<Type>.<member>: type <C++ type> is not registered" (and subtypes whose base is not registered).
  std::vector<std::string> UnresolvedMembers() const;
  // Logs each of those once as an error; cheap when nothing was registered since the last call.
  // Content loading calls it, so a member type that was never registered is never skipped silently.
  size_t ReportUnresolvedMembers();

  // Used by ValueTraits and the builders.
  TypeInfo* Slot(std::type_index type);
  const TypeInfo* Primitive(std::type_index type, const char* name, ValueKind heldAs, bool nullable = false);
  const TypeInfo* Container(std::type_index type, TypeKind kind, const TypeInfo* element, const char* prefix,
                            bool integerKeys = false);
  TypeInfo* BeginType(std::type_index type, std::string name, std::string fullName, TypeKind kind, ValueKind heldAs);
  const TypeInfo* IntegerPrimitive(std::type_index type, const char* name, ValueKind heldAs, int64_t min, int64_t max);
  const TypeInfo* TemplateOfType(std::type_index type, const TypeInfo* rootComponent);
  void SetRecordBase(TypeInfo* info, TypeInfo* base);

 private:
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m_byCpp;
  // Looked up by string_view without building a key (a callback resolves its type mid-frame).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<const TypeInfo*>, NameHash, std::equal_to<>> m_byName;
  std::vector<const TypeInfo*> m_order;
  uint64_t m_generation = 0;  // bumped by every registration
  uint64_t m_checkedGeneration = UINT64_MAX;
  std::vector<std::string> m_reported;
};

// Classes, records and enumerations own a slot per C++ type, filled when they are registered.
template <class T> const TypeInfo* TypeOfIn(TypeRegistry& registry) { return registry.Slot(typeid(T)); }

template <class T> const TypeInfo* ValueTraits<std::vector<T>>::Type(TypeRegistry& r) {
  return r.Container(typeid(std::vector<T>), TypeKind::List, r.TypeOf<T>(), "List");
}
template <class M> const TypeInfo* ValueTraits<M, std::enable_if_t<detail::IsMap<M>::value>>::Type(TypeRegistry& r) {
  return r.Container(typeid(M), TypeKind::Map, r.TypeOf<V>(), "Map", std::is_integral_v<K>);
}
template <class E> const TypeInfo* ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>>::Type(TypeRegistry& r) {
  return r.Slot(typeid(E));
}
template <class B> const TypeInfo* ValueTraits<Polymorphic<B>>::Type(TypeRegistry& r) {
  return r.Container(typeid(Polymorphic<B>), TypeKind::Polymorphic, r.TypeOf<B>(), "Polymorphic");
}
template <class I> const TypeInfo* ValueTraits<I, std::enable_if_t<detail::kIsExtraInteger<I>>>::Type(TypeRegistry& r) {
  constexpr const char* name = std::is_same_v<I, int8_t>     ? "SByte"
                               : std::is_same_v<I, int16_t>  ? "Int16"
                               : std::is_same_v<I, uint8_t>  ? "Byte"
                               : std::is_same_v<I, uint16_t> ? "UInt16"
                               : std::is_same_v<I, uint32_t> ? "UInt32"
                                                             : "UInt64";
  constexpr auto max = std::numeric_limits<I>::max();
  return r.IntegerPrimitive(typeid(I), name, sizeof(I) < sizeof(int32_t) ? ValueKind::Int32 : ValueKind::Int64,
                            static_cast<int64_t>(std::numeric_limits<I>::min()),
                            std::in_range<int64_t>(max) ? static_cast<int64_t>(max) : std::numeric_limits<int64_t>::max());
}

namespace detail {
template <class T> using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// Polymorphic records are handed around by their PolymorphicRecord address, classes by their Object one,
// so members registered on a base work on every derived type.
template <class T, bool IsRecord>
inline T* SelfAs(void* self) {
  if constexpr (!IsRecord) return static_cast<T*>(static_cast<Object*>(self));
  else if constexpr (std::is_base_of_v<PolymorphicRecord, T>) return static_cast<T*>(static_cast<PolymorphicRecord*>(self));
  else return static_cast<T*>(self);
}
template <class T, bool IsRecord>
inline const T* SelfAs(const void* self) {
  if constexpr (!IsRecord) return static_cast<const T*>(static_cast<const Object*>(self));
  else if constexpr (std::is_base_of_v<PolymorphicRecord, T>) return static_cast<const T*>(static_cast<const PolymorphicRecord*>(self));
  else return static_cast<const T*>(self);
}
}  // namespace detail

template <class T, bool IsRecord>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo* info) : m_registry(registry), m_info(info) {}
  const TypeInfo* Info() const { return m_info; }

  // A data member. `readOnly` marks a member that designers should not change (it can still be set).
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member, bool readOnly = false) {
    static_assert(std::is_base_of_v<C, T>);
    const TypeInfo* type = m_registry.TypeOf<M>();
    FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.kind = MemberKind::Field;
    f.readOnly = readOnly;
    f.owner = m_info;
    f.get = [member, type](const void* self) {
      return ValueTraits<M>::ToValue(detail::SelfAs<T, IsRecord>(self)->*member, type);
    };
    f.set = [member, type](void* self, const Value& v) {
      return ValueTraits<M>::FromValue(v, detail::SelfAs<T, IsRecord>(self)->*member, type);
    };
    m_info->AddField(std::move(f));
    return *this;
  }

  // A read-only property.
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    return AddProperty(std::move(name), getter, nullptr);
  }
  // A property with a setter (a member function taking the value, or taking it by const reference).
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    return AddProperty(std::move(name), getter, setter);
  }

  // The int32 indexer "Item": getter R (C::*)(int32_t) const, optional setter void (C::*)(int32_t, V),
  // and the element count (reads and writes outside 0..count-1 are refused).
  template <class G, class N, class S = std::nullptr_t>
  TypeBuilder& Indexer(G getter, N count, S setter = nullptr) {
    using R = detail::Plain<std::invoke_result_t<G, const T&, int32_t>>;
    const TypeInfo* type = m_registry.TypeOf<R>();
    FieldInfo f;
    f.name = "Item";
    f.type = type;
    f.kind = MemberKind::Indexer;
    f.owner = m_info;
    f.count = [count](const void* self) { return static_cast<int32_t>(std::invoke(count, *detail::SelfAs<T, IsRecord>(self))); };
    f.getAt = [getter, count, type](const void* self, int32_t i) -> Value {
      const T& t = *detail::SelfAs<T, IsRecord>(self);
      if (i < 0 || i >= static_cast<int32_t>(std::invoke(count, t))) return {};
      return ValueTraits<R>::ToValue(std::invoke(getter, t, i), type);
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.setAt = [setter, count, type](void* self, int32_t i, const Value& v) {
        T& t = *detail::SelfAs<T, IsRecord>(self);
        if (i < 0 || i >= static_cast<int32_t>(std::invoke(count, t))) return false;
        R r{};
        if (!ValueTraits<R>::FromValue(v, r, type)) return false;
        std::invoke(setter, t, i, std::move(r));
        return true;
      };
    }
    m_info->AddField(std::move(f));
    return *this;
  }

  // A member function with no argument or one argument of a value type; any result is returned.
  template <class F>
  TypeBuilder& Method(std::string name, F method) {
    static_assert(std::is_member_function_pointer_v<F>, "Method takes a member function pointer");
    AddMethod(std::move(name), method, FnArgs(method));
    return *this;
  }

  // A class-level value: a function R() (such as &T::Instance), optionally with a setter void(V).
  template <class G>
  TypeBuilder& StaticValue(std::string name, G getter) {
    using R = detail::Plain<std::invoke_result_t<G>>;
    const TypeInfo* type = m_registry.TypeOf<R>();
    StaticValueInfo s;
    s.name = std::move(name);
    s.type = type;
    s.get = [getter, type]() { return ValueTraits<R>::ToValue(std::invoke(getter), type); };
    m_last = &m_info->AddStatic(std::move(s));
    return *this;
  }
  template <class G, class S>
  TypeBuilder& StaticValue(std::string name, G getter, S setter) {
    StaticValue(std::move(name), getter);
    using R = detail::Plain<std::invoke_result_t<G>>;
    const TypeInfo* type = m_last->type;
    m_last->set = [setter, type](const Value& v) {
      R r{};
      if (!ValueTraits<R>::FromValue(v, r, type)) return false;
      std::invoke(setter, std::move(r));
      return true;
    };
    return *this;
  }

  // A text field that the content reader fills with "<file>#<JSON pointer>" of the record (see
  // FieldInfo::sourceLocation); designers cannot write it.
  template <class C>
  TypeBuilder& SourceLocation(std::string name, std::string C::*member) {
    static_assert(IsRecord, "only records carry their source location");
    Field(name, member, true);
    for (FieldInfo& f : m_info->m_fields)
      if (f.name == name) f.sourceLocation = true;
    return *this;
  }

  // For an abstract polymorphic base: a broken entry of a member of this base is left out with a
  // logged report instead of failing its whole file (see TypeInfo::SkipsBrokenEntries).
  TypeBuilder& SkipBrokenEntries() {
    static_assert(IsRecord, "only polymorphic record bases");
    m_info->m_skipBrokenEntries = true;
    return *this;
  }

  // Replaces the default factory (used by loaders and Instantiate); pass nullptr for none.
  TypeBuilder& Factory(std::function<std::unique_ptr<Object>()> factory) {
    static_assert(!IsRecord, "records are created by value");
    m_info->m_createObject = std::move(factory);
    return *this;
  }

 private:
  template <class C, class R, class... A> static std::tuple<C, R, A...>* FnArgs(R (C::*)(A...)) { return nullptr; }
  template <class C, class R, class... A> static std::tuple<C, R, A...>* FnArgs(R (C::*)(A...) const) { return nullptr; }

  template <class F, class C, class R, class... A>
  void AddMethod(std::string name, F method, std::tuple<C, R, A...>*) {
    static_assert(sizeof...(A) <= 1, "callable methods take no argument or one");
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::move(name);
    m.owner = m_info;
    const TypeInfo* resultType = nullptr;
    if constexpr (!std::is_void_v<R>) resultType = m_registry.TypeOf<detail::Plain<R>>();
    m.resultType = resultType;
    if constexpr (sizeof...(A) == 0) {
      m.invoke = [method, resultType](void* self, const Value&) -> std::optional<Value> {
        (void)resultType;  // unused for void methods
        T* t = detail::SelfAs<T, IsRecord>(self);
        if constexpr (std::is_void_v<R>) {
          (t->*method)();
          return Value();
        } else {
          return ValueTraits<detail::Plain<R>>::ToValue((t->*method)(), resultType);
        }
      };
    } else {
      using Arg = detail::Plain<std::tuple_element_t<0, std::tuple<A...>>>;
      const TypeInfo* argType = m_registry.TypeOf<Arg>();
      m.argType = argType;
      m.invoke = [method, argType, resultType](void* self, const Value& v) -> std::optional<Value> {
        (void)resultType;  // unused for void methods
        Arg arg{};
        if (!ValueTraits<Arg>::FromValue(v, arg, argType)) return std::nullopt;
        T* t = detail::SelfAs<T, IsRecord>(self);
        if constexpr (std::is_void_v<R>) {
          (t->*method)(std::move(arg));
          return Value();
        } else {
          return ValueTraits<detail::Plain<R>>::ToValue((t->*method)(std::move(arg)), resultType);
        }
      };
    }
    m_info->AddMethod(std::move(m));
  }

  template <class G, class S>
  TypeBuilder& AddProperty(std::string name, G getter, S setter) {
    using R = detail::Plain<std::invoke_result_t<G, const T&>>;
    const TypeInfo* type = m_registry.TypeOf<R>();
    FieldInfo f;
    f.name = std::move(name);
    f.type = type;
    f.kind = MemberKind::Property;
    f.owner = m_info;
    f.get = [getter, type](const void* self) {
      return ValueTraits<R>::ToValue(std::invoke(getter, *detail::SelfAs<T, IsRecord>(self)), type);
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter, type](void* self, const Value& v) {
        R r{};
        if (!ValueTraits<R>::FromValue(v, r, type)) return false;
        std::invoke(setter, *detail::SelfAs<T, IsRecord>(self), std::move(r));
        return true;
      };
    } else {
      f.readOnly = true;
    }
    m_info->AddField(std::move(f));
    return *this;
  }

  TypeRegistry& m_registry;
  TypeInfo* m_info;
  StaticValueInfo* m_last = nullptr;
};

class EnumBuilder {
 public:
  explicit EnumBuilder(TypeInfo* info) : m_info(info) {}
  template <class E>
  EnumBuilder& Member(std::string name, E value) {
    static_assert(std::is_enum_v<E>);
    AddMember(std::move(name), static_cast<int64_t>(value));
    return *this;
  }
  const TypeInfo* Info() const { return m_info; }

 private:
  void AddMember(std::string name, int64_t value);
  TypeInfo* m_info;
};

template <class T, class Base>
TypeBuilder<T, false> TypeRegistry::Class(std::string name, std::string fullName) {
  static_assert(std::is_base_of_v<Object, T>, "class types are engine objects; use Record for values");
  using B = std::conditional_t<
      !std::is_void_v<Base>, Base,
      std::conditional_t<std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>, Component,
                         std::conditional_t<std::is_base_of_v<DataAsset, T> && !std::is_same_v<T, DataAsset>, DataAsset,
                                            Object>>>;
  TypeInfo* info = BeginType(typeid(T), std::move(name), std::move(fullName), TypeKind::Class, ValueKind::Object);
  if constexpr (!std::is_same_v<T, Object>) {
    static_assert(std::is_base_of_v<B, T>);
    info->m_base = Slot(typeid(B));
  }
  info->m_isComponent = std::is_base_of_v<Component, T>;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info->m_createObject = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  return TypeBuilder<T, false>(*this, info);
}

template <class T, class Base>
TypeBuilder<T, true> TypeRegistry::Record(std::string name, std::string fullName) {
  static_assert(!std::is_base_of_v<Object, T>, "engine objects are classes");
  constexpr bool kPolymorphic = std::is_base_of_v<PolymorphicRecord, T>;
  static_assert(std::is_void_v<Base> || (kPolymorphic && std::is_base_of_v<PolymorphicRecord, Base> &&
                                         std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>),
                "a record's base is a polymorphic record that it derives from");
  TypeInfo* info = BeginType(typeid(T), std::move(name), std::move(fullName), TypeKind::Record, ValueKind::Record);
  if constexpr (kPolymorphic) {
    info->m_polymorphic = true;
    if constexpr (!std::is_abstract_v<T>) {
      static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>);
      // The data of a polymorphic record is its PolymorphicRecord address (see Polymorphic.h).
      info->m_newRecord = [] { return std::shared_ptr<void>(std::shared_ptr<PolymorphicRecord>(std::make_shared<T>())); };
      info->m_polyClone = &detail::ClonePolymorphic<T>;
      info->m_cloneRecord = [](const void* p) {
        return std::shared_ptr<void>(
            std::shared_ptr<PolymorphicRecord>(detail::ClonePolymorphic<T>(*static_cast<const PolymorphicRecord*>(p))));
      };
    }
    if constexpr (!std::is_void_v<Base>) SetRecordBase(info, Slot(typeid(Base)));
  } else {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>);
    info->m_newRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    info->m_cloneRecord = [](const void* p) { return std::shared_ptr<void>(std::make_shared<T>(*static_cast<const T*>(p))); };
  }
  return TypeBuilder<T, true>(*this, info);
}

template <class E>
EnumBuilder TypeRegistry::Enum(std::string name, std::string fullName) {
  static_assert(std::is_enum_v<E>);
  return EnumBuilder(BeginType(typeid(E), std::move(name), std::move(fullName), TypeKind::Enum, ValueKind::Enum));
}

// The member name of an enumeration value, as texts and messages show it; the decimal value when the
// value has no member or the enumeration is not registered.
template <class E>
std::string EnumName(E value, const TypeRegistry& registry = TypeRegistry::Default()) {
  static_assert(std::is_enum_v<E>);
  const TypeInfo* t = registry.FindRegistered<E>();
  if (t)
    if (auto name = t->EnumName(static_cast<int64_t>(value))) return std::string(*name);
  return std::to_string(static_cast<int64_t>(value));
}
// Parses a member name (exact match); nullopt when it names no member.
template <class E>
std::optional<E> ParseEnum(std::string_view name, const TypeRegistry& registry = TypeRegistry::Default()) {
  const TypeInfo* t = registry.FindRegistered<E>();
  if (!t) return std::nullopt;
  auto v = t->ParseEnum(name);
  if (!v) return std::nullopt;
  return static_cast<E>(*v);
}

}  // namespace kitout
