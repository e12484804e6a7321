#pragma once
// TypeInfo: what the reflection registry knows about one type, and its members.
//
// Kinds: primitives (bool, numbers, text, vectors, colour), enumerations, value records (copied on
// assignment, held in a Value by value), classes (engine objects held by reference), lists and
// string-keyed maps of another type, callback lists, Any (a field that holds a Value as it is), and
// polymorphic members (a record of any registered subtype of an abstract record base, Polymorphic.h).
//
// Self pointers: member accessors of a class take the object as `Object*` (passed as void*), so a
// member registered on a base class works on every derived object; those of a record take the record
// itself (`T*`). TypeInfos are created by TypeRegistry and live as long as it; their addresses are stable.
// Thread rules: built on the main thread at start-up, read-only afterwards (any thread may read).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/data/Polymorphic.h"
#include "platform/data/Value.h"

namespace kitout {

class Object;
class TypeInfo;

enum class TypeKind : uint8_t {
  Unregistered,  // named in a member of another type but not registered yet
  Primitive,
  Enum,
  Record,
  Class,
  List,
  Map,
  CallbackList,
  Any,
  Polymorphic,  // Polymorphic<Base>: Element() is the base record type
};

enum class MemberKind : uint8_t { Field, Property, Indexer };

// A field (data member) or a property (getter, optional setter) or the int32 indexer named "Item".
struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  MemberKind kind = MemberKind::Field;
  // A field declared read-only (it can still be set), or a property without a setter (it cannot).
  bool readOnly = false;
  const TypeInfo* owner = nullptr;

  // Fields and properties. `set` is empty for a property without a setter; it returns false when the
  // value cannot be converted to the member's type.
  std::function<Value(const void* self)> get;
  std::function<bool(void* self, const Value& value)> set;
  // The indexer. Reading outside 0..count-1 gives None; writing there returns false.
  std::function<Value(const void* self, int32_t index)> getAt;
  std::function<bool(void* self, int32_t index, const Value& value)> setAt;
  std::function<int32_t(const void* self)> count;

  bool CanWrite() const { return kind == MemberKind::Indexer ? bool(setAt) : bool(set); }
};

// A method that callback lists, messages and scripts may call: no argument, or one argument of a value
// type. The result is None for void methods.
struct MethodInfo {
  std::string name;
  const TypeInfo* argType = nullptr;  // nullptr: takes no argument
  const TypeInfo* resultType = nullptr;  // nullptr: returns nothing
  const TypeInfo* owner = nullptr;
  // `arg` is ignored for a method without argument. Returns nullopt when `arg` cannot be converted.
  std::function<std::optional<Value>(void* self, const Value& arg)> invoke;
};

// A class-level value readable (and optionally writable) by type name, such as `Instance`.
struct StaticValueInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::function<Value()> get;
  std::function<bool(const Value&)> set;
};

struct EnumMember {
  std::string name;
  int64_t value = 0;
};

class TypeInfo {
 public:
  const std::string& Name() const { return m_name; }
  const std::string& FullName() const { return m_fullName; }
  TypeKind Kind() const { return m_kind; }
  // The Value kind that holds an instance of this type (Object for classes, Record for records).
  ValueKind HeldAs() const { return m_heldAs; }
  const TypeInfo* Base() const { return m_base; }
  // Element type of a list, value type of a map.
  const TypeInfo* Element() const { return m_element; }
  std::type_index CppType() const { return m_cppType; }

  bool IsRegistered() const { return m_kind != TypeKind::Unregistered; }
  // Copied on assignment (primitives, enums, records) rather than held by reference.
  bool IsValueType() const {
    return m_kind == TypeKind::Primitive || m_kind == TypeKind::Enum || m_kind == TypeKind::Record;
  }
  bool IsComponent() const { return m_isComponent; }
  // Primitives that also accept None (optional text).
  bool IsNullable() const { return m_nullable; }
  // Maps whose C++ keys are integers (written as decimal text).
  bool HasIntegerKeys() const { return m_integerKeys; }
  // This type or one of its bases is `other`.
  bool IsA(const TypeInfo* other) const;
  // The C++ type, demangled, for messages about types that were never registered.
  std::string CppTypeName() const;

  // Integer primitives: the range a member of this type holds (int32 and int64 hold their full range;
  // uint64 holds 0..INT64_MAX, what a Value holds exactly).
  int64_t IntegerMin() const { return m_intMin; }
  int64_t IntegerMax() const { return m_intMax; }

  // Records derived from PolymorphicRecord: held in a Value with their actual type, so a
  // Polymorphic<Base> member can hold any of them.
  bool IsPolymorphicRecord() const { return m_polymorphic; }
  // Registered record types naming this one as their base (direct ones), in registration order.
  const std::vector<const TypeInfo*>& Subtypes() const { return m_subtypes; }
  // This type or a registered subtype at any depth, by C++ type or by simple or full name.
  const TypeInfo* FindSubtype(std::type_index type) const;
  const TypeInfo* FindSubtype(std::string_view simpleOrFullName) const;
  // A copy of a polymorphic record of this type (`data` is its PolymorphicRecord address), and how
  // to copy it again; nullptr for abstract types.
  PolymorphicRecord* ClonePolymorphic(const void* data) const;
  PolymorphicCloner PolymorphicClonerFn() const { return m_polyClone; }

  // A TemplateOf<C> member: the component type its template's root must carry (nullptr otherwise).
  // Such a type is a Class-kind reference to a Template.
  const TypeInfo* RequiredRootComponent() const { return m_rootComponent; }

  // Members, own ones first then the bases' up the chain.
  const FieldInfo* FindField(std::string_view name) const;
  const std::deque<FieldInfo>& OwnFields() const { return m_fields; }
  // Every field and property, base types first, in registration order.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* Indexer() const;
  // The first method of that name (own type first), or the one whose argument type is `argType`
  // when the name is overloaded and argType is given.
  const MethodInfo* FindMethod(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name, const TypeInfo* argType) const;
  std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
  const std::deque<MethodInfo>& OwnMethods() const { return m_methods; }
  const StaticValueInfo* FindStaticValue(std::string_view name) const;

  // Enumerations.
  const std::vector<EnumMember>& EnumMembers() const { return m_enumMembers; }
  std::optional<std::string_view> EnumName(int64_t value) const;
  std::optional<int64_t> ParseEnum(std::string_view name) const;

  // Classes: a new object of this type, or nullptr when it has no factory (abstract or engine-made).
  bool CanCreate() const { return bool(m_createObject); }
  std::unique_ptr<Object> CreateObject() const;
  // Callback lists: the argument type of their invocations (nullptr for none), as Element().
  // Records: a new default record, and a copy of one.
  RecordValue NewRecord() const;
  bool CanCreateRecord() const { return bool(m_newRecord); }
  std::shared_ptr<void> CloneRecord(const void* data) const;

 private:
  friend class TypeRegistry;
  template <class T, bool IsRecord> friend class TypeBuilder;
  friend class EnumBuilder;

  explicit TypeInfo(std::type_index cppType) : m_cppType(cppType) {}
  FieldInfo& AddField(FieldInfo f);
  MethodInfo& AddMethod(MethodInfo m);
  StaticValueInfo& AddStatic(StaticValueInfo s);

  std::string m_name;
  std::string m_fullName;
  TypeKind m_kind = TypeKind::Unregistered;
  ValueKind m_heldAs = ValueKind::None;
  const TypeInfo* m_base = nullptr;
  const TypeInfo* m_element = nullptr;
  std::type_index m_cppType;
  bool m_isComponent = false;
  bool m_nullable = false;
  bool m_integerKeys = false;
  bool m_polymorphic = false;
  int64_t m_intMin = INT64_MIN;
  int64_t m_intMax = INT64_MAX;
  const TypeInfo* m_rootComponent = nullptr;
  std::vector<const TypeInfo*> m_subtypes;
  PolymorphicCloner m_polyClone = nullptr;

  // Deques: member addresses stay valid while members are added, and registering a type again
  // replaces members in place, so loaded documents and callback lists may keep pointers to them.
  std::deque<FieldInfo> m_fields;
  std::deque<MethodInfo> m_methods;
  std::deque<StaticValueInfo> m_statics;
  std::vector<EnumMember> m_enumMembers;

  std::function<std::unique_ptr<Object>()> m_createObject;
  std::function<std::shared_ptr<void>()> m_newRecord;
  std::function<std::shared_ptr<void>(const void*)> m_cloneRecord;
};

}  // namespace kitout
