/*
 * Lets headers name these types in pointers, references and template arguments without including
 * their definitions, which keeps include cycles and rebuilds down.
 */
#pragma once
// Forward declarations of the data module.

namespace kitout {
class Value;
class ValueMap;
class RecordValue;
class TypeInfo;
class TypeRegistry;
class EnumBuilder;
struct FieldInfo;
struct MethodInfo;
struct StaticValueInfo;
struct Color;
class Resources;
class Template;
class DataAsset;
template <class... Args> class CallbackList;
class PolymorphicRecord;
template <class Base> class Polymorphic;
template <class C> class TemplateOf;
}  // namespace kitout
