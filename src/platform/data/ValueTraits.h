#pragma once
// ValueTraits<T>: how a C++ member type maps to a registered type and to and from Value.
//
// Supported: bool, int32_t, int64_t, int8_t, int16_t, uint8_t, uint16_t, uint32_t, uint64_t (0..INT64_MAX
// through a Value: larger values saturate), float, double, std::string, std::optional<std::string>,
// glm::vec2, glm::vec3, glm::quat, Color, Value (held as it is), enumerations, Ref<T> and T* of engine
// objects, std::shared_ptr<T> / std::shared_ptr<const T> of shared assets (Asset.h; held by id like
// objects), std::vector<T>, std::map / std::unordered_map keyed by text or integers (integer keys as
// decimal text), std::function<void()>, Polymorphic<Base> (Polymorphic.h), and every other class as a
// value record (it must be registered with TypeRegistry::Record). CallbackList<Args...> and
// TemplateOf<C> have their own traits in their headers.
//
// Anything else is refused when the member is registered: a compile error for types that have no form
// (other integer and character types, library types such as std::array, std::set, std::pair,
// std::optional of non-text, smart pointers), and a logged error naming the member for a record type
// that is never registered (TypeRegistry::ReportUnresolvedMembers, run when content loads).
//
// FromValue never throws: it returns false when the value does not fit (wrong kind, a number that the
// target cannot hold exactly, an object of the wrong class) and leaves `out` unchanged then.
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <variant>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/Polymorphic.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/Value.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Ref.h"

namespace kitout {

class TypeRegistry;

namespace detail {
// Integer targets take integers in range and floats with an integral value in range; float targets take
// any number. Bool and text are not numbers here.
template <class N>
bool NumberFromValue(const Value& v, N& out) {
  std::optional<double> d;
  switch (v.Kind()) {
    case ValueKind::Int32: case ValueKind::Float: case ValueKind::Double: d = v.NumberOrNone(); break;
    case ValueKind::Int64: {
      int64_t i = *v.AsInt64();
      if constexpr (std::is_integral_v<N>) {
        if (!std::in_range<N>(i)) return false;
        out = static_cast<N>(i);
      } else {
        out = static_cast<N>(i);
      }
      return true;
    }
    default: return false;
  }
  if constexpr (std::is_integral_v<N>) {
    if (!std::isfinite(*d) || std::trunc(*d) != *d) return false;
    // The maximum of a 64-bit type rounds up to a power of two as a double: compare below max + 1.
    if (*d < double(std::numeric_limits<N>::min()) || *d >= double(std::numeric_limits<N>::max()) + 1.0) return false;
  }
  out = static_cast<N>(*d);
  return true;
}
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A> struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Integer types other than int32 and int64 (and bool and the character types).
template <class T>
inline constexpr bool kIsExtraInteger = std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> ||
                                        std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                                        std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>;

// Library class types that would otherwise be taken for value records, which they cannot be.
template <class T> struct IsUnsupportedLibraryType : std::false_type {};
template <class T, size_t N> struct IsUnsupportedLibraryType<std::array<T, N>> : std::true_type {};
template <class A, class B> struct IsUnsupportedLibraryType<std::pair<A, B>> : std::true_type {};
template <class... T> struct IsUnsupportedLibraryType<std::tuple<T...>> : std::true_type {};
template <class... T> struct IsUnsupportedLibraryType<std::variant<T...>> : std::true_type {};
template <class T> struct IsUnsupportedLibraryType<std::optional<T>> : std::true_type {};
template <class T, class D> struct IsUnsupportedLibraryType<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsUnsupportedLibraryType<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUnsupportedLibraryType<std::weak_ptr<T>> : std::true_type {};
template <class T, class A> struct IsUnsupportedLibraryType<std::deque<T, A>> : std::true_type {};
template <class T, class A> struct IsUnsupportedLibraryType<std::list<T, A>> : std::true_type {};
template <class K, class C, class A> struct IsUnsupportedLibraryType<std::set<K, C, A>> : std::true_type {};
template <class K, class H, class E, class A> struct IsUnsupportedLibraryType<std::unordered_set<K, H, E, A>> : std::true_type {};
template <class T> inline constexpr bool kAlwaysFalse = false;
}  // namespace detail

// Types without a specialisation below have no form in designer data.
template <class T, class Enable = void>
struct ValueTraits {
  static_assert(detail::kAlwaysFalse<T>,
                "this member type cannot be registered: see ValueTraits.h for the supported types");
};

// Declared here, defined in TypeRegistry.h (it needs the registry).
template <class T> const TypeInfo* TypeOfIn(TypeRegistry& registry);

#define KITOUT_PRIMITIVE_TRAITS(CppType, KindName)                                        \
  template <>                                                                             \
  struct ValueTraits<CppType> {                                                           \
    static const TypeInfo* Type(TypeRegistry& r);                                         \
    static Value ToValue(const CppType& v, const TypeInfo*) { return Value(v); }         \
    static bool FromValue(const Value& v, CppType& out, const TypeInfo*);                 \
  };
KITOUT_PRIMITIVE_TRAITS(bool, Bool)
KITOUT_PRIMITIVE_TRAITS(int32_t, Int32)
KITOUT_PRIMITIVE_TRAITS(int64_t, Int64)
KITOUT_PRIMITIVE_TRAITS(float, Float)
KITOUT_PRIMITIVE_TRAITS(double, Double)
KITOUT_PRIMITIVE_TRAITS(std::string, String)
KITOUT_PRIMITIVE_TRAITS(glm::vec2, Vector2)
KITOUT_PRIMITIVE_TRAITS(glm::vec3, Vector3)
KITOUT_PRIMITIVE_TRAITS(glm::quat, Quaternion)
KITOUT_PRIMITIVE_TRAITS(Color, Color)
#undef KITOUT_PRIMITIVE_TRAITS

template <>
struct ValueTraits<Value> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const Value& v, const TypeInfo*) { return v; }
  static bool FromValue(const Value& v, Value& out, const TypeInfo*) {
    out = v;
    return true;
  }
};

template <>
struct ValueTraits<std::optional<std::string>> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const std::optional<std::string>& v, const TypeInfo*) { return v ? Value(*v) : Value(); }
  static bool FromValue(const Value& v, std::optional<std::string>& out, const TypeInfo*) {
    if (v.IsNone()) return out.reset(), true;
    if (const std::string* s = v.AsString()) return out = *s, true;
    return false;
  }
};

template <>
struct ValueTraits<std::function<void()>> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const std::function<void()>& v, const TypeInfo*) {
    return v ? Value::FromCallable(v) : Value();
  }
  static bool FromValue(const Value& v, std::function<void()>& out, const TypeInfo*) {
    if (v.IsNone()) return out = nullptr, true;
    if (const auto* fn = v.AsCallable()) return out = *fn, true;
    return false;
  }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const E& v, const TypeInfo* type) { return Value(EnumValue{type, static_cast<int64_t>(v)}); }
  static bool FromValue(const Value& v, E& out, const TypeInfo* type) {
    int64_t n = 0;
    if (const EnumValue* e = v.AsEnum()) {
      if (e->type != type) return false;
      n = e->value;
    } else if (const std::string* s = v.AsString()) {
      auto parsed = type->ParseEnum(*s);
      if (!parsed) return false;
      n = *parsed;
    } else if (!detail::NumberFromValue(v, n)) {
      return false;
    }
    out = static_cast<E>(n);
    return true;
  }
};

// Engine objects, by weak reference or raw pointer.
template <class T>
struct ValueTraits<Ref<T>> {
  static const TypeInfo* Type(TypeRegistry& r) { return TypeOfIn<T>(r); }
  static Value ToValue(const Ref<T>& v, const TypeInfo*) { return Value(v.Id()); }
  static bool FromValue(const Value& v, Ref<T>& out, const TypeInfo*) {
    if (v.IsNone()) return out.Reset(), true;
    if (v.Kind() != ValueKind::Object) return false;
    Object* o = v.AsObject();
    if (!o) return out.Reset(), true;  // a freed object reads as none
    T* t = dynamic_cast<T*>(o);
    if (!t) return false;
    out = Ref<T>(t);
    return true;
  }
};
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static const TypeInfo* Type(TypeRegistry& r) { return TypeOfIn<T>(r); }
  static Value ToValue(T* const& v, const TypeInfo*) { return Value(static_cast<const Object*>(v)); }
  static bool FromValue(const Value& v, T*& out, const TypeInfo*) {
    Ref<T> ref;
    if (!ValueTraits<Ref<T>>::FromValue(v, ref, nullptr)) return false;
    out = ref.Get();
    return true;
  }
};

// Shared assets (pictures, materials, clips, ...): a Value holds the asset's id; reading it back finds
// the owning shared pointer again, so an asset made without std::make_shared/shared_ptr cannot be set.
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, std::remove_const_t<T>>>> {
  using U = std::remove_const_t<T>;
  static const TypeInfo* Type(TypeRegistry& r) { return TypeOfIn<U>(r); }
  static Value ToValue(const std::shared_ptr<T>& v, const TypeInfo*) { return Value(static_cast<const Object*>(v.get())); }
  static bool FromValue(const Value& v, std::shared_ptr<T>& out, const TypeInfo*) {
    if (v.IsNone()) return out.reset(), true;
    if (v.Kind() != ValueKind::Object) return false;
    Object* o = v.AsObject();
    if (!o) return out.reset(), true;  // a freed object reads as none
    U* t = dynamic_cast<U*>(o);
    if (!t) return false;
    std::shared_ptr<Asset> owner = static_cast<Asset*>(t)->weak_from_this().lock();
    if (!owner) return false;
    out = std::shared_ptr<T>(owner, t);
    return true;
  }
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const std::vector<T>& v, const TypeInfo* type) {
    auto list = std::make_shared<ValueList>();
    list->reserve(v.size());
    for (const T& item : v) list->push_back(ValueTraits<T>::ToValue(item, type->Element()));
    return Value(std::move(list));
  }
  static bool FromValue(const Value& v, std::vector<T>& out, const TypeInfo* type) {
    if (v.IsNone()) return out.clear(), true;
    const ValueList* list = v.AsList();
    if (!list) return false;
    std::vector<T> result;
    result.reserve(list->size());
    for (const Value& item : *list) {
      T t{};
      if (!ValueTraits<T>::FromValue(item, t, type->Element())) return false;
      result.push_back(std::move(t));
    }
    out = std::move(result);
    return true;
  }
};

template <class M>
struct ValueTraits<M, std::enable_if_t<detail::IsMap<M>::value>> {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static_assert(std::is_same_v<K, std::string> || std::is_integral_v<K>, "map keys are text or integers");
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const M& m, const TypeInfo* type) {
    auto map = std::make_shared<ValueMap>();
    map->Reserve(m.size());
    for (const auto& [k, v] : m) {
      if constexpr (std::is_same_v<K, std::string>) map->Set(k, ValueTraits<V>::ToValue(v, type->Element()));
      else map->Set(std::to_string(k), ValueTraits<V>::ToValue(v, type->Element()));
    }
    return Value(std::move(map));
  }
  static bool FromValue(const Value& v, M& out, const TypeInfo* type) {
    if (v.IsNone()) return out.clear(), true;
    const ValueMap* map = v.AsMap();
    if (!map) return false;
    M result;
    for (const auto& [key, item] : *map) {
      V t{};
      if (!ValueTraits<V>::FromValue(item, t, type->Element())) return false;
      if constexpr (std::is_same_v<K, std::string>) {
        result[key] = std::move(t);
      } else {
        K k{};
        auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        if (ec != std::errc() || p != key.data() + key.size()) return false;
        result[k] = std::move(t);
      }
    }
    out = std::move(result);
    return true;
  }
};

// Every other class: a value record registered with TypeRegistry::Record.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                                       !detail::IsVector<T>::value && !detail::IsMap<T>::value &&
                                       !detail::IsRef<T>::value && !detail::IsSharedPtr<T>::value &&
                                       !std::is_same_v<T, std::string> &&
                                       !std::is_same_v<T, Value> && !std::is_same_v<T, Color> &&
                                       !std::is_same_v<T, glm::vec2> && !std::is_same_v<T, glm::vec3> &&
                                       !std::is_same_v<T, glm::quat> && !std::is_same_v<T, std::optional<std::string>> &&
                                       !std::is_same_v<T, std::function<void()>> && !requires { typename T::IsCallbackList; } &&
                                       !requires { typename T::HasOwnValueTraits; }>> {
  static_assert(!detail::IsUnsupportedLibraryType<T>::value,
                "this library type cannot be a member: use std::vector, std::map, a registered record or Value");
  static const TypeInfo* Type(TypeRegistry& r) { return TypeOfIn<T>(r); }
  static Value ToValue(const T& v, const TypeInfo* type) {
    if constexpr (std::is_base_of_v<PolymorphicRecord, T>) {
      // Polymorphic records travel by their PolymorphicRecord address (see Polymorphic.h).
      return Value(RecordValue(type, std::shared_ptr<PolymorphicRecord>(std::make_shared<T>(v))));
    } else {
      return Value(RecordValue(type, std::make_shared<T>(v)));
    }
  }
  static bool FromValue(const Value& v, T& out, const TypeInfo* type) {
    const RecordValue* rec = v.AsRecord();
    if (!rec || rec->Type() != type || !rec->Data()) return false;
    if constexpr (std::is_base_of_v<PolymorphicRecord, T>) out = static_cast<const T&>(*static_cast<const PolymorphicRecord*>(rec->Data()));
    else out = *static_cast<const T*>(rec->Data());
    return true;
  }
};

// ---- polymorphic members ----

template <class B>
struct ValueTraits<Polymorphic<B>> {
  static const TypeInfo* Type(TypeRegistry& r);
  // A copy of the record with its actual type; None when empty. A subtype that was never registered
  // is a programmer error (copies through the registry would lose the record).
  static Value ToValue(const Polymorphic<B>& v, const TypeInfo* type) {
    if (!v) return Value();
    const TypeInfo* actual = type->Element()->FindSubtype(std::type_index(typeid(*v.Get())));
    KITOUT_ASSERT(actual != nullptr, "a Polymorphic member holds a record of a type not registered as a subtype of its base");
    PolymorphicRecord* copy = actual->ClonePolymorphic(static_cast<const PolymorphicRecord*>(v.Get()));
    if (!copy) return Value();
    return Value(RecordValue(actual, std::shared_ptr<PolymorphicRecord>(copy)));
  }
  // Takes None or a record of a registered subtype of B.
  static bool FromValue(const Value& v, Polymorphic<B>& out, const TypeInfo* type) {
    if (v.IsNone()) return out.Reset(), true;
    const RecordValue* rec = v.AsRecord();
    if (!rec || !rec->Type() || !rec->Data() || !rec->Type()->IsPolymorphicRecord() || !rec->Type()->IsA(type->Element()))
      return false;
    PolymorphicRecord* copy = rec->Type()->ClonePolymorphic(rec->Data());
    if (!copy) return false;
    // The registered base chain follows the C++ one (checked at registration), so the copy is a B.
    out = Polymorphic<B>::Adopt(std::unique_ptr<B>(static_cast<B*>(copy)), rec->Type()->PolymorphicClonerFn());
    return true;
  }
};

// ---- integers other than int32 and int64 ----

template <class I>
struct ValueTraits<I, std::enable_if_t<detail::kIsExtraInteger<I>>> {
  static const TypeInfo* Type(TypeRegistry& r);
  static Value ToValue(const I& v, const TypeInfo*) {
    if constexpr (sizeof(I) < sizeof(int32_t)) {
      return Value(static_cast<int32_t>(v));
    } else {
      // uint32 and uint64 are held as int64; uint64 above INT64_MAX saturates.
      return Value(std::in_range<int64_t>(v) ? static_cast<int64_t>(v) : std::numeric_limits<int64_t>::max());
    }
  }
  static bool FromValue(const Value& v, I& out, const TypeInfo*) { return detail::NumberFromValue(v, out); }
};

}  // namespace kitout
