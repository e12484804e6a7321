#pragma once
// Readable names of C++ types and values for log messages: the class name without namespaces
// ("kitout::ui::UIStateManager" -> "UIStateManager"), and the text of an identifier value.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/data/TypeRegistry.h"  // EnumName for registered enumerations

namespace kitout {

// The demangled name of `type` with every namespace qualifier removed, also inside template
// arguments ("kitout::State<kitout::A, kitout::B>" -> "State<A, B>").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}

// The class name of the object's dynamic type.
template <class T>
std::string ShortClassName(const T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    return ShortTypeName(typeid(object));
  } else {
    return ShortTypeName(typeid(T));
  }
}

// "True" / "False", the text form of a flag in messages.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// The text of an identifier value. Enumerations use their member name through an `EnumName(value)`
// function found by argument-dependent lookup (the reflection registry provides it for registered
// enumerations); numbers use decimal digits; strings themselves.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return std::string(EnumName(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return BoolText(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else {
    return std::string(value);
  }
}

// An identifier written as its type's short name, a full stop and its own text ("UIStateId.POPUPOPEN").
template <class T>
std::string IdText(const T& value) {
  return ShortTypeName<T>() + "." + ValueText(value);
}

}  // namespace kitout
