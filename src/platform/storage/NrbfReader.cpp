/*
 * Parses a binary object stream into a document and refuses whatever it does not fully understand.
 * Read takes the header, then one top-level record after another until the message end; a class
 * record reads its layout and then its values, which may hold further records inline. Objects are
 * registered by stream id as they appear, while references by id are only noted and are resolved
 * once the whole stream has been read. The reading methods share one position and one error, and
 * the first failure stops the parse and empties the document. Counts and lengths are held against
 * the bytes available before memory is reserved for them.
 */
#include "platform/storage/NrbfReader.h"

#include <cstdio>
#include <cstring>

#include "platform/storage/NrbfRecordTypes.h"

namespace kitout {
namespace {

using namespace nrbf;  // record type codes

// Indexed by record code. "?" stands for a code without a name, and Read tests for that character
// to tell an unknown record from a known but unsupported one.
const char* RecordName(uint8_t type) {
  static const char* const kNames[] = {
      "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
      "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
      "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
      "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
      "ArraySingleString", "?", "?", "?", "MethodCall", "MethodReturn"};
  return type < std::size(kNames) ? kNames[type] : "?";
}

std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02x", v);
  return buf;
}

// Takes unsigned types only; callers cast the result for signed values and copy its bits for
// floating-point ones.
template <class U>
U LoadLE(const uint8_t* p) {
  U u = 0;
  for (size_t i = 0; i < sizeof(U); ++i) u = static_cast<U>(u | (static_cast<U>(p[i]) << (8 * i)));
  return u;
}

}  // namespace

// Gives the offset in decimal and hexadecimal, so 26 prints as "offset 26 (0x1a): " before the
// message.
std::string NrbfReadError::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "offset %zu (0x%zx): ", offset, offset);
  return buf + message;
}

// Returns false on every call, so a caller can record the error and give up in one return
// statement.
bool NrbfReader::Fail(size_t offset, std::string message) {
  m_error.offset = offset;
  m_error.message = std::move(message);
  return false;
}

// m_pos does not pass the end of the bytes, so the subtraction cannot wrap, whereas m_pos + n
// could overflow. It consumes nothing; the caller advances after reading.
bool NrbfReader::Need(size_t n, const char* what) {
  if (m_bytes.size() - m_pos >= n) return true;
  return Fail(m_pos, std::string("the stream ends inside ") + what);
}

bool NrbfReader::ReadU8(uint8_t& v, const char* what) {
  if (!Need(1, what)) return false;
  v = m_bytes[m_pos++];
  return true;
}

bool NrbfReader::ReadI32(int32_t& v, const char* what) {
  if (!Need(4, what)) return false;
  v = static_cast<int32_t>(LoadLE<uint32_t>(m_bytes.data() + m_pos));
  m_pos += 4;
  return true;
}

// The length prefix holds seven bits per byte, lowest first, and a set top bit means another byte
// follows: AC 02 is 44 + 2 * 128 = 300. The length counts bytes, not characters. Errors about the
// text point at the start of its prefix.
bool NrbfReader::ReadText(std::string& out, const char* what) {
  const size_t at = m_pos;
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    uint8_t b = 0;
    if (!ReadU8(b, what)) return false;
    // The fifth byte supplies bits 28 to 30, so only its low three bits may be set. The mask also
    // covers the continuation bit, which ends the loop after five bytes at the latest.
    if (i == 4 && (b & 0xF8u) != 0) return Fail(at, std::string("the length of ") + what + " does not fit 31 bits");
    length |= static_cast<uint32_t>(b & 0x7Fu) << (7 * i);
    if ((b & 0x80u) == 0) break;
  }
  // Tested before the copy, so a false length cannot cause a large allocation.
  if (length > m_bytes.size() - m_pos)
    return Fail(at, std::string("the length ") + std::to_string(length) + " of " + what + " exceeds the " +
                        std::to_string(m_bytes.size() - m_pos) + " bytes left");
  out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
  if (!IsValidNrbfText(out)) return Fail(at, std::string(what) + " is not valid UTF-8");
  m_pos += length;
  return true;
}

// Starts from a clean state on each call, so one reader can be used again after a success or a
// failure. On success the document has a class object as its root; on failure it is empty and the
// error tells where and why.
bool NrbfReader::Read(std::span<const uint8_t> bytes, NrbfDocument& doc) {
  m_bytes = bytes;
  m_pos = 0;
  m_doc = &doc;
  m_objects.clear();
  m_libraries.clear();
  m_pending.clear();
  m_slots = 0;
  m_copiedBytes = 0;
  m_error = {};
  doc.Clear();

  bool ok = false;
  int32_t rootId = 0;
  if (ReadHeader(rootId)) {
    for (;;) {
      const size_t at = m_pos;
      uint8_t type = 0;
      // Handled apart from ReadU8 so that a stream cut between two records gets its own message
      // rather than one about a half-read record.
      if (m_pos == m_bytes.size()) {
        Fail(at, "the stream ends before the message end record");
        break;
      }
      type = m_bytes[m_pos++];
      // Stays false unless a record was read in full, so the cases that only call Fail end the
      // loop without a flag of their own.
      bool step = false;
      NrbfIndex index = 0;
      switch (type) {
        case kMessageEnd: break;
        case kBinaryLibrary: step = ReadLibrary(at); break;
        case kClassWithId:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: step = ReadClass(type, at, 0, index); break;
        case kBinaryObjectString: step = ReadString(at, index); break;
        case kArraySinglePrimitive: step = ReadArray(at); break;
        case kHeader: Fail(at, "a second stream header"); break;
        case kMemberReference:
        case kObjectNull:
        case kObjectNullMultiple256:
        case kObjectNullMultiple:
          Fail(at, std::string(RecordName(type)) + " record outside an object");
          break;
        default:
          Fail(at, std::string(RecordName(type)[0] == '?' ? "unknown record type " : "unsupported record type ") +
                       Hex(type) + (RecordName(type)[0] == '?' ? "" : std::string(" (") + RecordName(type) + ")"));
          break;
      }
      // The break in the switch leaves only the switch, so the message end has to be recognised
      // again here, before its false `step` is taken for a failure.
      if (type == kMessageEnd) {
        ok = true;
        break;
      }
      if (!step) break;
    }
  }
  if (ok && m_pos != m_bytes.size())
    ok = Fail(m_pos, "unexpected data after the message end record (" + std::to_string(m_bytes.size() - m_pos) +
                        " bytes)");
  // Has to wait until the last record, because a reference may name an object that appears later
  // in the stream.
  if (ok) ok = ResolveReferences();
  if (ok) {
    // A missing root is reported at offset 1, where the header keeps the root id; a root of the
    // wrong type is reported at its own record.
    const auto it = m_objects.find(rootId);
    if (it == m_objects.end())
      ok = Fail(1, "the root object id " + std::to_string(rootId) + " is not in the stream");
    else if (doc.At(it->second).AsClass() == nullptr)
      ok = Fail(doc.At(it->second).offset, "the root object is not a class object");
    else
      doc.SetRoot(it->second);
  }
  // Drops the objects read before the failure, so a caller cannot pick up a half-filled document.
  if (!ok) doc.Clear();
  // The document is only borrowed for the length of one call.
  m_doc = nullptr;
  return ok;
}

// The header is a type byte followed by four 32-bit integers: the root id at offset 1, the header
// id at 5, the major version at 9 and the minor at 13. The fixed offsets in the errors come from
// this layout. The header id is read to move past it and is not checked.
bool NrbfReader::ReadHeader(int32_t& rootId) {
  uint8_t type = 0;
  if (!ReadU8(type, "the stream header")) return false;
  if (type != kHeader) return Fail(0, "the stream does not start with a header record (found " + Hex(type) + ")");
  int32_t headerId = 0, major = 0, minor = 0;
  if (!ReadI32(rootId, "the stream header") || !ReadI32(headerId, "the stream header") ||
      !ReadI32(major, "the stream header") || !ReadI32(minor, "the stream header"))
    return false;
  if (major != 1 || minor != 0)
    return Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  // Register refuses id 0 for objects, so such a root could not be found later; failing here names
  // the real cause.
  if (rootId == 0) return Fail(1, "the root object id is 0");
  return true;
}

// Library ids have a map of their own, so a library and an object may carry the same number. A
// library must come before the classes that name it, since they look it up at once.
bool NrbfReader::ReadLibrary(size_t at) {
  int32_t id = 0;
  std::string name;
  if (!ReadI32(id, "a library record") || !ReadText(name, "a library name")) return false;
  if (!m_libraries.emplace(id, std::move(name)).second) return Fail(at, "library id " + std::to_string(id) + " appears twice");
  return true;
}

// Classes, strings and arrays share one set of ids, and each id may be given only once; otherwise
// a reference would have two possible targets.
bool NrbfReader::Register(int32_t id, size_t at, NrbfIndex index) {
  if (id == 0) return Fail(at, "object id 0");
  if (!m_objects.emplace(id, index).second) return Fail(at, "object id " + std::to_string(id) + " appears twice");
  return true;
}

// Reads one class record whose type byte, at offset `at`, is already consumed. A class-with-id
// record takes its layout from an earlier class; the other two forms spell it out. Both then go
// through ReadValues, which calls back here for nested objects, so `depth` counts the levels and
// bounds the use of the call stack.
bool NrbfReader::ReadClass(uint8_t recordType, size_t at, int depth, NrbfIndex& index) {
  if (depth > kMaxDepth) return Fail(at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
  int32_t id = 0;
  if (!ReadI32(id, "a class record")) return false;
  // Appended and registered before its contents are read, so an enclosing object gets a lower
  // index than the objects inside it. By the time those are read its layout is complete, so a
  // nested class-with-id record may reuse it.
  index = m_doc->Append(NrbfObject{NrbfClass{}, at});
  if (!Register(id, at, index)) return false;
  NrbfClass& cls = std::get<NrbfClass>(m_doc->At(index).body);

  if (recordType == kClassWithId) {
    int32_t metadataId = 0;
    if (!ReadI32(metadataId, "a class-with-id record")) return false;
    const auto it = m_objects.find(metadataId);
    const NrbfClass* source = it != m_objects.end() ? m_doc->At(it->second).AsClass() : nullptr;
    // The record's own id is already registered, so naming itself would find the still empty
    // class; the address comparison refuses that.
    if (source == nullptr || source == &cls)
      return Fail(at, "class-with-id record refers to id " + std::to_string(metadataId) +
                          ", which is no earlier class record");
    // m_slots adds up the members of all classes read so far. The cap is needed because a run of
    // nulls fills many members from a few bytes, so input length alone would not limit them.
    if (m_slots + source->members.size() > m_bytes.size())
      return Fail(at, "more member values than the stream can hold");
    // Reused metadata costs memory without costing input; keep its copies within a few times the input.
    size_t copied = source->name.size() + (source->library ? source->library->size() : 0);
    for (const NrbfMember& m : source->members) copied += m.name.size() + m.typeName.size() + m.typeLibrary.size();
    m_copiedBytes += copied;
    // For a stream of 1,000 bytes the limit is 12,096 copied bytes. The fixed part leaves room for
    // short streams that reuse a layout several times.
    if (m_copiedBytes > 8 * m_bytes.size() + 4096)
      return Fail(at, "class-with-id records copy more metadata than the stream's size allows");
    cls.name = source->name;
    cls.library = source->library;
    cls.members.reserve(source->members.size());
    for (const NrbfMember& m : source->members) {
      // Only the declaration is copied. The value and offset keep their defaults until ReadValues
      // fills them, so nothing of the source object's data leaks into this one.
      NrbfMember copy;
      copy.name = m.name;
      copy.kind = m.kind;
      copy.primitive = m.primitive;
      copy.typeName = m.typeName;
      copy.typeLibrary = m.typeLibrary;
      cls.members.push_back(std::move(copy));
    }
    m_slots += source->members.size();
    return ReadValues(index, depth);
  }

  if (!ReadText(cls.name, "a class name")) return false;
  // Kept so that an error about the count points at the count itself and not at the bytes after
  // it.
  const size_t countAt = m_pos;
  int32_t count = 0;
  if (!ReadI32(count, "a member count")) return false;
  // Each member takes at least a name prefix, a type byte and one value byte.
  if (count < 0 || static_cast<size_t>(count) > (m_bytes.size() - m_pos) / 3)
    return Fail(countAt, "member count " + std::to_string(count) + " does not fit the " +
                             std::to_string(m_bytes.size() - m_pos) + " bytes left");
  m_slots += static_cast<size_t>(count);
  if (m_slots > m_bytes.size()) return Fail(countAt, "more member values than the stream can hold");
  // The layout is stored by column: first all names, then all kinds, then the details of those
  // kinds that have any. That is why three loops run over the members instead of one.
  for (int32_t i = 0; i < count; ++i) {
    NrbfMember m;
    if (!ReadText(m.name, "a member name")) return false;
    // Find returns the first member with a name, so a second one of the same name could not be
    // reached through it.
    for (const NrbfMember& other : cls.members)
      if (other.name == m.name) return Fail(m_pos, "class '" + cls.name + "' names member '" + m.name + "' twice");
    cls.members.push_back(std::move(m));
  }
  for (NrbfMember& m : cls.members) {
    const size_t kindAt = m_pos;
    uint8_t kind = 0;
    if (!ReadU8(kind, "the member types")) return false;
    switch (kind) {
      // These are exactly the values of NrbfMemberKind, so the cast cannot produce a kind that the
      // later switches do not handle.
      case 0: case 1: case 3: case 4: case 7: m.kind = static_cast<NrbfMemberKind>(kind); break;
      case 2: return Fail(kindAt, "member '" + m.name + "' has the unsupported type Object");
      case 5: return Fail(kindAt, "member '" + m.name + "' has the unsupported type ObjectArray");
      case 6: return Fail(kindAt, "member '" + m.name + "' has the unsupported type StringArray");
      default: return Fail(kindAt, "member '" + m.name + "' has the unknown type code " + Hex(kind));
    }
  }
  for (NrbfMember& m : cls.members) {
    const size_t infoAt = m_pos;
    switch (m.kind) {
      case NrbfMemberKind::Primitive:
      case NrbfMemberKind::PrimitiveArray: {
        uint8_t code = 0;
        if (!ReadU8(code, "the member type details")) return false;
        if (!IsNrbfPrimitiveCode(code))
          return Fail(infoAt, "member '" + m.name + "' has the unknown primitive type code " + Hex(code));
        m.primitive = static_cast<NrbfPrimitive>(code);
        // Elements of varying width cannot be found by index, and ReadArray refuses them as well,
        // so the declaration is already turned down here.
        if (m.kind == NrbfMemberKind::PrimitiveArray && NrbfPrimitiveWidth(m.primitive) == 0)
          return Fail(infoAt, "member '" + m.name + "' is an array of the unsupported element type " +
                                  NrbfPrimitiveName(m.primitive));
        break;
      }
      case NrbfMemberKind::SystemClass:
        if (!ReadText(m.typeName, "a member's class name")) return false;
        break;
      case NrbfMemberKind::Class: {
        int32_t libraryId = 0;
        if (!ReadText(m.typeName, "a member's class name") || !ReadI32(libraryId, "a member's library id"))
          return false;
        // The library id has just been consumed, so an error about it points four bytes back.
        const auto it = m_libraries.find(libraryId);
        if (it == m_libraries.end())
          return Fail(m_pos - 4, "member '" + m.name + "' names library id " + std::to_string(libraryId) +
                                     ", which no earlier library record defines");
        m.typeLibrary = it->second;
        break;
      }
      // A string member has no detail bytes in the stream, so nothing is read for it.
      case NrbfMemberKind::String: break;
    }
  }
  // The class's own library id comes after the details of all members. A system class has none and
  // keeps `library` empty, which is how CheckTarget later tells the two apart.
  if (recordType == kClassWithMembersAndTypes) {
    int32_t libraryId = 0;
    if (!ReadI32(libraryId, "a class's library id")) return false;
    const auto it = m_libraries.find(libraryId);
    if (it == m_libraries.end())
      return Fail(m_pos - 4, "class '" + cls.name + "' names library id " + std::to_string(libraryId) +
                                 ", which no earlier library record defines");
    cls.library = it->second;
  }
  return ReadValues(index, depth);
}

// Fills the members in the order they were declared. A primitive is stored as its bare bytes; any
// other member starts with a record type byte that says whether it is null, a reference or an
// inline object.
bool NrbfReader::ReadValues(NrbfIndex index, int depth) {
  // `cls` stays valid while inline records append objects: the document never moves its objects.
  NrbfClass& cls = std::get<NrbfClass>(m_doc->At(index).body);
  // How many of the following members are still null because of the last run record.
  uint32_t nullRun = 0;
  for (uint32_t i = 0; i < cls.members.size(); ++i) {
    NrbfMember& m = cls.members[i];
    m.offset = m_pos;
    // A primitive cannot be null, so a run that reaches one means the stream and the layout
    // disagree.
    if (m.kind == NrbfMemberKind::Primitive) {
      if (nullRun > 0) return Fail(m_pos, "a run of nulls covers the primitive member '" + m.name + "'");
      NrbfPrimitiveValue v;
      if (!ReadPrimitive(m.primitive, v)) return false;
      m.value = std::move(v);
      continue;
    }
    // Takes one member from the run without reading a byte.
    if (nullRun > 0) {
      --nullRun;
      m.value = NrbfNull{};
      continue;
    }
    const size_t at = m_pos;
    uint8_t type = 0;
    if (!ReadU8(type, "a member value")) return false;
    switch (type) {
      case kObjectNull: m.value = NrbfNull{}; break;
      case kObjectNullMultiple256:
      // The two forms differ only in the width of the count, one byte or four. With 5 members, a
      // run of 3 found at member 1 fits the 4 left: member 1 becomes null here, nullRun becomes 2,
      // and members 2 and 3 follow without reading.
      case kObjectNullMultiple: {
        int32_t count = 0;
        if (type == kObjectNullMultiple256) {
          uint8_t c = 0;
          if (!ReadU8(c, "a null run")) return false;
          count = c;
        } else if (!ReadI32(count, "a null run")) {
          return false;
        }
        if (count < 1 || static_cast<uint32_t>(count) > cls.members.size() - i)
          return Fail(at, "a run of " + std::to_string(count) + " nulls does not fit the " +
                              std::to_string(cls.members.size() - i) + " members left");
        nullRun = static_cast<uint32_t>(count) - 1;
        m.value = NrbfNull{};
        break;
      }
      // Records where the value belongs instead of looking up the id, as the target may not have
      // been read yet. Until ResolveReferences runs, the member holds the variant's default,
      // NrbfNull.
      case kMemberReference: {
        int32_t id = 0;
        if (!ReadI32(id, "a member reference")) return false;
        m_pending.push_back(PendingRef{index, i, id, at});
        break;
      }
      case kBinaryObjectString: {
        NrbfIndex target = 0;
        // An inline object is complete at this point, so its type can be compared with the
        // declared one right away.
        if (!ReadString(at, target) || !CheckTarget(m, target, at)) return false;
        m.value = NrbfRef{target};
        break;
      }
      case kClassWithId:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        NrbfIndex target = 0;
        if (!ReadClass(type, at, depth + 1, target) || !CheckTarget(cls.members[i], target, at)) return false;
        cls.members[i].value = NrbfRef{target};
        break;
      }
      // Arrays and libraries also end here: this reader accepts them only as top-level records,
      // and a member reaches an array through a reference.
      default:
        return Fail(at, "unexpected record type " + Hex(type) + " (" + RecordName(type) + ") in the value of member '" +
                            m.name + "'");
    }
  }
  if (nullRun > 0) return Fail(m_pos, "a run of nulls is longer than the members of '" + cls.name + "'");
  return true;
}

// For fixed-width types the bytes are checked once at the top and skipped once at the bottom. Char
// and Decimal have width 0, move the position themselves and return early.
bool NrbfReader::ReadPrimitive(NrbfPrimitive type, NrbfPrimitiveValue& out) {
  const size_t at = m_pos;
  const size_t width = NrbfPrimitiveWidth(type);
  if (width != 0 && !Need(width, "a primitive value")) return false;
  const uint8_t* p = m_bytes.data() + m_pos;
  switch (type) {
    case NrbfPrimitive::Boolean:
      // Strict on purpose of the format's two values: a byte such as 0x02 is an error here, not
      // true.
      if (p[0] > 1) return Fail(at, "Boolean value " + Hex(p[0]) + " is neither 0 nor 1");
      out = p[0] == 1;
      break;
    case NrbfPrimitive::Byte: out = p[0]; break;
    case NrbfPrimitive::SByte: out = static_cast<int8_t>(p[0]); break;
    case NrbfPrimitive::Int16: out = static_cast<int16_t>(LoadLE<uint16_t>(p)); break;
    case NrbfPrimitive::UInt16: out = LoadLE<uint16_t>(p); break;
    case NrbfPrimitive::Int32: out = static_cast<int32_t>(LoadLE<uint32_t>(p)); break;
    case NrbfPrimitive::UInt32: out = LoadLE<uint32_t>(p); break;
    case NrbfPrimitive::Int64: out = static_cast<int64_t>(LoadLE<uint64_t>(p)); break;
    case NrbfPrimitive::UInt64: out = LoadLE<uint64_t>(p); break;
    case NrbfPrimitive::TimeSpan: out = NrbfTimeSpan{static_cast<int64_t>(LoadLE<uint64_t>(p))}; break;
    case NrbfPrimitive::DateTime: {
      const uint64_t raw = LoadLE<uint64_t>(p);
      // The mask removes the two kind bits, so only the ticks are compared with the limit; the
      // value stored keeps all 64 bits.
      if ((raw & 0x3FFFFFFFFFFFFFFFull) > kNrbfMaxDateTimeTicks) return Fail(at, "DateTime ticks out of range");
      out = NrbfDateTime{raw};
      break;
    }
    // Copies the bit pattern; a plain conversion would turn the integer's numeric value into a
    // float.
    case NrbfPrimitive::Single: {
      const uint32_t u = LoadLE<uint32_t>(p);
      float f;
      std::memcpy(&f, &u, 4);
      out = f;
      break;
    }
    case NrbfPrimitive::Double: {
      const uint64_t u = LoadLE<uint64_t>(p);
      double d;
      std::memcpy(&d, &u, 8);
      out = d;
      break;
    }
    case NrbfPrimitive::Char: {
      uint8_t lead = 0;
      if (!ReadU8(lead, "a Char value")) return false;
      // The lead byte gives the length. A four-byte lead yields 0 and is refused, as its code
      // points lie above U+FFFF and do not fit one char16_t; a stray continuation byte yields 0
      // too.
      const size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
      if (len == 0) return Fail(at, "Char value is not a UTF-8 encoded UTF-16 code unit");
      if (!Need(len - 1, "a Char value")) return false;
      const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + at), len);
      if (!IsValidNrbfText(text)) return Fail(at, "Char value is not valid UTF-8");
      // The lead byte gives up its length marks and each further byte adds six bits: E2 82 AC
      // becomes 2, then 0x82, then 0x20AC.
      uint32_t cp = len == 1 ? lead : len == 2 ? (lead & 0x1Fu) : (lead & 0x0Fu);
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (m_bytes[at + k] & 0x3Fu);
      // Set from `at` because ReadU8 has already moved past the lead byte.
      m_pos = at + len;
      out = NrbfChar{static_cast<char16_t>(cp)};
      return true;
    }
    case NrbfPrimitive::Decimal: {
      std::string text;
      if (!ReadText(text, "a Decimal value")) return false;
      if (!IsValidNrbfDecimal(text)) return Fail(at, "Decimal text is not a number");
      out = NrbfDecimal{std::move(text)};
      return true;
    }
  }
  m_pos += width;
  return true;
}

// Serves top-level and inline strings alike. Both are registered, so another member can refer to
// an inline string by its id.
bool NrbfReader::ReadString(size_t at, NrbfIndex& index) {
  int32_t id = 0;
  NrbfString s;
  if (!ReadI32(id, "a string record") || !ReadText(s.value, "a string")) return false;
  index = m_doc->Append(NrbfObject{std::move(s), at});
  return Register(id, at, index);
}

// Copies the elements as raw bytes, which already have the little-endian form NrbfArray keeps.
bool NrbfReader::ReadArray(size_t at) {
  int32_t id = 0, length = 0;
  uint8_t code = 0;
  if (!ReadI32(id, "an array record") || !ReadI32(length, "an array length") || !ReadU8(code, "an array type"))
    return false;
  if (!IsNrbfPrimitiveCode(code)) return Fail(m_pos - 1, "array of the unknown primitive type code " + Hex(code));
  NrbfArray a;
  a.element = static_cast<NrbfPrimitive>(code);
  const size_t width = NrbfPrimitiveWidth(a.element);
  if (width == 0)
    return Fail(m_pos - 1, std::string("array of the unsupported element type ") + NrbfPrimitiveName(a.element));
  // Divides the bytes left rather than multiplying the length, so nothing can overflow: 20 bytes
  // left at width 8 allow at most 2 elements. The length field is at `at` + 5, after the type byte
  // and the 32-bit id.
  if (length < 0 || static_cast<size_t>(length) > (m_bytes.size() - m_pos) / width)
    return Fail(at + 5, "array length " + std::to_string(length) + " does not fit the " +
                            std::to_string(m_bytes.size() - m_pos) + " bytes left");
  a.length = static_cast<uint32_t>(length);
  a.bytes.assign(m_bytes.begin() + static_cast<ptrdiff_t>(m_pos),
                 m_bytes.begin() + static_cast<ptrdiff_t>(m_pos + a.length * width));
  // The position has not moved past the elements yet, so m_pos + i is the exact offset of the bad
  // byte.
  if (a.element == NrbfPrimitive::Boolean)
    for (size_t i = 0; i < a.bytes.size(); ++i)
      if (a.bytes[i] > 1) return Fail(m_pos + i, "Boolean array element is neither 0 nor 1");
  m_pos += a.length * width;
  const NrbfIndex index = m_doc->Append(NrbfObject{std::move(a), at});
  return Register(id, at, index);
}

// Compares the object with the member's declared kind. For classes only the presence of a library
// counts, not the declared name, and for arrays the element type must match too.
bool NrbfReader::CheckTarget(const NrbfMember& member, NrbfIndex target, size_t offset) {
  const NrbfObject& obj = m_doc->At(target);
  bool fits = false;
  const char* found = obj.AsString() ? "a string" : obj.AsArray() ? "an array" : "a class object";
  switch (member.kind) {
    case NrbfMemberKind::String: fits = obj.AsString() != nullptr; break;
    case NrbfMemberKind::SystemClass: fits = obj.AsClass() && !obj.AsClass()->library; break;
    case NrbfMemberKind::Class: fits = obj.AsClass() && obj.AsClass()->library; break;
    case NrbfMemberKind::PrimitiveArray: fits = obj.AsArray() && obj.AsArray()->element == member.primitive; break;
    // A primitive member holds its value directly, so no object fits it.
    case NrbfMemberKind::Primitive: break;
  }
  if (fits) return true;
  return Fail(offset, "member '" + member.name + "' of type " + NrbfMemberKindName(member.kind) + " holds " + found +
                          (obj.AsClass() ? (obj.AsClass()->library ? " of a library" : " of the system library") : "") +
                          (obj.AsArray() ? std::string(" of ") + NrbfPrimitiveName(obj.AsArray()->element) : ""));
}

// Fills in the references noted by ReadValues, with the same type check that inline objects get.
// Errors point at the reference record, not at its target. Several references may share one
// target, and an object may refer back to one that contains it.
bool NrbfReader::ResolveReferences() {
  for (const PendingRef& p : m_pending) {
    const auto it = m_objects.find(p.id);
    NrbfMember& m = std::get<NrbfClass>(m_doc->At(p.object).body).members[p.member];
    if (it == m_objects.end())
      return Fail(p.offset, "member '" + m.name + "' refers to object id " + std::to_string(p.id) +
                                ", which the stream does not hold");
    if (!CheckTarget(m, it->second, p.offset)) return false;
    m.value = NrbfRef{it->second};
  }
  return true;
}

}  // namespace kitout
