#pragma once
// Reads the members of one class object by name and type, for game records saved in the binary
// object stream. Matching is by name, so member order does not matter and unknown members are
// ignored. A missing member gives the caller's value for it; a member that is present with another
// type (or a damaged list) is an error: the first one is kept, with the member's offset, and later
// reads return their missing-value.
//
//   NrbfRecordReader r(doc, *doc.Root());
//   const int32_t score = r.Int32("score", 0);
//   const std::vector<int32_t> items = r.Int32List("unlockedSkinItems");
//   if (!r.Ok()) report(r.Error().ToString());
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/NrbfDocument.h"
#include "platform/storage/NrbfReader.h"

namespace kitout {

class NrbfRecordReader {
 public:
  NrbfRecordReader(const NrbfDocument& doc, const NrbfClass& cls) : m_doc(doc), m_class(cls) {}

  // A primitive member of type T (bool, int32_t, double, NrbfDecimal, ...).
  template <class T>
  T Primitive(std::string_view name, T missing) {
    const NrbfPrimitiveValue* v = PrimitiveOf(name, PrimitiveTypeOf(NrbfPrimitiveValue{T{}}));
    return v ? std::get<T>(*v) : missing;
  }
  int32_t Int32(std::string_view name, int32_t missing = 0) { return Primitive<int32_t>(name, missing); }
  bool Boolean(std::string_view name, bool missing = false) { return Primitive<bool>(name, missing); }

  // A string member; nullopt when missing or null.
  std::optional<std::string> String(std::string_view name);
  // A list of 32-bit integers; empty when missing or null (IsNull tells null from empty).
  std::vector<int32_t> Int32List(std::string_view name);
  bool IsNull(std::string_view name) const;
  bool Has(std::string_view name) const { return m_class.Find(name) != nullptr; }

  bool Ok() const { return m_ok; }
  const NrbfReadError& Error() const { return m_error; }

 private:
  const NrbfPrimitiveValue* PrimitiveOf(std::string_view name, NrbfPrimitive type);
  void Fail(size_t offset, std::string message);

  const NrbfDocument& m_doc;
  const NrbfClass& m_class;
  bool m_ok = true;
  NrbfReadError m_error;
};

}  // namespace kitout
