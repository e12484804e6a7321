/*
 * Calls a named reflected method on one object's components, holding them as ids and resolving
 * each id again just before its call.
 */
#include "platform/data/SendMessage.h"

#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

int32_t SendMessage(SceneObject* target, std::string_view method, const Value& argument) {
  if (!target || !target->ActiveInHierarchy()) return 0;
  TypeRegistry& reg = TypeRegistry::Default();
  // A snapshot by id: a receiver may add or destroy components while the message goes round.
  std::vector<ObjectId> receivers;
  receivers.reserve(target->ComponentCount());
  for (const auto& c : target->Components()) receivers.push_back(c->Id());
  int32_t called = 0;
  for (ObjectId id : receivers) {
    Object* c = Object::Resolve(id);
    if (!c || c->IsDestroying()) continue;
    const TypeInfo* type = reg.TypeOfObject(c);
    if (!type) continue;
    const MethodInfo* noArg = nullptr;
    bool done = false;
    for (const MethodInfo* m : type->FindMethods(method)) {
      if (m->argType) {
        // FindMethods lists the component's own type before its bases, so the most derived
        // overload that converts the argument wins; nullopt lets the next one try. A void method's
        // None still counts as called.
        if (!done && !argument.IsNone() && m->invoke(static_cast<void*>(c), argument)) done = true;
      } else if (!noArg) {
        noArg = m;
      }
    }
    // Reached without an argument, or when no overload took it.
    if (!done && noArg) done = noArg->invoke(static_cast<void*>(c), Value()).has_value();
    if (!done) continue;
    ++called;
  }
  return called;
}

}  // namespace kitout
