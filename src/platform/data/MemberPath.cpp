/*
 * Walks a dotted path one piece at a time to write, read or test a member of an object, record or
 * list. A write goes down by reading a copy of each child, and on the way back up each level
 * stores the changed copy into its own member until an object is reached, which is changed in
 * place. Reading and the read-only test walk the same kind of path in a loop and store nothing.
 * Members are found through the default type registry, and failures come back as text built by the
 * small message helpers.
 */
#include "platform/data/MemberPath.h"

#include <charconv>

#include "platform/data/Concat.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

namespace {

constexpr const char* kReadOnlyFieldWarning =
    "You probably shouldn't set a field on a readonly struct even though it works (sometimes)";

// Cuts at the first dot: "Item.2.radius" gives head "Item" and rest "2.radius", while "radius"
// gives an empty rest. `path` is a copy, so callers may pass the same view as both `path` and
// `rest`.
void Split(std::string_view path, std::string_view& head, std::string_view& rest) {
  size_t dot = path.find('.');
  head = path.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

// The whole piece must be a number that fits int32: "2x", "" and 3000000000 fail. "-1" parses, so
// callers still check the range.
bool ParseIndex(std::string_view s, int32_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The members of a target: its registered type and the self pointer the accessors take.
struct Members {
  const TypeInfo* type = nullptr;
  void* self = nullptr;
};

// A value that is neither an object nor a record gives an empty result, which callers report as an
// unknown member.
Members MembersOf(Value& target) {
  if (target.Kind() == ValueKind::Object) {
    Object* o = target.AsObject();
    return {TypeRegistry::Default().TypeOfObject(o), static_cast<void*>(o)};
  }
  if (RecordValue* r = target.AsRecord()) return {r->Type(), r->Data()};
  return {};
}

std::string Neither(std::string_view head, const Value& target) {
  return Concat({"Member '", head, "' on target ", TargetText(target), " is neither a field nor property"});
}
std::string ReadOnly(std::string_view head, const Value& target) {
  return Concat({"Property '", head, "' on target ", TargetText(target), " is readonly"});
}
std::string CannotWrite(std::string_view head, const Value& target, const Value& v) {
  return Concat({"Member '", head, "' on target ", TargetText(target), " cannot hold the value ", v.ToText()});
}
std::string BadIndex(std::string_view piece, const Value& target) {
  return Concat({"Index '", piece, "' of 'Item' on target ", TargetText(target), " is not valid"});
}

MemberSetResult Failure(std::string message) {
  MemberSetResult r;
  r.ok = false;
  r.error = std::move(message);
  return r;
}

// Value targets (records, lists read from members) are copies: the caller writes them back.
MemberSetResult Done(const Value& target) {
  MemberSetResult r;
  // An object was changed through its pointer, so the level above has nothing to store.
  if (target.Kind() != ValueKind::Object) r.writeBack = target;
  return r;
}

// Lists have no registered type, so "Item" is matched by hand here and the index is taken from the
// next piece.
MemberSetResult SetInList(const Value& value, Value& target, std::string_view head, std::string_view rest) {
  ValueList* list = target.AsList();
  if (head != "Item") return Failure(Neither(head, target));
  std::string_view piece, after;
  Split(rest, piece, after);
  int32_t index = 0;
  if (!ParseIndex(piece, index) || index < 0 || static_cast<size_t>(index) >= list->size())
    return Failure(BadIndex(piece, target));
  Value child = (*list)[static_cast<size_t>(index)];
  // Without a writeBack the element is an object that was changed in place, so the list itself
  // stays as it is.
  MemberSetResult r = SetValueRecursive(value, child, after);
  if (!r.ok || !r.writeBack) return r;
  (*list)[static_cast<size_t>(index)] = std::move(*r.writeBack);
  return Done(target);
}

}  // namespace

std::string TargetText(const Value& target) {
  if (target.Kind() == ValueKind::Object) {
    Object* o = target.AsObject();
    if (!o) return "null";
    const TypeInfo* t = TypeRegistry::Default().TypeOfObject(o);
    // A component goes by its object's name.
    const auto* c = dynamic_cast<const Component*>(o);
    // A component without an owner falls back to its own name.
    const std::string& name = c && c->Owner() ? c->Owner()->Name() : o->Name();
    return Concat({name, " (", t ? std::string_view(t->FullName()) : std::string_view("Object"), ")"});
  }
  if (const RecordValue* r = target.AsRecord()) return r->Type() ? r->Type()->FullName() : "record";
  if (target.Kind() == ValueKind::List) return "List";
  return target.ToText();
}

// With "engine.power", where engine is a record, the first call copies engine and the second sets
// power in that copy and returns it, so the first call can store it back into the object.
MemberSetResult SetValueRecursive(const Value& value, Value& target, std::string_view path) {
  // End of the path: the new value itself is what the level above must store.
  if (path.empty()) {
    MemberSetResult r;
    r.writeBack = value;
    return r;
  }
  std::string_view head, rest;
  Split(path, head, rest);
  if (target.Kind() == ValueKind::List) return SetInList(value, target, head, rest);
  Members m = MembersOf(target);
  // A null object has no self pointer and ends in the same error as an unknown name.
  const FieldInfo* f = m.type && m.self ? m.type->FindField(head) : nullptr;
  if (!f) return Failure(Neither(head, target));

  if (f->kind == MemberKind::Indexer) {
    std::string_view piece, after;
    Split(rest, piece, after);
    int32_t index = 0;
    if (!ParseIndex(piece, index)) return Failure(BadIndex(piece, target));
    if (index < 0 || index >= f->count(m.self)) return Failure(BadIndex(piece, target));
    Value child = f->getAt(m.self, index);
    MemberSetResult r = SetValueRecursive(value, child, after);
    // This return comes before the setter check, so a member without a setter can still lead to an
    // object whose own members are changed.
    if (!r.ok || !r.writeBack) return r;
    if (!f->setAt) return Failure(ReadOnly(head, target));
    if (!f->setAt(m.self, index, *r.writeBack)) return Failure(CannotWrite(head, target, *r.writeBack));
    return Done(target);
  }

  Value child = f->get(m.self);
  MemberSetResult r = SetValueRecursive(value, child, rest);
  if (!r.ok || !r.writeBack) return r;
  if (f->kind == MemberKind::Field) {
    if (f->readOnly) Log::Warning(kReadOnlyFieldWarning);
  } else if (!f->set) {
    return Failure(ReadOnly(head, target));
  }
  if (!f->set(m.self, *r.writeBack)) return Failure(CannotWrite(head, target, *r.writeBack));
  // A property set on a record changes the record too, so it is written back like a field.
  return Done(target);
}

bool SetMemberValue(Object* target, std::string_view path, const Value& value, std::string* error) {
  // The target is held as an object reference, so the outermost level writes straight into it and
  // no writeBack is left to handle here.
  Value t(static_cast<const Object*>(target));
  MemberSetResult r = SetValueRecursive(value, t, path);
  if (!r.ok && error) *error = r.error;
  return r.ok;
}

// Each step replaces `current` with the member just read, so an empty path returns the target
// itself.
std::optional<Value> GetMemberValue(const Value& target, std::string_view path, std::string* error) {
  Value current = target;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::string_view head;
    Split(rest, head, rest);
    if (ValueList* list = current.AsList()) {
      if (head == "Count") {
        current = Value(static_cast<int32_t>(list->size()));
        continue;
      }
      std::string_view piece;
      Split(rest, piece, rest);
      int32_t index = 0;
      if (head != "Item" || !ParseIndex(piece, index) || index < 0 || static_cast<size_t>(index) >= list->size()) {
        if (error) *error = head != "Item" ? Neither(head, current) : BadIndex(piece, current);
        return std::nullopt;
      }
      // The element is copied into a temporary first, because the list is reached through
      // `current`, which is being replaced.
      current = Value((*list)[static_cast<size_t>(index)]);
      continue;
    }
    Members m = MembersOf(current);
    const FieldInfo* f = m.type && m.self ? m.type->FindField(head) : nullptr;
    if (!f) {
      if (error) *error = Neither(head, current);
      return std::nullopt;
    }
    if (f->kind == MemberKind::Indexer) {
      std::string_view piece;
      Split(rest, piece, rest);
      int32_t index = 0;
      if (!ParseIndex(piece, index) || index < 0 || index >= f->count(m.self)) {
        if (error) *error = BadIndex(piece, current);
        return std::nullopt;
      }
      current = f->getAt(m.self, index);
    } else {
      current = f->get(m.self);
    }
  }
  return current;
}

// Follows the path by reading real values, since the answer can depend on what each member holds
// now.
bool IsMemberReadOnly(const Value& target, std::string_view path) {
  Value current = target;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::string_view head;
    Split(rest, head, rest);
    if (ValueList* list = current.AsList()) {
      // "Count" is computed from the list and has no way to be set.
      if (head == "Count") return rest.empty();
      std::string_view piece;
      Split(rest, piece, rest);
      int32_t index = 0;
      if (head != "Item" || !ParseIndex(piece, index) || index < 0 || static_cast<size_t>(index) >= list->size()) return false;
      current = Value((*list)[static_cast<size_t>(index)]);
      continue;
    }
    Members m = MembersOf(current);
    const FieldInfo* f = m.type && m.self ? m.type->FindField(head) : nullptr;
    if (!f) return false;
    Value next;
    if (f->kind == MemberKind::Indexer) {
      std::string_view piece;
      Split(rest, piece, rest);
      int32_t index = 0;
      if (!ParseIndex(piece, index) || index < 0 || index >= f->count(m.self)) return false;
      next = f->getAt(m.self, index);
    } else {
      next = f->get(m.self);
    }
    // The last member, or a value member that would have to be written back on the way up.
    bool valueChild = next.Kind() != ValueKind::Object;
    // For "bounds.size" with bounds a record behind a property without a setter, the changed
    // record could not be stored, so the answer is true already at bounds.
    if (rest.empty() || valueChild) {
      if (!f->CanWrite()) return true;
      // The read-only mark of a field counts just for the last member; one passed on the way does
      // not decide the answer.
      if (rest.empty()) return f->kind == MemberKind::Field && f->readOnly;
    }
    current = std::move(next);
  }
  return false;
}

}  // namespace kitout
