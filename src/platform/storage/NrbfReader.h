#pragma once
// A strict, bounded reader of the binary object stream (MS-NRBF). It parses the header, then records
// until the message end: libraries, class records (with members and types, system classes, and
// class-with-id records that reuse earlier metadata), strings, single primitive arrays, and in member
// slots primitive values, member references, nulls (single and runs) and class or string records
// written inline. References are resolved after the message end, so they may point forward.
//
// Every length, count, id and type code is checked. Anything else (other record types, object-typed
// members, trailing bytes, a reference to a missing object or one of the wrong kind) is refused with
// an error naming the byte offset. Memory stays linear in the input: lengths are checked against the
// bytes left before anything is allocated, the member slots of all objects together may not
// outnumber the input bytes, and metadata reused by class-with-id records may not be copied past a
// few times the input size. Nesting of inline records is limited, so no input exhausts the stack.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage/NrbfDocument.h"

namespace kitout {

struct NrbfReadError {
  size_t offset = 0;
  std::string message;
  // "offset 349 (0x15d): message"
  std::string ToString() const;
};

class NrbfReader {
 public:
  static constexpr int kMaxDepth = 32;

  // Fills `doc` (cleared first) from `bytes`. On failure `doc` is left empty and Error() tells why.
  bool Read(std::span<const uint8_t> bytes, NrbfDocument& doc);
  const NrbfReadError& Error() const { return m_error; }

 private:
  struct PendingRef {
    NrbfIndex object;
    uint32_t member;
    int32_t id;
    size_t offset;
  };

  bool Fail(size_t offset, std::string message);
  bool Need(size_t n, const char* what);
  bool ReadU8(uint8_t& v, const char* what);
  bool ReadI32(int32_t& v, const char* what);
  bool ReadText(std::string& out, const char* what);
  bool ReadPrimitive(NrbfPrimitive type, NrbfPrimitiveValue& out);
  bool ReadHeader(int32_t& rootId);
  bool ReadLibrary(size_t at);
  bool ReadClass(uint8_t recordType, size_t at, int depth, NrbfIndex& index);
  bool ReadValues(NrbfIndex index, int depth);
  bool ReadString(size_t at, NrbfIndex& index);
  bool ReadArray(size_t at);
  bool Register(int32_t id, size_t at, NrbfIndex index);
  bool CheckTarget(const NrbfMember& member, NrbfIndex target, size_t offset);
  bool ResolveReferences();

  std::span<const uint8_t> m_bytes;
  size_t m_pos = 0;
  NrbfDocument* m_doc = nullptr;
  std::unordered_map<int32_t, NrbfIndex> m_objects;
  std::unordered_map<int32_t, std::string> m_libraries;
  std::vector<PendingRef> m_pending;
  size_t m_slots = 0;        // member slots of all objects so far
  size_t m_copiedBytes = 0;  // metadata text copied by class-with-id records
  NrbfReadError m_error;
};

}  // namespace kitout
