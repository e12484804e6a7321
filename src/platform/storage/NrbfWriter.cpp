/*
 * Turns a document of linked objects into a binary record stream, starting from the root class.
 * Objects get an id when first referred to and wait in a queue, so their records follow breadth
 * first, while strings are written inline at their first use. Classes with an equal layout share
 * the metadata of the first one written. The id counter, id table, queue, library list and layout
 * list are reset by each Write, and a failure at any depth makes Write cut the output back to its
 * starting size.
 */
#include "platform/storage/NrbfWriter.h"

#include <cmath>
#include <cstring>

#include "platform/storage/NrbfRecordTypes.h"

namespace kitout {
namespace {

using namespace nrbf;  // record type codes

// Compares metadata only, never member values. Member order counts, because a reused layout gives
// no names and values are matched by position.
bool SameLayout(const NrbfClass& a, const NrbfClass& b) {
  if (a.name != b.name || a.library != b.library || a.members.size() != b.members.size()) return false;
  for (size_t i = 0; i < a.members.size(); ++i) {
    const NrbfMember& x = a.members[i];
    const NrbfMember& y = b.members[i];
    if (x.name != y.name || x.kind != y.kind) return false;
    // Type details are compared just for the kinds whose details go into the stream; for the
    // others a difference would not show in the record.
    if ((x.kind == NrbfMemberKind::Primitive || x.kind == NrbfMemberKind::PrimitiveArray) && x.primitive != y.primitive)
      return false;
    if ((x.kind == NrbfMemberKind::SystemClass || x.kind == NrbfMemberKind::Class) && x.typeName != y.typeName)
      return false;
    if (x.kind == NrbfMemberKind::Class && x.typeLibrary != y.typeLibrary) return false;
  }
  return true;
}

}  // namespace

// On failure the result is empty, since Write restores the initial size, which is zero here. The
// error pointer may be null.
std::vector<uint8_t> NrbfWriter::ToBytes(const NrbfDocument& doc, std::string* error) {
  NrbfWriter w;
  std::vector<uint8_t> out;
  if (!w.Write(doc, out) && error) *error = w.Error();
  return out;
}

bool NrbfWriter::Fail(std::string message) {
  m_error = std::move(message);
  return false;
}

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void NrbfWriter::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void NrbfWriter::U64(uint64_t v) {
  for (int i = 0; i < 8; ++i) m_out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool NrbfWriter::WriteText(std::string_view text) {
  if (!IsValidNrbfText(text)) return Fail("text is not valid UTF-8");
  if (text.size() > 0x7FFFFFFFu) return Fail("text too long");
  auto n = static_cast<uint32_t>(text.size());
  // The byte length goes first, seven bits at a time with the low group leading, and the high bit
  // says that more follows. A length of 300 gives AC 02. The loop body runs at least once, so
  // empty text still writes a single 00.
  do {
    uint8_t b = n & 0x7Fu;
    n >>= 7;
    if (n != 0) b |= 0x80u;
    U8(b);
  } while (n != 0);
  m_out->insert(m_out->end(), text.begin(), text.end());
  return true;
}

// Returns the id of a library and writes its record at once if it is new. A new library must
// therefore not be met in the middle of another record. Library ids come from the same counter as
// object ids, so the two never collide.
int32_t NrbfWriter::LibraryId(const std::string& library) {
  for (const auto& [name, id] : m_libraries)
    if (name == library) return id;
  const int32_t id = m_nextId++;
  m_libraries.emplace_back(library, id);
  U8(kBinaryLibrary);
  I32(id);
  WriteText(library);  // validated by the caller
  return id;
}

// Zero in m_ids means not numbered yet, which works because numbering starts at 1. The id is fixed
// at the first reference, before the object's own record exists.
int32_t NrbfWriter::IdOf(NrbfIndex index, bool& isNew) {
  isNew = m_ids[index] == 0;
  if (isNew) m_ids[index] = m_nextId++;
  return m_ids[index];
}

bool NrbfWriter::Write(const NrbfDocument& doc, std::vector<uint8_t>& out) {
  // Output is appended, so bytes already in the vector are kept on success and on failure.
  const size_t oldSize = out.size();
  m_doc = &doc;
  m_out = &out;
  m_error.clear();
  m_ids.assign(doc.Size(), 0);
  m_queue.clear();
  m_libraries.clear();
  m_layouts.clear();
  m_nextId = 1;

  bool ok = doc.Root() != nullptr || Fail("the root is not a class object");
  if (ok) {
    bool isNew = false;
    const int32_t rootId = IdOf(doc.RootIndex(), isNew);
    U8(kHeader);
    I32(rootId);
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
    m_queue.push_back(doc.RootIndex());
    // WriteObject may push to the queue and reallocate it, so the loop goes by index and checks
    // the size again on each turn.
    for (size_t head = 0; ok && head < m_queue.size(); ++head) ok = WriteObject(m_queue[head]);
    if (ok) U8(kMessageEnd);
  }
  if (!ok) out.resize(oldSize);
  m_doc = nullptr;
  m_out = nullptr;
  return ok;
}

bool NrbfWriter::WriteObject(NrbfIndex index) {
  const NrbfObject& obj = m_doc->At(index);
  const int32_t id = m_ids[index];
  if (const NrbfClass* cls = obj.AsClass()) return WriteClass(*cls, id);
  if (const NrbfArray* arr = obj.AsArray()) {
    // The length is widened to size_t before multiplying. With a width of 4 and a length of 3 the
    // array must hold exactly 12 bytes; a width of 0 means the element type cannot be stored as a
    // raw array.
    const size_t width = NrbfPrimitiveWidth(arr->element);
    if (width == 0 || arr->bytes.size() != size_t{arr->length} * width || arr->length > 0x7FFFFFFFu)
      return Fail("array bytes do not match its element type and length");
    if (arr->element == NrbfPrimitive::Boolean)
      for (uint8_t b : arr->bytes)
        if (b > 1) return Fail("Boolean array element is neither 0 nor 1");
    U8(kArraySinglePrimitive);
    I32(id);
    I32(static_cast<int32_t>(arr->length));
    U8(static_cast<uint8_t>(arr->element));
    m_out->insert(m_out->end(), arr->bytes.begin(), arr->bytes.end());
    return true;
  }
  // Strings are always written inline where first met, never queued.
  return Fail("a string cannot be a top-level object here");
}

bool NrbfWriter::WriteClass(const NrbfClass& cls, int32_t id) {
  // Text is validated before any byte of this class is written, because the WriteText calls for
  // names and types below ignore the result.
  if (!IsValidNrbfText(cls.name) || (cls.library && !IsValidNrbfText(*cls.library)))
    return Fail("class name or library is not valid UTF-8");
  if (cls.members.size() > 0x7FFFFFFFu) return Fail("too many members");
  for (size_t i = 0; i < cls.members.size(); ++i) {
    const NrbfMember& m = cls.members[i];
    if (!IsValidNrbfText(m.name) || !IsValidNrbfText(m.typeName) || !IsValidNrbfText(m.typeLibrary))
      return Fail("member name or type of '" + cls.name + "' is not valid UTF-8");
    for (size_t j = 0; j < i; ++j)
      if (cls.members[j].name == m.name) return Fail("class '" + cls.name + "' has two members named '" + m.name + "'");
  }

  // New library records have to come out before the class record starts. The LibraryId call inside
  // the record then finds the id and writes nothing. If the layout is reused, its first record has
  // already declared these libraries.
  int32_t ownLibrary = 0;
  if (cls.library) ownLibrary = LibraryId(*cls.library);
  for (const NrbfMember& m : cls.members)
    if (m.kind == NrbfMemberKind::Class) LibraryId(m.typeLibrary);

  // Zero can stand for no match, as no object has that id.
  int32_t metadataId = 0;
  for (const auto& [first, firstId] : m_layouts)
    if (SameLayout(*first, cls)) {
      metadataId = firstId;
      break;
    }
  if (metadataId != 0) {
    U8(kClassWithId);
    I32(id);
    I32(metadataId);
  } else {
    // Stores a pointer into the document, which must stay unchanged until Write returns. The id is
    // that of the first object with this layout, and later records name it as their metadata id.
    m_layouts.emplace_back(&cls, id);
    U8(cls.library ? kClassWithMembersAndTypes : kSystemClassWithMembersAndTypes);
    I32(id);
    WriteText(cls.name);
    I32(static_cast<int32_t>(cls.members.size()));
    // Metadata goes out in columns: all names, then all kinds, then the type details. Kinds
    // without details, such as String, add nothing to the third column, so a reader needs the
    // kinds to split it.
    for (const NrbfMember& m : cls.members) WriteText(m.name);
    for (const NrbfMember& m : cls.members) U8(static_cast<uint8_t>(m.kind));
    for (const NrbfMember& m : cls.members) {
      switch (m.kind) {
        case NrbfMemberKind::Primitive:
        case NrbfMemberKind::PrimitiveArray: U8(static_cast<uint8_t>(m.primitive)); break;
        case NrbfMemberKind::SystemClass: WriteText(m.typeName); break;
        case NrbfMemberKind::Class:
          WriteText(m.typeName);
          I32(LibraryId(m.typeLibrary));
          break;
        case NrbfMemberKind::String: break;
        default: return Fail("member '" + m.name + "' has an unknown kind");
      }
    }
    if (cls.library) I32(ownLibrary);
  }
  // Values follow directly in member order for both record forms, with no count or names of their
  // own.
  for (const NrbfMember& m : cls.members)
    if (!WriteMemberValue(m)) return false;
  return true;
}

bool NrbfWriter::WriteMemberValue(const NrbfMember& m) {
  // A primitive is written as bare bytes without a record code, since the metadata already gives
  // its type. The other kinds start with a record code, which is how null, inline string and
  // reference are told apart.
  if (m.kind == NrbfMemberKind::Primitive) {
    const auto* v = std::get_if<NrbfPrimitiveValue>(&m.value);
    if (v == nullptr || PrimitiveTypeOf(*v) != m.primitive)
      return Fail("member '" + m.name + "' is declared " + NrbfPrimitiveName(m.primitive) + " but holds another value");
    return WritePrimitive(*v);
  }
  if (std::holds_alternative<NrbfNull>(m.value)) {
    U8(kObjectNull);
    return true;
  }
  const auto* ref = std::get_if<NrbfRef>(&m.value);
  if (ref == nullptr || ref->index >= m_doc->Size())
    return Fail("member '" + m.name + "' of kind " + NrbfMemberKindName(m.kind) + " holds no object");
  const NrbfObject& target = m_doc->At(ref->index);
  // The target must match the declared kind. For classes the library decides: SystemClass needs a
  // target without one, Class a target with one.
  bool fits = false;
  switch (m.kind) {
    case NrbfMemberKind::String: fits = target.AsString() != nullptr; break;
    case NrbfMemberKind::SystemClass: fits = target.AsClass() && !target.AsClass()->library; break;
    case NrbfMemberKind::Class: fits = target.AsClass() && target.AsClass()->library; break;
    case NrbfMemberKind::PrimitiveArray: fits = target.AsArray() && target.AsArray()->element == m.primitive; break;
    default: break;
  }
  if (!fits) return Fail("member '" + m.name + "' refers to an object that is not a " + NrbfMemberKindName(m.kind));
  bool isNew = false;
  const int32_t id = IdOf(ref->index, isNew);
  // The first use of a string carries its text; later uses of the same object fall through to a
  // reference with the same id.
  if (isNew && target.AsString()) {
    U8(kBinaryObjectString);
    I32(id);
    return WriteText(target.AsString()->value);
  }
  // Queued once, when first numbered, so shared objects are written a single time and cycles end.
  // The reference below usually points forward to a record still to come.
  if (isNew) m_queue.push_back(ref->index);
  U8(kMemberReference);
  I32(id);
  return true;
}

bool NrbfWriter::WritePrimitive(const NrbfPrimitiveValue& value) {
  return std::visit(
      [&](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          U8(v ? 1 : 0);
        } else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t>) {
          U8(static_cast<uint8_t>(v));
        } else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t>) {
          // Going through the unsigned type keeps the two's complement bits: -2 becomes FFFE and
          // is written as FE FF.
          const auto u = static_cast<uint16_t>(v);
          U8(static_cast<uint8_t>(u));
          U8(static_cast<uint8_t>(u >> 8));
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>) {
          U32(static_cast<uint32_t>(v));
        } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
          U64(static_cast<uint64_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
          uint32_t u;
          // Copies the bit pattern, so NaN payloads and negative zero survive unchanged.
          std::memcpy(&u, &v, 4);
          U32(u);
        } else if constexpr (std::is_same_v<T, double>) {
          uint64_t u;
          std::memcpy(&u, &v, 8);
          U64(u);
        } else if constexpr (std::is_same_v<T, NrbfTimeSpan>) {
          U64(static_cast<uint64_t>(v.ticks));
        } else if constexpr (std::is_same_v<T, NrbfDateTime>) {
          // The range check covers the low 62 bits, which hold the ticks. The top two bits are
          // masked out of the test but written as they are.
          if ((v.raw & 0x3FFFFFFFFFFFFFFFull) > kNrbfMaxDateTimeTicks) return Fail("DateTime ticks out of range");
          U64(v.raw);
        } else if constexpr (std::is_same_v<T, NrbfDecimal>) {
          if (!IsValidNrbfDecimal(v.text)) return Fail("invalid Decimal text '" + v.text + "'");
          return WriteText(v.text);
        } else if constexpr (std::is_same_v<T, NrbfChar>) {
          // Written as UTF-8 in one to three bytes without a length: 0x20AC becomes E2 82 AC.
          // Surrogates are refused because UTF-8 has no encoding for them.
          const uint32_t c = v.value;
          if (c >= 0xD800 && c <= 0xDFFF) return Fail("Char is a lone surrogate");
          if (c < 0x80) {
            U8(static_cast<uint8_t>(c));
          } else if (c < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (c >> 6)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
          } else {
            U8(static_cast<uint8_t>(0xE0 | (c >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
          }
        }
        return true;
      },
      value);
}

}  // namespace kitout
