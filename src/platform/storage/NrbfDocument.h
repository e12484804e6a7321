#pragma once
// The object model of the binary object stream (MS-NRBF): class objects with named, typed members,
// strings and single primitive arrays, all held by one document and addressed by index. NrbfReader
// fills a document from bytes, NrbfWriter turns one into bytes.
//
// Lifetime: objects live as long as their document; references to them stay valid while more objects
// are added (the store never moves its elements). Not thread-safe; one owner at a time.
//
// Building a record:
//   NrbfDocument doc;
//   NrbfClass& pd = doc.NewClass("PlayerData", "Kitout, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
//   pd.Add("score", int32_t{12});
//   pd.AddObject("unlockedSkinItems", doc, doc.NewInt32List(items));
//   pd.Add("soundSetting", true);
//   doc.SetRoot(doc.IndexOf(pd));
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kitout {

// Primitive type codes as written in the stream.
enum class NrbfPrimitive : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// Member kinds as written in a class record's type list (the subset a saved record uses).
enum class NrbfMemberKind : uint8_t { Primitive = 0, String = 1, SystemClass = 3, Class = 4, PrimitiveArray = 7 };

bool IsNrbfPrimitiveCode(uint8_t code);
const char* NrbfPrimitiveName(NrbfPrimitive type);
const char* NrbfMemberKindName(NrbfMemberKind kind);
// Bytes per value of a fixed-width primitive; 0 for Char and Decimal, whose width varies.
size_t NrbfPrimitiveWidth(NrbfPrimitive type);
// Strings in the stream are UTF-8; this checks that `text` is well formed
// (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidNrbfText(std::string_view text);
// A decimal's invariant text: an optional '-', digits, optionally '.' and digits; at most 64 chars.
bool IsValidNrbfDecimal(std::string_view text);
// The largest tick count a date-time can hold (the last tick of year 9999).
inline constexpr uint64_t kNrbfMaxDateTimeTicks = 3155378975999999999ull;

// One UTF-16 code unit that is not a surrogate, stored as its code point (written as UTF-8).
struct NrbfChar {
  char16_t value = 0;
  bool operator==(const NrbfChar&) const = default;
};
// A decimal in its invariant text form ("-12.50").
struct NrbfDecimal {
  std::string text;
  bool operator==(const NrbfDecimal&) const = default;
};
struct NrbfTimeSpan {
  int64_t ticks = 0;
  bool operator==(const NrbfTimeSpan&) const = default;
};
// Ticks in the low 62 bits, the kind (none, UTC, local) in the top 2.
struct NrbfDateTime {
  uint64_t raw = 0;
  bool operator==(const NrbfDateTime&) const = default;
};

// The alternatives follow the order of the type codes (4 is unused by the format).
using NrbfPrimitiveValue = std::variant<bool, uint8_t, NrbfChar, NrbfDecimal, double, int16_t, int32_t, int64_t,
                                        int8_t, float, NrbfTimeSpan, NrbfDateTime, uint16_t, uint32_t, uint64_t>;
NrbfPrimitive PrimitiveTypeOf(const NrbfPrimitiveValue& value);

using NrbfIndex = uint32_t;
struct NrbfNull {
  bool operator==(const NrbfNull&) const = default;
};
// Another object of the same document.
struct NrbfRef {
  NrbfIndex index = 0;
  bool operator==(const NrbfRef&) const = default;
};
using NrbfMemberValue = std::variant<NrbfNull, NrbfPrimitiveValue, NrbfRef>;

struct NrbfMember {
  std::string name;
  NrbfMemberKind kind = NrbfMemberKind::Primitive;
  NrbfPrimitive primitive = NrbfPrimitive::Int32;  // Primitive: the type; PrimitiveArray: the element type
  std::string typeName;                            // SystemClass and Class: the declared class
  std::string typeLibrary;                         // Class: the library of the declared class
  NrbfMemberValue value;
  size_t offset = 0;  // where the reader found the value; 0 for built members

  bool IsNull() const { return std::holds_alternative<NrbfNull>(value); }
};

class NrbfDocument;

struct NrbfClass {
  std::string name;
  std::optional<std::string> library;  // empty for a system class, which has no library record
  std::vector<NrbfMember> members;

  const NrbfMember* Find(std::string_view memberName) const;

  // Builders: append a member of the given kind.
  NrbfClass& Add(std::string memberName, NrbfPrimitiveValue value);
  // A member referring to `target` (a class, string or array of `doc`); its kind follows the target.
  NrbfClass& AddObject(std::string memberName, const NrbfDocument& doc, NrbfIndex target);
  NrbfClass& AddString(std::string memberName, NrbfDocument& doc, std::string text);
  NrbfClass& AddNull(std::string memberName, NrbfMemberKind kind, std::string typeName = {},
                     std::string typeLibrary = {});
};

struct NrbfString {
  std::string value;
};

// A single primitive array of a fixed-width element type; the elements are kept as their
// little-endian bytes so the memory used equals the bytes read.
struct NrbfArray {
  NrbfPrimitive element = NrbfPrimitive::Int32;
  uint32_t length = 0;
  std::vector<uint8_t> bytes;

  NrbfPrimitiveValue At(size_t i) const;
  int32_t Int32At(size_t i) const;
};

struct NrbfObject {
  std::variant<NrbfClass, NrbfString, NrbfArray> body;
  size_t offset = 0;  // where the reader found the record

  const NrbfClass* AsClass() const { return std::get_if<NrbfClass>(&body); }
  const NrbfString* AsString() const { return std::get_if<NrbfString>(&body); }
  const NrbfArray* AsArray() const { return std::get_if<NrbfArray>(&body); }
};

class NrbfDocument {
 public:
  // The class name of a generic list of 32-bit integers, as the peer runtime writes it.
  static constexpr std::string_view kInt32ListName =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";

  NrbfClass& NewClass(std::string name, std::optional<std::string> library);
  NrbfIndex NewString(std::string text);
  NrbfIndex NewArray(NrbfArray array);
  // A list of 32-bit integers as the peer's list class (an item array, a size and a version). The
  // plain form matches a list filled by one add per item: capacity 0 when empty, else the smallest
  // 4 * 2^k that holds the items, the tail zero-filled, version = item count.
  NrbfIndex NewInt32List(std::span<const int32_t> items);
  NrbfIndex NewInt32List(std::span<const int32_t> items, uint32_t capacity, int32_t version);
  NrbfIndex NewInt32Array(std::span<const int32_t> items);

  size_t Size() const { return m_objects.size(); }
  const NrbfObject& At(NrbfIndex index) const { return m_objects[index]; }
  NrbfObject& At(NrbfIndex index) { return m_objects[index]; }
  // The index of an object of this document (found by address; a programmer error otherwise).
  NrbfIndex IndexOf(const NrbfClass& cls) const;
  NrbfIndex Append(NrbfObject object);

  void SetRoot(NrbfIndex index) { m_root = index; }
  NrbfIndex RootIndex() const { return m_root; }
  // The root object when it is a class, else nullptr.
  const NrbfClass* Root() const;

  void Clear();

 private:
  std::deque<NrbfObject> m_objects;
  NrbfIndex m_root = 0;
};

// The items of a list of 32-bit integers held by `member` (a reference to a list object), taking the
// first size elements of its array. Returns false with a message when the object is not such a list
// or its size does not fit its array. A null member gives `isNull` = true and no items.
struct NrbfInt32List {
  std::vector<int32_t> items;
  uint32_t capacity = 0;
  int32_t version = 0;
  bool isNull = false;
};
bool ReadNrbfInt32List(const NrbfDocument& doc, const NrbfMember& member, NrbfInt32List& out, std::string& error);

}  // namespace kitout
