#pragma once
// Value: the one variant that designer data, variables, callback arguments and reflected fields hold.
//
// Copy rules: scalars, strings, vectors, colours, enum values and records copy by value (a record is
// cloned through its registered type); lists and maps are held by shared reference, so two Values can
// share one list and a list can contain itself (DeepCopy in DeepCopy.h reproduces both). Object
// references are weak (an ObjectId resolved on use) and read as none once the object is freed.
//
// Conversions are named for their rule (ToInt32Rounded, ToInt32Truncated, ...); none of them throws.
// A Value is not thread-safe; different Values that share nothing can be used on different threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/Color.h"
#include "platform/engine/Object.h"

namespace kitout {

class TypeInfo;
class Value;

enum class ValueKind : uint8_t {
  None = 0,
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  Enum,      // an enumeration member: its type and its integer value
  Object,    // a weak reference to an engine object
  List,      // shared list of Values
  Map,       // shared string-keyed map of Values, in insertion order
  Record,    // a registered value record, held by value
  Callable,  // a function without arguments; dropped by DeepCopy
  LocalRef,  // a reference to an object of the same content document, resolved when it builds
};

const char* ValueKindName(ValueKind kind);

using ValueList = std::vector<Value>;

// A string-keyed map that keeps insertion order (content files and messages rely on it).
class ValueMap {
 public:
  using Entry = std::pair<std::string, Value>;
  Value* Find(std::string_view key);
  const Value* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Inserts or replaces; returns the stored value.
  Value& Set(std::string key, Value value);
  Value& operator[](std::string_view key);
  bool Remove(std::string_view key);
  size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  void Clear() { m_entries.clear(); }
  void Reserve(size_t n) { m_entries.reserve(n); }
  std::vector<Entry>::iterator begin() { return m_entries.begin(); }
  std::vector<Entry>::iterator end() { return m_entries.end(); }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
};

// A record held by value: its registered type and a private copy of the C++ object.
class RecordValue {
 public:
  RecordValue() = default;
  RecordValue(const TypeInfo* type, std::shared_ptr<void> data) : m_type(type), m_data(std::move(data)) {}
  RecordValue(const RecordValue& other);
  RecordValue& operator=(const RecordValue& other);
  RecordValue(RecordValue&&) noexcept = default;
  RecordValue& operator=(RecordValue&&) noexcept = default;

  const TypeInfo* Type() const { return m_type; }
  void* Data() { return m_data.get(); }
  const void* Data() const { return m_data.get(); }

 private:
  const TypeInfo* m_type = nullptr;
  std::shared_ptr<void> m_data;
};

struct EnumValue {
  const TypeInfo* type = nullptr;
  int64_t value = 0;
};

// Object `object` (component `component`, -1 for the object itself) of the document being built.
struct LocalRefValue {
  int32_t object = -1;
  int32_t component = -1;
};

class Value {
 public:
  using Callable = std::function<void()>;

  Value() = default;
  Value(std::nullptr_t) {}  // NOLINT
  Value(bool v) : m_data(v) {}  // NOLINT
  Value(int32_t v) : m_data(v) {}  // NOLINT
  Value(int64_t v) : m_data(v) {}  // NOLINT
  // Other integer types (unsigned, long long, size_t): int32 when the value fits, else int64
  // (values above the int64 range saturate).
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int32_t> &&
                                          !std::is_same_v<I, int64_t> && !std::is_same_v<I, char>,
                                      int> = 0>
  Value(I v) : m_data(FromInteger(v)) {}  // NOLINT
  Value(float v) : m_data(v) {}  // NOLINT
  Value(double v) : m_data(v) {}  // NOLINT
  Value(std::string v) : m_data(std::move(v)) {}  // NOLINT
  Value(std::string_view v) : m_data(std::string(v)) {}  // NOLINT
  Value(const char* v) : m_data(std::string(v ? v : "")) {}  // NOLINT
  Value(const glm::vec2& v) : m_data(v) {}  // NOLINT
  Value(const glm::vec3& v) : m_data(v) {}  // NOLINT
  Value(const glm::quat& v) : m_data(v) {}  // NOLINT
  Value(const Color& v) : m_data(v) {}  // NOLINT
  Value(EnumValue v) : m_data(v) {}  // NOLINT
  Value(const Object* object) : m_data(object ? object->Id() : ObjectId{}) {}  // NOLINT
  Value(ObjectId id) : m_data(id) {}  // NOLINT
  Value(std::shared_ptr<ValueList> list) : m_data(std::move(list)) {}  // NOLINT
  Value(std::shared_ptr<ValueMap> map) : m_data(std::move(map)) {}  // NOLINT
  Value(RecordValue record) : m_data(std::move(record)) {}  // NOLINT
  Value(LocalRefValue ref) : m_data(ref) {}  // NOLINT
  // Not implicit: lambdas would otherwise convert to bool.
  static Value FromCallable(Callable fn);

  static Value NewList(ValueList items = {});
  static Value NewMap();

  ValueKind Kind() const { return static_cast<ValueKind>(m_data.index()); }
  bool IsNone() const { return Kind() == ValueKind::None; }
  bool IsNumber() const;  // Bool is not a number
  bool IsInteger() const { return Kind() == ValueKind::Int32 || Kind() == ValueKind::Int64; }

  // Exact accessors: nullptr when the kind differs.
  const bool* AsBool() const { return std::get_if<bool>(&m_data); }
  const int32_t* AsInt32() const { return std::get_if<int32_t>(&m_data); }
  const int64_t* AsInt64() const { return std::get_if<int64_t>(&m_data); }
  const float* AsFloat() const { return std::get_if<float>(&m_data); }
  const double* AsDouble() const { return std::get_if<double>(&m_data); }
  const std::string* AsString() const { return std::get_if<std::string>(&m_data); }
  const glm::vec2* AsVector2() const { return std::get_if<glm::vec2>(&m_data); }
  const glm::vec3* AsVector3() const { return std::get_if<glm::vec3>(&m_data); }
  const glm::quat* AsQuaternion() const { return std::get_if<glm::quat>(&m_data); }
  const Color* AsColor() const { return std::get_if<Color>(&m_data); }
  const EnumValue* AsEnum() const { return std::get_if<EnumValue>(&m_data); }
  const LocalRefValue* AsLocalRef() const { return std::get_if<LocalRefValue>(&m_data); }
  const RecordValue* AsRecord() const { return std::get_if<RecordValue>(&m_data); }
  RecordValue* AsRecord() { return std::get_if<RecordValue>(&m_data); }
  // The list or map itself (shared); nullptr for other kinds.
  ValueList* AsList() const;
  ValueMap* AsMap() const;
  const std::shared_ptr<ValueList>* ListHandle() const { return std::get_if<std::shared_ptr<ValueList>>(&m_data); }
  const std::shared_ptr<ValueMap>* MapHandle() const { return std::get_if<std::shared_ptr<ValueMap>>(&m_data); }
  const Callable* AsCallable() const;
  // The referenced object, or nullptr (also for other kinds and for freed objects).
  Object* AsObject() const;
  ObjectId ObjectRefId() const;
  template <class T> T* AsObjectOf() const { return dynamic_cast<T*>(AsObject()); }

  // Numeric value of Bool, integers, floats and enums; nullopt for other kinds.
  std::optional<double> NumberOrNone() const;

  // Rounded to the nearest int32, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). None reads 0;
  // text is parsed as a number; values outside int32 saturate, NaN and other kinds read 0.
  int32_t ToInt32Rounded() const;
  // Truncated toward zero (-1.7 -> -1), with the same rules otherwise.
  int32_t ToInt32Truncated() const;
  int64_t ToInt64Truncated() const;
  // Single precision; None, unparsable text and other kinds read 0.
  float ToFloat() const;
  double ToDouble() const;
  // Bool: false only for None, false and numeric zero; text "true"/"false" in any case.
  bool ToBool() const;
  // Text form: booleans "True"/"False", integers in decimal, floats in the shortest form that reads
  // back to the same value, enums by member name, vectors "(x, y)", colours "RGBA(r, g, b, a)",
  // objects by name, None as "".
  std::string ToText() const;

  // Structural equality: lists and maps compare element by element (identity first), records field by
  // field through their type, objects by identity. Numbers of different kinds are not equal.
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct CallableBox {
    Callable fn;
  };
  using Data = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, glm::vec2,
                            glm::vec3, glm::quat, Color, EnumValue, ObjectId, std::shared_ptr<ValueList>,
                            std::shared_ptr<ValueMap>, RecordValue, std::shared_ptr<const CallableBox>,
                            LocalRefValue>;
  template <class I>
  static Data FromInteger(I v) {
    if constexpr (std::is_signed_v<I>) {
      if (v >= INT32_MIN && v <= INT32_MAX) return Data(static_cast<int32_t>(v));
      return Data(static_cast<int64_t>(v));
    } else {
      if (v <= static_cast<uint64_t>(INT32_MAX)) return Data(static_cast<int32_t>(v));
      if (v <= static_cast<uint64_t>(INT64_MAX)) return Data(static_cast<int64_t>(v));
      return Data(static_cast<int64_t>(INT64_MAX));
    }
  }

  Data m_data;
};

}  // namespace kitout
