/*
 * Looks up members of one class object by name and turns them into plain values, checking kind and
 * type on the way. The value reads share one latch: the first mismatch clears m_ok and stores its
 * error, after which they return their missing result. A caller can therefore read a whole record
 * and check for errors once at the end.
 */
#include "platform/storage/NrbfRecordReader.h"

namespace kitout {

void NrbfRecordReader::Fail(size_t offset, std::string message) {
  // Keeps the first error; a later call leaves offset and message as they are.
  if (!m_ok) return;
  m_ok = false;
  m_error.offset = offset;
  m_error.message = std::move(message);
}

const NrbfPrimitiveValue* NrbfRecordReader::PrimitiveOf(std::string_view name, NrbfPrimitive type) {
  const NrbfMember* m = m_class.Find(name);
  if (m == nullptr || !m_ok) return nullptr;
  const auto* v = std::get_if<NrbfPrimitiveValue>(&m->value);
  if (m->kind != NrbfMemberKind::Primitive || v == nullptr || PrimitiveTypeOf(*v) != type) {
    Fail(m->offset, "member '" + m->name + "' of '" + m_class.name + "' is " +
                        (m->kind == NrbfMemberKind::Primitive ? NrbfPrimitiveName(m->primitive)
                                                              : NrbfMemberKindName(m->kind)) +
                        ", expected " + NrbfPrimitiveName(type));
    return nullptr;
  }
  return v;
}

std::optional<std::string> NrbfRecordReader::String(std::string_view name) {
  const NrbfMember* m = m_class.Find(name);
  // Null is tested before the kind, so a null member of another kind gives nullopt and no error.
  if (m == nullptr || !m_ok || m->IsNull()) return std::nullopt;
  const auto* ref = std::get_if<NrbfRef>(&m->value);
  // The index is checked against the document size before At is called.
  const NrbfString* s = ref && ref->index < m_doc.Size() ? m_doc.At(ref->index).AsString() : nullptr;
  if (m->kind != NrbfMemberKind::String || s == nullptr) {
    Fail(m->offset, "member '" + m->name + "' of '" + m_class.name + "' is not a string");
    return std::nullopt;
  }
  return s->value;
}

std::vector<int32_t> NrbfRecordReader::Int32List(std::string_view name) {
  const NrbfMember* m = m_class.Find(name);
  if (m == nullptr || !m_ok) return {};
  NrbfInt32List list;
  std::string error;
  // A null member passes whatever its kind; only a non-null member of another kind is refused
  // here.
  if (m->kind != NrbfMemberKind::SystemClass && !m->IsNull()) {
    Fail(m->offset, "member '" + m->name + "' of '" + m_class.name + "' is not a list of Int32");
    return {};
  }
  if (!ReadNrbfInt32List(m_doc, *m, list, error)) {
    Fail(m->offset, error);
    return {};
  }
  return std::move(list.items);
}

bool NrbfRecordReader::IsNull(std::string_view name) const {
  const NrbfMember* m = m_class.Find(name);
  return m != nullptr && m->IsNull();
}

}  // namespace kitout
