/*
 * Builds, inspects and reads back an in-memory object graph whose members refer to other objects
 * by index into one document. The text checks and the primitive type tables at the top serve both
 * the builders and the stream reader. A graph is built from the leaves up: a string or array is
 * appended first, then a class member is pointed at its index, because the member copies its kind
 * and declared type from the target. Lists of Int32 are ordinary class objects with three agreed
 * members, written by NewInt32List and unpacked by ReadNrbfInt32List.
 */
#include "platform/storage/NrbfDocument.h"

#include <cstring>

#include "platform/engine/Assert.h"

namespace kitout {
namespace {

// Looked up by variant index, so the order must follow the alternatives of NrbfPrimitiveValue. An
// int32_t is alternative 6 and gives Int32 here, although its type code is 8.
constexpr NrbfPrimitive kVariantTypes[] = {
    NrbfPrimitive::Boolean, NrbfPrimitive::Byte,     NrbfPrimitive::Char,     NrbfPrimitive::Decimal,
    NrbfPrimitive::Double,  NrbfPrimitive::Int16,    NrbfPrimitive::Int32,    NrbfPrimitive::Int64,
    NrbfPrimitive::SByte,   NrbfPrimitive::Single,   NrbfPrimitive::TimeSpan, NrbfPrimitive::DateTime,
    NrbfPrimitive::UInt16,  NrbfPrimitive::UInt32,   NrbfPrimitive::UInt64,
};
// Catches an entry missing here or in the variant, but not two entries in the wrong order.
static_assert(std::size(kVariantTypes) == std::variant_size_v<NrbfPrimitiveValue>);

// Assembles the value by shifting bytes into an unsigned integer of the same size, so the result
// does not depend on the host's byte order or on alignment: 2C 01 00 00 gives 300. The final
// memcpy carries the bits over unchanged, which is what makes it work for float and double.
template <class T>
T LoadLE(const uint8_t* p) {
  using U = std::conditional_t<sizeof(T) == 1, uint8_t,
                               std::conditional_t<sizeof(T) == 2, uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  U u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | (static_cast<U>(p[i]) << (8 * i)));
  T out;
  std::memcpy(&out, &u, sizeof(T));
  return out;
}

// Compares only the start and the closing brackets. The size test must come first: for a name
// shorter than two characters, name.size() - 2 would wrap around and substr would throw.
bool IsInt32ListName(std::string_view name) {
  // The mscorlib version and key inside the name vary between runtimes; the element type does not.
  constexpr std::string_view prefix = "System.Collections.Generic.List`1[[System.Int32, mscorlib";
  return name.size() >= prefix.size() + 2 && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - 2) == "]]";
}

}  // namespace

// A byte from a stream has to pass this before it is cast to NrbfPrimitive, since the enum has a
// gap at 4.
bool IsNrbfPrimitiveCode(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

const char* NrbfPrimitiveName(NrbfPrimitive type) {
  switch (type) {
    case NrbfPrimitive::Boolean: return "Boolean";
    case NrbfPrimitive::Byte: return "Byte";
    case NrbfPrimitive::Char: return "Char";
    case NrbfPrimitive::Decimal: return "Decimal";
    case NrbfPrimitive::Double: return "Double";
    case NrbfPrimitive::Int16: return "Int16";
    case NrbfPrimitive::Int32: return "Int32";
    case NrbfPrimitive::Int64: return "Int64";
    case NrbfPrimitive::SByte: return "SByte";
    case NrbfPrimitive::Single: return "Single";
    case NrbfPrimitive::TimeSpan: return "TimeSpan";
    case NrbfPrimitive::DateTime: return "DateTime";
    case NrbfPrimitive::UInt16: return "UInt16";
    case NrbfPrimitive::UInt32: return "UInt32";
    case NrbfPrimitive::UInt64: return "UInt64";
  }
  return "?";
}

const char* NrbfMemberKindName(NrbfMemberKind kind) {
  switch (kind) {
    case NrbfMemberKind::Primitive: return "Primitive";
    case NrbfMemberKind::String: return "String";
    case NrbfMemberKind::SystemClass: return "SystemClass";
    case NrbfMemberKind::Class: return "Class";
    case NrbfMemberKind::PrimitiveArray: return "PrimitiveArray";
  }
  return "?";
}

// Zero also serves as the mark of a type that cannot be an array element: NewArray and the reader
// both refuse such arrays on it.
size_t NrbfPrimitiveWidth(NrbfPrimitive type) {
  switch (type) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: return 1;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: return 4;
    case NrbfPrimitive::Double:
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime: return 8;
    case NrbfPrimitive::Char:
    case NrbfPrimitive::Decimal: return 0;
  }
  return 0;
}

// Decodes one sequence per round: the lead byte gives the length and the first bits, each
// continuation byte adds six more, and the finished code point is checked against the range its
// length allows. Empty text is valid.
bool IsValidNrbfText(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // Since i < n here, the subtraction cannot wrap, and a sequence cut off by the end of the text
    // is refused before its missing bytes are read.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0 with
    // length 2, which is below 0x80, so this overlong form is refused.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Walks the text once with `i`. For "-12.50" it skips the sign, takes "12", steps over the point,
// takes "50" and ends at the end of the text. "5.", ".5" and "+5" all fail, because digits are
// required on both sides of a point and '-' is the only sign.
bool IsValidNrbfDecimal(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  // Moves `i` past a run of digits and tells whether there was at least one.
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  ++i;
  return digits() && i == text.size();
}

NrbfPrimitive PrimitiveTypeOf(const NrbfPrimitiveValue& value) { return kVariantTypes[value.index()]; }

const NrbfMember* NrbfClass::Find(std::string_view memberName) const {
  for (const auto& m : members)
    if (m.name == memberName) return &m;
  return nullptr;
}

// The member's type comes from the alternative the value holds, so the C++ type of the argument
// decides what is recorded: int32_t{1} makes an Int32 member and int64_t{1} an Int64 member.
NrbfClass& NrbfClass::Add(std::string memberName, NrbfPrimitiveValue value) {
  NrbfMember m;
  m.name = std::move(memberName);
  m.kind = NrbfMemberKind::Primitive;
  m.primitive = PrimitiveTypeOf(value);
  m.value = std::move(value);
  members.push_back(std::move(m));
  return *this;
}

// Derives the declaration from the target: a class with a library becomes Class, one without
// becomes SystemClass, an array passes on its element type, and what remains is a string. The
// target must therefore exist, and have its final name and library, before this call; later
// changes to it do not reach the member.
NrbfClass& NrbfClass::AddObject(std::string memberName, const NrbfDocument& doc, NrbfIndex target) {
  KITOUT_ASSERT(target < doc.Size(), "member target is not an object of this document");
  NrbfMember m;
  m.name = std::move(memberName);
  const NrbfObject& obj = doc.At(target);
  if (const NrbfClass* c = obj.AsClass()) {
    m.kind = c->library ? NrbfMemberKind::Class : NrbfMemberKind::SystemClass;
    m.typeName = c->name;
    if (c->library) m.typeLibrary = *c->library;
  } else if (const NrbfArray* a = obj.AsArray()) {
    m.kind = NrbfMemberKind::PrimitiveArray;
    m.primitive = a->element;
  } else {
    m.kind = NrbfMemberKind::String;
  }
  m.value = NrbfRef{target};
  members.push_back(std::move(m));
  return *this;
}

// Appends the string to the document first and then refers to it. This is fine even when this
// class lives in the same document, because appending to a deque at its end leaves references to
// its elements valid.
NrbfClass& NrbfClass::AddString(std::string memberName, NrbfDocument& doc, std::string text) {
  return AddObject(std::move(memberName), doc, doc.NewString(std::move(text)));
}

// With no target to derive them from, the caller has to supply the kind and the declared type.
NrbfClass& NrbfClass::AddNull(std::string memberName, NrbfMemberKind kind, std::string typeName,
                              std::string typeLibrary) {
  KITOUT_ASSERT(kind != NrbfMemberKind::Primitive, "a primitive member cannot be null");
  NrbfMember m;
  m.name = std::move(memberName);
  m.kind = kind;
  m.typeName = std::move(typeName);
  m.typeLibrary = std::move(typeLibrary);
  m.value = NrbfNull{};
  members.push_back(std::move(m));
  return *this;
}

// Finds the element at i times the width and decodes it on each call, since the array holds raw
// bytes rather than values.
NrbfPrimitiveValue NrbfArray::At(size_t i) const {
  KITOUT_ASSERT(i < length, "array index out of range");
  const size_t w = NrbfPrimitiveWidth(element);
  const uint8_t* p = bytes.data() + i * w;
  switch (element) {
    case NrbfPrimitive::Boolean: return p[0] != 0;
    case NrbfPrimitive::Byte: return p[0];
    case NrbfPrimitive::SByte: return LoadLE<int8_t>(p);
    case NrbfPrimitive::Int16: return LoadLE<int16_t>(p);
    case NrbfPrimitive::UInt16: return LoadLE<uint16_t>(p);
    case NrbfPrimitive::Int32: return LoadLE<int32_t>(p);
    case NrbfPrimitive::UInt32: return LoadLE<uint32_t>(p);
    case NrbfPrimitive::Single: return LoadLE<float>(p);
    case NrbfPrimitive::Double: return LoadLE<double>(p);
    case NrbfPrimitive::Int64: return LoadLE<int64_t>(p);
    case NrbfPrimitive::UInt64: return LoadLE<uint64_t>(p);
    case NrbfPrimitive::TimeSpan: return NrbfTimeSpan{LoadLE<int64_t>(p)};
    case NrbfPrimitive::DateTime: return NrbfDateTime{LoadLE<uint64_t>(p)};
    case NrbfPrimitive::Char:
    case NrbfPrimitive::Decimal: break;
  }
  // Char and Decimal end here: their width is 0, so an index gives no position in the bytes.
  AssertFailed("element", "array of a variable-width element type", __FILE__, __LINE__);
}

// The direct way for Int32 arrays, without building a variant; the 4 is the width the assertion on
// the element type guarantees.
int32_t NrbfArray::Int32At(size_t i) const {
  KITOUT_ASSERT(element == NrbfPrimitive::Int32 && i < length, "not an Int32 element");
  return LoadLE<int32_t>(bytes.data() + i * 4);
}

// Hands back a reference so that members can be added at once; IndexOf turns it into the index
// that SetRoot and AddObject take.
NrbfClass& NrbfDocument::NewClass(std::string name, std::optional<std::string> library) {
  NrbfClass c;
  c.name = std::move(name);
  c.library = std::move(library);
  m_objects.push_back(NrbfObject{std::move(c), 0});
  return std::get<NrbfClass>(m_objects.back().body);
}

NrbfIndex NrbfDocument::NewString(std::string text) { return Append(NrbfObject{NrbfString{std::move(text)}, 0}); }

// The length is widened to size_t before the multiplication, so the product is not cut to 32 bits
// where size_t is wider. At and Int32At rely on this match for their reads to stay inside the
// bytes.
NrbfIndex NrbfDocument::NewArray(NrbfArray array) {
  KITOUT_ASSERT(NrbfPrimitiveWidth(array.element) != 0 &&
                    array.bytes.size() == size_t{array.length} * NrbfPrimitiveWidth(array.element),
                "array bytes do not match its length");
  return Append(NrbfObject{std::move(array), 0});
}

// Splits each item into bytes from the lowest up, the reverse of LoadLE, so the stored form is the
// same on any host.
NrbfIndex NrbfDocument::NewInt32Array(std::span<const int32_t> items) {
  NrbfArray a;
  a.element = NrbfPrimitive::Int32;
  a.length = static_cast<uint32_t>(items.size());
  a.bytes.resize(items.size() * 4);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto u = static_cast<uint32_t>(items[i]);
    for (size_t b = 0; b < 4; ++b) a.bytes[i * 4 + b] = static_cast<uint8_t>(u >> (8 * b));
  }
  return NewArray(std::move(a));
}

// Doubles from 4 until the items fit: 5 items give capacity 8 and version 5, 4 items give capacity
// 4, and an empty list gives 0 for both.
NrbfIndex NrbfDocument::NewInt32List(std::span<const int32_t> items) {
  uint32_t capacity = 0;
  if (!items.empty()) {
    capacity = 4;
    while (capacity < items.size()) capacity *= 2;
  }
  return NewInt32List(items, capacity, static_cast<int32_t>(items.size()));
}

// The item array is filled up with zeros to `capacity`, and "_size" records how many of its
// elements count. It is appended before the list object because AddObject asserts that its target
// already exists.
NrbfIndex NrbfDocument::NewInt32List(std::span<const int32_t> items, uint32_t capacity, int32_t version) {
  KITOUT_ASSERT(capacity >= items.size(), "list capacity below its item count");
  std::vector<int32_t> backing(items.begin(), items.end());
  backing.resize(capacity, 0);
  const NrbfIndex array = NewInt32Array(backing);
  NrbfClass& list = NewClass(std::string(kInt32ListName), std::nullopt);
  list.AddObject("_items", *this, array);
  // The cast picks the int32_t alternative, the only one ReadNrbfInt32List accepts for the size.
  list.Add("_size", static_cast<int32_t>(items.size()));
  list.Add("_version", version);
  return IndexOf(list);
}

// Compares addresses, not contents, so a copy of a class is not found even when it is equal.
NrbfIndex NrbfDocument::IndexOf(const NrbfClass& cls) const {
  // Newly built classes are at the end, so search backwards.
  for (size_t i = m_objects.size(); i-- > 0;)
    if (std::get_if<NrbfClass>(&m_objects[i].body) == &cls) return static_cast<NrbfIndex>(i);
  AssertFailed("cls", "class is not an object of this document", __FILE__, __LINE__);
}

NrbfIndex NrbfDocument::Append(NrbfObject object) {
  m_objects.push_back(std::move(object));
  return static_cast<NrbfIndex>(m_objects.size() - 1);
}

// An empty document has root index 0 and size 0, so the range test also covers it.
const NrbfClass* NrbfDocument::Root() const {
  if (m_root >= m_objects.size()) return nullptr;
  return m_objects[m_root].AsClass();
}

// Indices and references obtained earlier must not be used after this.
void NrbfDocument::Clear() {
  m_objects.clear();
  m_root = 0;
}

// Checks the shape before copying anything: the member must refer to a system class with the
// list's name, whose members hold an Int32 array and two int32_t values. `out` is reset first, so
// a failure leaves it empty and not null.
bool ReadNrbfInt32List(const NrbfDocument& doc, const NrbfMember& member, NrbfInt32List& out, std::string& error) {
  out = {};
  if (member.IsNull()) {
    out.isNull = true;
    return true;
  }
  const auto* ref = std::get_if<NrbfRef>(&member.value);
  // At does no range check of its own, so the index is tested here first; a target that is not a
  // class gives nullptr and ends in the error below.
  const NrbfClass* list = ref && ref->index < doc.Size() ? doc.At(ref->index).AsClass() : nullptr;
  if (list == nullptr || list->library || !IsInt32ListName(list->name)) {
    error = "member '" + member.name + "' is not a list of Int32";
    return false;
  }
  const NrbfMember* items = list->Find("_items");
  const NrbfMember* size = list->Find("_size");
  const NrbfMember* version = list->Find("_version");
  const auto* itemsRef = items ? std::get_if<NrbfRef>(&items->value) : nullptr;
  const NrbfArray* array = itemsRef && itemsRef->index < doc.Size() ? doc.At(itemsRef->index).AsArray() : nullptr;
  const auto* sizeValue = size ? std::get_if<NrbfPrimitiveValue>(&size->value) : nullptr;
  const auto* versionValue = version ? std::get_if<NrbfPrimitiveValue>(&version->value) : nullptr;
  if (array == nullptr || array->element != NrbfPrimitive::Int32 || sizeValue == nullptr ||
      !std::holds_alternative<int32_t>(*sizeValue) || versionValue == nullptr ||
      !std::holds_alternative<int32_t>(*versionValue)) {
    error = "member '" + member.name + "' is a list without an Int32 item array, size and version";
    return false;
  }
  const int32_t n = std::get<int32_t>(*sizeValue);
  // The negative test comes first so that the cast keeps the number. With an array of 4, size 3 is
  // accepted and the last element is ignored, while size 5 is refused.
  if (n < 0 || static_cast<uint32_t>(n) > array->length) {
    error = "member '" + member.name + "' has size " + std::to_string(n) + " but its item array holds " +
            std::to_string(array->length);
    return false;
  }
  out.items.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < out.items.size(); ++i) out.items[i] = array->Int32At(i);
  // Keeping the capacity and version lets a caller pass them back to NewInt32List and get a list
  // with the same three figures.
  out.capacity = array->length;
  out.version = std::get<int32_t>(*versionValue);
  return true;
}

}  // namespace kitout
