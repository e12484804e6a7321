#pragma once
// Writes an NrbfDocument as a binary object stream: the header, library records just before the first
// class record that needs them, the root class record, then every object it reaches in the order the
// writer meets them (a queue, as the peer runtime does). Object and library ids share one counter
// starting at 1 with the root. Strings are written inline where first met; classes and arrays are
// written as their own records after the record that refers to them. A second object with the same
// class layout reuses the first one's metadata (a class-with-id record).
//
// Only objects reachable from the root are written. The writer keeps its tables between calls so a
// repeated save reuses their capacity.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/NrbfDocument.h"

namespace kitout {

class NrbfWriter {
 public:
  // Appends the stream of `doc` to `out`. Returns false (and leaves `out` as it was) when the document
  // cannot be written: no class root, a member whose value disagrees with its declared kind, a
  // duplicate member name, text that is not UTF-8, an invalid decimal or char.
  bool Write(const NrbfDocument& doc, std::vector<uint8_t>& out);
  const std::string& Error() const { return m_error; }

  // One-shot form; on failure returns an empty vector and sets `error` when given.
  static std::vector<uint8_t> ToBytes(const NrbfDocument& doc, std::string* error = nullptr);

 private:
  bool WriteObject(NrbfIndex index);
  bool WriteClass(const NrbfClass& cls, int32_t id);
  bool WriteMemberValue(const NrbfMember& member);
  bool WritePrimitive(const NrbfPrimitiveValue& value);
  bool WriteText(std::string_view text);
  int32_t LibraryId(const std::string& library);
  int32_t IdOf(NrbfIndex index, bool& isNew);
  bool Fail(std::string message);

  void U8(uint8_t v) { m_out->push_back(v); }
  void U32(uint32_t v);
  void U64(uint64_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }

  const NrbfDocument* m_doc = nullptr;
  std::vector<uint8_t>* m_out = nullptr;
  std::vector<int32_t> m_ids;  // per object; 0 while not met
  std::vector<NrbfIndex> m_queue;
  std::vector<std::pair<std::string, int32_t>> m_libraries;
  std::vector<std::pair<const NrbfClass*, int32_t>> m_layouts;  // first class of each layout and its id
  int32_t m_nextId = 1;
  std::string m_error;
};

}  // namespace kitout
