/*
 * Answers lookups on a reflected type and makes or copies its instances. Searches for a single
 * member walk from the type up its base chain and stop at the first match, so a derived member
 * hides a base one of the same name; subtype searches go down the tree instead. The Add functions
 * fill the lists these searches read.
 */
#include "platform/data/TypeInfo.h"

#include <cstdlib>
#include <cxxabi.h>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace kitout {

// True for the type itself; a null `other` gives false, because the walk ends before null is
// compared.
bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    if (t == other) return true;
  return false;
}

std::string TypeInfo::CppTypeName() const {
  int status = 0;
  // The demangler allocates the buffer with malloc, so it is released with free, which accepts the
  // null of a failure; the mangled name is then returned.
  char* demangled = abi::__cxa_demangle(m_cppType.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : m_cppType.name();
  std::free(demangled);
  return out;
}

const TypeInfo* TypeInfo::FindSubtype(std::type_index type) const {
  if (m_cppType == type) return this;
  for (const TypeInfo* s : m_subtypes)
    if (const TypeInfo* found = s->FindSubtype(type)) return found;
  return nullptr;
}

const TypeInfo* TypeInfo::FindSubtype(std::string_view name) const {
  // An unregistered type cannot match by name, but its subtypes are still searched.
  if (IsRegistered() && (m_name == name || m_fullName == name)) return this;
  for (const TypeInfo* s : m_subtypes)
    if (const TypeInfo* found = s->FindSubtype(name)) return found;
  return nullptr;
}

PolymorphicRecord* TypeInfo::ClonePolymorphic(const void* data) const {
  if (!m_polyClone || !data) return nullptr;
  // The cast from void* adjusts nothing, so `data` must already be the address of the
  // PolymorphicRecord part.
  return m_polyClone(*static_cast<const PolymorphicRecord*>(data));
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const FieldInfo& f : t->m_fields)
      if (f.name == name) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->m_base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered derived first, so it is walked backwards: for C derived from B derived
  // from A, the order is A, B, C. A name declared at two levels appears twice.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->m_fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::Indexer() const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const FieldInfo& f : t->m_fields)
      if (f.kind == MemberKind::Indexer) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const MethodInfo& m : t->m_methods)
      if (m.name == name) return &m;
  return nullptr;
}

// Argument types are compared by address, without conversion; a null `argType` finds the overload
// without argument.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo* argType) const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const MethodInfo& m : t->m_methods)
      if (m.name == name && m.argType == argType) return &m;
  return nullptr;
}

// Same-named base methods are kept, after the derived ones; SendMessage relies on this order.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view name) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const MethodInfo& m : t->m_methods)
      if (m.name == name) out.push_back(&m);
  return out;
}

const StaticValueInfo* TypeInfo::FindStaticValue(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->m_base)
    for (const StaticValueInfo& s : t->m_statics)
      if (s.name == name) return &s;
  return nullptr;
}

std::optional<std::string_view> TypeInfo::EnumName(int64_t value) const {
  // When two names share a value, the first one listed is returned.
  for (const EnumMember& m : m_enumMembers)
    if (m.value == value) return std::string_view(m.name);
  return std::nullopt;
}

std::optional<int64_t> TypeInfo::ParseEnum(std::string_view name) const {
  for (const EnumMember& m : m_enumMembers)
    if (m.name == name) return m.value;
  return std::nullopt;
}

FieldInfo& TypeInfo::AddField(FieldInfo f) {
  // Names starting with '$' are kept for the content format's own keys.
  KITOUT_ASSERT(f.name.empty() || f.name[0] != '$', "a field name cannot start with '$'");
  for (FieldInfo& old : m_fields)
    if (old.name == f.name) return old = std::move(f);
  return m_fields.emplace_back(std::move(f));
}

MethodInfo& TypeInfo::AddMethod(MethodInfo m) {
  // Name and argument type together identify a method, so overloads stay side by side and only the
  // same pair is replaced.
  for (MethodInfo& old : m_methods)
    if (old.name == m.name && old.argType == m.argType) return old = std::move(m);
  return m_methods.emplace_back(std::move(m));
}

StaticValueInfo& TypeInfo::AddStatic(StaticValueInfo s) {
  for (StaticValueInfo& old : m_statics)
    if (old.name == s.name) return old = std::move(s);
  return m_statics.emplace_back(std::move(s));
}

std::unique_ptr<Object> TypeInfo::CreateObject() const { return m_createObject ? m_createObject() : nullptr; }

RecordValue TypeInfo::NewRecord() const {
  if (!m_newRecord) return {};
  return RecordValue(this, m_newRecord());
}

std::shared_ptr<void> TypeInfo::CloneRecord(const void* data) const {
  return m_cloneRecord && data ? m_cloneRecord(data) : nullptr;
}

}  // namespace kitout
