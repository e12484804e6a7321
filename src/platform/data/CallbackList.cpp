/*
 * Runs callbacks described as data and converts lists of them to and from Values. An invocation
 * resolves the entry's type, then its method, then the object to call, and finally hands over the
 * argument. Type and method are cached in the entry after the first success, while the object is
 * looked up again on every call because components can come and go. Failed lookups leave the cache
 * empty, so they are retried and logged each time.
 */
#include "platform/data/CallbackList.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout::detail {

namespace {

// The object the entry calls: the target itself when it is of the named type, else the first
// component of that type on the target's scene object.
void* FindSelf(const PersistentCall& call, const TypeInfo* type) {
  // Every non-null result is an Object pointer turned into void*, hence the casts below: a pointer
  // to the derived class could have a different address, and the invoker could not tell which one
  // it was given.
  TypeRegistry& reg = TypeRegistry::Default();
  Object* target = call.target.Get();
  if (!target) return nullptr;
  const TypeInfo* own = reg.TypeOfObject(target);
  if (own && own->IsA(type)) return target;
  SceneObject* owner = dynamic_cast<SceneObject*>(target);
  if (!owner)
    if (auto* c = dynamic_cast<Component*>(target)) owner = c->Owner();
  if (!owner) return nullptr;
  if (const TypeInfo* ot = reg.TypeOfObject(owner); ot && ot->IsA(type)) return static_cast<Object*>(owner);
  for (const auto& c : owner->Components()) {
    // A component already being destroyed is passed over, so a later one of the same type can take
    // the call.
    if (c->IsDestroying()) continue;
    const TypeInfo* ct = reg.TypeOfObject(c.get());
    if (ct && ct->IsA(type)) return static_cast<Object*>(c.get());
  }
  return nullptr;
}

// Walks the methods named `name` of the type and its bases, as FindMethods lists them, without
// building the list (the first call of a callback happens mid-frame).
template <class F>
const MethodInfo* FirstMethod(const TypeInfo* type, std::string_view name, F&& wanted) {
  // Starting at the most derived type lets its method win over a base method of the same name.
  for (const TypeInfo* t = type; t; t = t->Base())
    for (const MethodInfo& m : t->OwnMethods())
      if (m.name == name && wanted(m)) return &m;
  return nullptr;
}

// A constant in the entry takes precedence over the invocation's argument. With an argument
// present, a one-argument overload is chosen before a plain one, and the plain one is the
// fallback. Without an argument, a name that has only one-argument methods yields nullptr.
const MethodInfo* PickMethod(const TypeInfo* type, const PersistentCall& call, const Value* dynamicArg) {
  const Value* arg = call.argument ? &*call.argument : dynamicArg;
  // Prefer a one-argument method when there is an argument, else one without.
  if (const MethodInfo* m = FirstMethod(type, call.method, [&](const MethodInfo& c) { return (c.argType != nullptr) == (arg != nullptr); }))
    return m;
  return FirstMethod(type, call.method, [](const MethodInfo& c) { return c.argType == nullptr; });
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const Value* dynamicArg) {
  if (!call.target) return;
  if (!call.resolvedType) {
    call.resolvedType = TypeRegistry::Default().Find(call.componentType);
    if (!call.resolvedType) {
      Log::Error("Callback type '" + call.componentType + "' is not registered");
      return;
    }
  }
  if (!call.resolved) {
    call.resolved = PickMethod(call.resolvedType, call, dynamicArg);
    if (!call.resolved) {
      Log::Error("Callback method '" + call.method + "' not found on " + call.resolvedType->Name());
      return;
    }
  }
  void* self = FindSelf(call, call.resolvedType);
  if (!self) {
    Log::Error("Callback target has no " + call.resolvedType->Name(), call.target.Get());
    return;
  }
  const Value none;
  // A method without a parameter gets an empty Value even if an argument was supplied. All the
  // alternatives are const lvalues, so the reference binds without copying a Value.
  const Value& arg = call.resolved->argType ? (call.argument ? *call.argument : dynamicArg ? *dynamicArg : none) : none;
  if (!call.resolved->invoke(self, arg))
    Log::Error("Callback method '" + call.method + "' cannot take the value " + arg.ToText(), call.target.Get());
}

Value PersistentCallsToValue(const std::vector<PersistentCall>& calls) {
  auto list = std::make_shared<ValueList>();
  list->reserve(calls.size());
  for (const PersistentCall& c : calls) {
    auto map = std::make_shared<ValueMap>();
    map->Set("target", Value(c.target.Id()));
    map->Set("component", Value(c.componentType));
    map->Set("method", Value(c.method));
    // The key is left out when there is no constant, because reading treats its mere presence as a
    // constant, even an empty one.
    if (c.argument) map->Set("argument", *c.argument);
    list->push_back(Value(std::move(map)));
  }
  return Value(std::move(list));
}

bool PersistentCallsFromValue(const Value& v, std::vector<PersistentCall>& out) {
  if (v.IsNone()) return out.clear(), true;
  const ValueList* list = v.AsList();
  if (!list) return false;
  // Entries are gathered aside so that a malformed item leaves `out` as it was.
  std::vector<PersistentCall> result;
  result.reserve(list->size());
  for (const Value& item : *list) {
    const ValueMap* map = item.AsMap();
    if (!map) return false;
    PersistentCall c;
    const Value* target = map->Find("target");
    const Value* component = map->Find("component");
    const Value* method = map->Find("method");
    if (!target || !component || !method || !component->AsString() || !method->AsString()) return false;
    // An empty target is accepted; such an entry is kept in the list and skipped when invoked.
    if (!target->IsNone() && target->Kind() != ValueKind::Object) return false;
    c.target = target->AsObject();
    c.componentType = *component->AsString();
    c.method = *method->AsString();
    if (const Value* arg = map->Find("argument")) c.argument = *arg;
    result.push_back(std::move(c));
  }
  out = std::move(result);
  return true;
}

}  // namespace kitout::detail
