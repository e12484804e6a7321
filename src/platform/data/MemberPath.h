#pragma once
// Member paths: reading and writing members by a dotted path of field and property names, such as
// "engine.power" or "Item.2.radius" (the int32 indexer "Item" takes its index from the next piece).
//
// Targets are Values: an object reference (members are changed in place) or a record (members are
// changed in the record, which the level above then writes back into its own member). Lists read
// from members (std::vector fields) accept "Item" and "Count" the same way.
// Errors are returned as text, never thrown:
//   "Member '<name>' on target <target> is neither a field nor property"
//   "Property '<name>' on target <target> is readonly"
// Writing a field registered as read-only logs a warning and writes it anyway.
// Uses TypeRegistry::Default(). Main thread (the targets' own thread rules apply).
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace kitout {

struct MemberSetResult {
  bool ok = true;
  std::string error;
  // What the caller must write back into its own member; none when the target changed in place.
  std::optional<Value> writeBack;
};

// The recursive write: `target` may be changed (a record copy); see MemberSetResult.
MemberSetResult SetValueRecursive(const Value& value, Value& target, std::string_view path);

// Writes `value` at `path` inside the object. Returns false and sets `error` on failure.
bool SetMemberValue(Object* target, std::string_view path, const Value& value, std::string* error = nullptr);
// Reads the value at `path`; nullopt (and `error`) when a piece does not exist.
std::optional<Value> GetMemberValue(const Value& target, std::string_view path, std::string* error = nullptr);
// True when the path exists and its last member cannot be written (a property or indexer without a
// setter) or is a field registered as read-only; false when it is writable or does not exist.
bool IsMemberReadOnly(const Value& target, std::string_view path);

// The target's text form used in these messages: "Name (Type)" for objects, the type name for records.
std::string TargetText(const Value& target);

}  // namespace kitout
