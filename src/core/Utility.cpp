/*
 * Reads a number from a singleton known only by name, going through the reflection registry from
 * type to class-level value to field.
 */
#include "core/Utility.h"

#include "platform/data/TypeRegistry.h"

namespace kitout {

int32_t Utility::GetSingletonPropertyResult(std::string_view dataType, std::string_view propertyName,
                                            std::string_view singletonInstancePropertyName) {
  const TypeRegistry& registry = TypeRegistry::Default();
  const TypeInfo* type = registry.Find(dataType);
  if (!type) return 0;
  const StaticValueInfo* singletonValue = type->FindStaticValue(singletonInstancePropertyName);
  if (!singletonValue || !singletonValue->get) return 0;
  const Value singleton = singletonValue->get();
  // The field is looked up on the singleton value's own type, not on dataType. A value that is
  // neither an object nor a record leaves both pointers null and ends in 0.
  const void* self = nullptr;
  const TypeInfo* selfType = nullptr;
  if (Object* object = singleton.AsObject()) {
    self = object;
    selfType = registry.TypeOfObject(object);
  } else if (const RecordValue* record = singleton.AsRecord()) {
    self = record->Data();
    selfType = record->Type();
  }
  if (!self || !selfType) return 0;
  const FieldInfo* field = selfType->FindField(propertyName);
  if (!field || !field->get) return 0;
  const Value result = field->get(self);
  // A stored 0 looks the same to the caller as a failed look-up.
  return result.NumberOrNone() ? result.ToInt32Truncated() : 0;
}

bool Utility::TypeExists(std::string_view typeName) { return TypeRegistry::Default().TypeExists(typeName); }

}  // namespace kitout
