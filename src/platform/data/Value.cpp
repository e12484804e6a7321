/*
 * Gives a tagged variant its kind-checked access, its conversions to numbers, truth values and
 * text, and its equality, together with the ordered map and the cloning record it can hold.
 * Numeric conversions share one path: Numeric parses text or asks NumberOrNone, then the integer
 * forms round or truncate and clamp the double. Kind() is the variant's index, so ValueKind and
 * the variant's alternatives must keep the same order. Lists and maps are shared and may form
 * cycles, so ToText summarises nested ones and equality stops at a fixed depth.
 */
#include "platform/data/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/data/TypeInfo.h"

namespace kitout {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int32: return "int32";
    case ValueKind::Int64: return "int64";
    case ValueKind::Float: return "float";
    case ValueKind::Double: return "double";
    case ValueKind::String: return "string";
    case ValueKind::Vector2: return "vector2";
    case ValueKind::Vector3: return "vector3";
    case ValueKind::Quaternion: return "quaternion";
    case ValueKind::Color: return "color";
    case ValueKind::Enum: return "enum";
    case ValueKind::Object: return "object";
    case ValueKind::List: return "list";
    case ValueKind::Map: return "map";
    case ValueKind::Record: return "record";
    case ValueKind::Callable: return "callable";
    case ValueKind::LocalRef: return "local reference";
  }
  // Reached only by a number cast to ValueKind that matches no enumerator.
  return "?";
}

// ---- ValueMap ----

Value* ValueMap::Find(std::string_view key) {
  // Linear scan in insertion order. The pointer returned goes stale once an insertion reallocates
  // the vector or a removal shifts its entries.
  for (auto& e : m_entries)
    if (e.first == key) return &e.second;
  return nullptr;
}
const Value* ValueMap::Find(std::string_view key) const { return const_cast<ValueMap*>(this)->Find(key); }

Value& ValueMap::Set(std::string key, Value value) {
  // Replacing keeps the key's original position; only a new key goes to the end. Looking up first
  // also keeps keys unique, which Remove and map equality rely on.
  if (Value* v = Find(key)) return *v = std::move(value);
  m_entries.emplace_back(std::move(key), std::move(value));
  return m_entries.back().second;
}

// A missing key is inserted with a None value, so reading through this operator can grow the map;
// Find looks without inserting.
Value& ValueMap::operator[](std::string_view key) {
  if (Value* v = Find(key)) return *v;
  m_entries.emplace_back(std::string(key), Value());
  return m_entries.back().second;
}

bool ValueMap::Remove(std::string_view key) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->first == key) {
      // Erasing invalidates the iterator, so the loop must end here; with unique keys there is
      // nothing more to find.
      m_entries.erase(it);
      return true;
    }
  return false;
}

// ---- RecordValue ----

RecordValue::RecordValue(const RecordValue& other)
    : m_type(other.m_type), m_data(other.m_type && other.m_data ? other.m_type->CloneRecord(other.m_data.get()) : nullptr) {}

// Clones through the registered type so that later writes to one record don't show in the other.
// Without a type or data the result holds null data but still takes over the other's type.
RecordValue& RecordValue::operator=(const RecordValue& other) {
  if (this != &other) {
    m_type = other.m_type;
    m_data = other.m_type && other.m_data ? other.m_type->CloneRecord(other.m_data.get()) : nullptr;
  }
  return *this;
}

// ---- Value ----

Value Value::FromCallable(Callable fn) {
  Value v;
  // An empty function leaves the Value as None, so a Callable made here can be invoked. Copies of
  // the Value share one box, and equality depends on that.
  if (fn) v.m_data = std::make_shared<const CallableBox>(CallableBox{std::move(fn)});
  return v;
}

Value Value::NewList(ValueList items) { return Value(std::make_shared<ValueList>(std::move(items))); }
Value Value::NewMap() { return Value(std::make_shared<ValueMap>()); }

bool Value::IsNumber() const {
  switch (Kind()) {
    case ValueKind::Int32: case ValueKind::Int64: case ValueKind::Float: case ValueKind::Double: return true;
    default: return false;
  }
}

// Constness stops at the handle: a const Value still gives out a mutable list, and changes show in
// every Value sharing it. A null handle reads as nullptr, like a wrong kind.
ValueList* Value::AsList() const {
  auto* p = std::get_if<std::shared_ptr<ValueList>>(&m_data);
  return p ? p->get() : nullptr;
}
ValueMap* Value::AsMap() const {
  auto* p = std::get_if<std::shared_ptr<ValueMap>>(&m_data);
  return p ? p->get() : nullptr;
}
const Value::Callable* Value::AsCallable() const {
  auto* p = std::get_if<std::shared_ptr<const CallableBox>>(&m_data);
  return p && *p ? &(*p)->fn : nullptr;
}
Object* Value::AsObject() const {
  auto* id = std::get_if<ObjectId>(&m_data);
  return id ? Object::Resolve(*id) : nullptr;
}
// Returns the stored id even when the object is already freed, unlike AsObject, which resolves it.
ObjectId Value::ObjectRefId() const {
  auto* id = std::get_if<ObjectId>(&m_data);
  return id ? *id : ObjectId{};
}

// Text gives nullopt here even if it looks like a number; Numeric adds the parsing.
std::optional<double> Value::NumberOrNone() const {
  switch (Kind()) {
    case ValueKind::Bool: return *AsBool() ? 1.0 : 0.0;
    case ValueKind::Int32: return double(*AsInt32());
    case ValueKind::Int64: return double(*AsInt64());
    case ValueKind::Float: return double(*AsFloat());
    case ValueKind::Double: return *AsDouble();
    case ValueKind::Enum: return double(AsEnum()->value);
    default: return std::nullopt;
  }
}

namespace {

std::optional<double> ParseNumber(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // from_chars accepts neither leading whitespace nor a plus sign, so both are skipped by hand.
  if (b < e && s[b] == '+') ++b;
  double d = 0;
  auto [p, ec] = std::from_chars(s.data() + b, s.data() + e, d);
  // The whole trimmed text must be consumed: " +12 " gives 12, while "12px", an empty string and
  // the out-of-range "1e999" give nullopt.
  if (ec != std::errc() || p != s.data() + e || b == e) return std::nullopt;
  return d;
}

// The numeric reading shared by the integer conversions: None and unreadable values read 0.
std::optional<double> Numeric(const Value& v) {
  if (const std::string* s = v.AsString()) return ParseNumber(*s);
  return v.NumberOrNone();
}

int32_t Saturate(double d) {
  // NaN fails both range checks below and would reach the cast, which is undefined for values
  // int32_t can't hold.
  if (std::isnan(d)) return 0;
  if (d <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (d >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(d);
}

// The fraction is measured from the floor, so negatives work too: -2.5 has floor -3 and fraction
// 0.5, -3 is odd, and the result is -2. Infinity stays infinite and is clamped later by Saturate.
double RoundHalfEven(double d) {
  double f = std::floor(d);
  double diff = d - f;
  if (diff < 0.5) return f;
  if (diff > 0.5) return f + 1.0;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// Keep F as the value's own type: 0.1f prints as "0.1", but widened to double first it would print
// as "0.10000000149011612".
template <class F>
std::string Shortest(F f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof(buf), f);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

// "(a, b, c)" with each number in its shortest form (built by appending: GCC 12 warns falsely on
// chains of string temporaries).
std::string JoinFloats(std::initializer_list<float> values, const char* open) {
  std::string out = open;
  bool first = true;
  for (float f : values) {
    if (!first) out.append(", ");
    first = false;
    out.append(Shortest(f));
  }
  out.push_back(')');
  return out;
}

}  // namespace

// An Int32 is returned as it is; everything else goes through double. True gives 1, the text "2.5"
// gives 2, and an Int64 beyond the int32 range clamps to the nearest limit.
int32_t Value::ToInt32Rounded() const {
  if (const int32_t* i = AsInt32()) return *i;
  auto d = Numeric(*this);
  return d ? Saturate(RoundHalfEven(*d)) : 0;
}

int32_t Value::ToInt32Truncated() const {
  if (const int32_t* i = AsInt32()) return *i;
  auto d = Numeric(*this);
  return d ? Saturate(std::trunc(*d)) : 0;
}

int64_t Value::ToInt64Truncated() const {
  // Integers skip the double path because a double can't hold every int64: 9007199254740993 would
  // come back as 9007199254740992.
  if (const int64_t* i = AsInt64()) return *i;
  if (const int32_t* i = AsInt32()) return *i;
  auto d = Numeric(*this);
  if (!d || std::isnan(*d)) return 0;
  double t = std::trunc(*d);
  if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  // The literal rounds up to 2^63 as a double, the first value too large for int64_t, so the
  // comparison must include equality to keep the cast in range.
  if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(t);
}

float Value::ToFloat() const { return static_cast<float>(ToDouble()); }

double Value::ToDouble() const {
  auto d = Numeric(*this);
  return d ? *d : 0.0;
}

bool Value::ToBool() const {
  if (const bool* b = AsBool()) return *b;
  // Only the word "true" in any letter case counts as true. Text is neither trimmed nor read as a
  // number, so "1" and " true" are false.
  if (const std::string* s = AsString()) {
    if (s->size() == 4 || s->size() == 5) {
      std::string lower;
      for (char c : *s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "true") return true;
    }
    return false;
  }
  // Also covers enums, by their integer value. NaN differs from 0.0 and so counts as true.
  if (auto d = NumberOrNone()) return *d != 0.0;
  if (Kind() == ValueKind::Object) return AsObject() != nullptr;
  // What remains is true by its presence, even an empty list or map.
  return !IsNone();
}

std::string Value::ToText() const {
  switch (Kind()) {
    case ValueKind::None: return "";
    case ValueKind::Bool: return *AsBool() ? "True" : "False";
    case ValueKind::Int32: return std::to_string(*AsInt32());
    case ValueKind::Int64: return std::to_string(*AsInt64());
    case ValueKind::Float: return Shortest(*AsFloat());
    case ValueKind::Double: return Shortest(*AsDouble());
    case ValueKind::String: return *AsString();
    case ValueKind::Vector2: {
      auto v = *AsVector2();
      return JoinFloats({v.x, v.y}, "(");
    }
    case ValueKind::Vector3: {
      auto v = *AsVector3();
      return JoinFloats({v.x, v.y, v.z}, "(");
    }
    case ValueKind::Quaternion: {
      auto q = *AsQuaternion();
      return JoinFloats({q.x, q.y, q.z, q.w}, "(");
    }
    case ValueKind::Color: {
      auto c = *AsColor();
      return JoinFloats({c.r, c.g, c.b, c.a}, "RGBA(");
    }
    case ValueKind::Enum: {
      const EnumValue& e = *AsEnum();
      // A value without a registered name, or an enum without a type, prints as its number.
      if (e.type)
        if (auto name = e.type->EnumName(e.value)) return std::string(*name);
      return std::to_string(e.value);
    }
    case ValueKind::Object: {
      Object* o = AsObject();
      return o ? o->Name() : "";
    }
    case ValueKind::List: {
      std::string out = "[";
      const ValueList& l = *AsList();
      for (size_t i = 0; i < l.size(); ++i) {
        if (i) out.append(", ");
        // Nested lists and maps are summarised so a list that contains itself prints finitely.
        ValueKind k = l[i].Kind();
        // Elements recurse by at most one level, since nested lists and maps are replaced: 1, "a"
        // and an inner list print as "[1, a, [...]]", with text unquoted.
        out.append(k == ValueKind::List ? "[...]" : k == ValueKind::Map ? "{...}" : l[i].ToText());
      }
      out.push_back(']');
      return out;
    }
    case ValueKind::Map: {
      std::string out = "{";
      bool first = true;
      for (const auto& [k, v] : *AsMap()) {
        if (!first) out.append(", ");
        first = false;
        ValueKind vk = v.Kind();
        out.append(k).append(": ");
        out.append(vk == ValueKind::List ? "[...]" : vk == ValueKind::Map ? "{...}" : v.ToText());
      }
      out.push_back('}');
      return out;
    }
    case ValueKind::Record: return AsRecord()->Type() ? AsRecord()->Type()->FullName() : "";
    case ValueKind::Callable: return "Callable";
    case ValueKind::LocalRef: return "";
  }
  return "";
}

namespace {

// Depth starts at 0 and grows by one per list, map or record entered; values at depth 64 are still
// compared, those at 65 count as unequal.
constexpr int kMaxCompareDepth = 64;

bool Equal(const Value& a, const Value& b, int depth);

bool RecordsEqual(const RecordValue& a, const RecordValue& b, int depth) {
  if (a.Type() != b.Type()) return false;
  // Also makes two records of the same type equal when both hold no data; the next line rejects
  // the case where just one does.
  if (a.Data() == b.Data()) return true;
  if (!a.Data() || !b.Data() || !a.Type()) return false;
  for (const FieldInfo* f : a.Type()->AllFields()) {
    // Indexers and fields without a getter are left out, so records that differ only there compare
    // equal.
    if (f->kind == MemberKind::Indexer || !f->get) continue;
    if (!Equal(f->get(a.Data()), f->get(b.Data()), depth + 1)) return false;
  }
  return true;
}

bool Equal(const Value& a, const Value& b, int depth) {
  // Must come first: the cases below dereference b's accessor for a's kind. It also makes Int32 1
  // and Int64 1 unequal.
  if (a.Kind() != b.Kind()) return false;
  if (depth > kMaxCompareDepth) return false;  // cyclic or absurdly deep graphs: not provably equal
  switch (a.Kind()) {
    case ValueKind::None: return true;
    case ValueKind::Bool: return *a.AsBool() == *b.AsBool();
    case ValueKind::Int32: return *a.AsInt32() == *b.AsInt32();
    case ValueKind::Int64: return *a.AsInt64() == *b.AsInt64();
    // Floating-point rules apply: NaN differs from itself and 0.0 equals -0.0. A list holding NaN
    // still equals itself through the identity check.
    case ValueKind::Float: return *a.AsFloat() == *b.AsFloat();
    case ValueKind::Double: return *a.AsDouble() == *b.AsDouble();
    case ValueKind::String: return *a.AsString() == *b.AsString();
    case ValueKind::Vector2: return *a.AsVector2() == *b.AsVector2();
    case ValueKind::Vector3: return *a.AsVector3() == *b.AsVector3();
    case ValueKind::Quaternion: return *a.AsQuaternion() == *b.AsQuaternion();
    case ValueKind::Color: return *a.AsColor() == *b.AsColor();
    case ValueKind::Enum: return a.AsEnum()->type == b.AsEnum()->type && a.AsEnum()->value == b.AsEnum()->value;
    // Two references with different ids are equal when neither resolves to a live object, so this
    // result can change as objects are freed.
    case ValueKind::Object: return a.ObjectRefId() == b.ObjectRefId() || (a.AsObject() == nullptr && b.AsObject() == nullptr);
    case ValueKind::List: {
      const ValueList* la = a.AsList();
      const ValueList* lb = b.AsList();
      if (la == lb) return true;
      if (!la || !lb || la->size() != lb->size()) return false;
      for (size_t i = 0; i < la->size(); ++i)
        if (!Equal((*la)[i], (*lb)[i], depth + 1)) return false;
      return true;
    }
    case ValueKind::Map: {
      const ValueMap* ma = a.AsMap();
      const ValueMap* mb = b.AsMap();
      if (ma == mb) return true;
      // With equal sizes and unique keys, finding each of a's keys in b is enough. Insertion order
      // plays no part: {a: 1, b: 2} equals {b: 2, a: 1}.
      if (!ma || !mb || ma->Size() != mb->Size()) return false;
      for (const auto& [k, v] : *ma) {
        const Value* o = mb->Find(k);
        if (!o || !Equal(v, *o, depth + 1)) return false;
      }
      return true;
    }
    case ValueKind::Record: return RecordsEqual(*a.AsRecord(), *b.AsRecord(), depth);
    // Compares addresses inside the shared box: copies of one Value are equal, but two Values made
    // separately from the same function are not.
    case ValueKind::Callable: return a.AsCallable() == b.AsCallable();
    case ValueKind::LocalRef:
      return a.AsLocalRef()->object == b.AsLocalRef()->object && a.AsLocalRef()->component == b.AsLocalRef()->component;
  }
  return false;
}

}  // namespace

bool operator==(const Value& a, const Value& b) { return Equal(a, b, 0); }

}  // namespace kitout
