#pragma once
// EventDispatcher: the named events of scripts. Subscribers of a name are callbacks receiving the
// invoker (the scene object that raised the event, or none); Dispatch calls every subscriber of the
// name at once, on the calling thread, in the order they subscribed.
//
//   ListenerId id = events->Subscribe("door-open", this, &Door::OnOpen);   // (object, method)
//   events->Unsubscribe("door-open", this, &Door::OnOpen);                 // the same pair
//   ListenerId id = events->Subscribe("door-open", owner, [](SceneObject* invoker) { ... });
//   events->Unsubscribe("door-open", id);                                 // a callable: by its id
//   events->Dispatch("door-open", invoker);
//
// Sameness: a subscription bound as (object, method) is the same as any later binding of that pair
// on that name, so it can be removed without keeping anything; a plain callable cannot be compared
// and is removed by the id Subscribe returned. Subscribing the same pair twice makes two subscriptions
// (each Unsubscribe removes the last one).
//
// During a dispatch: a subscriber removed by an earlier one (or by itself) is not called afterwards
// in that dispatch, even if it had not been reached yet; one added during a dispatch is first called by
// the next dispatch; a dispatch from inside a subscriber (of the same name or another) runs fully,
// nested. A subscriber whose object has been freed (the target of an (object, method) pair, or the
// owner given with a callable) is never called again and is dropped (ListenerOwner.h).
//
// There is one dispatcher per run (Instance(), an engine system); it is gone once the engine is, so
// components that unsubscribe in OnDestroy at shutdown ask for Current() (which never creates one).
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Delegate.h"
#include "platform/engine/Engine.h"

namespace kitout {

class EventDispatcher final : public EngineSystem {
 public:
  using Callback = std::function<void(SceneObject* invoker)>;

  // The running engine's dispatcher, created on first use; nullptr without a running engine.
  static EventDispatcher* Instance();
  // The running engine's dispatcher if it has one.
  static EventDispatcher* Current();

  ListenerId Subscribe(std::string_view name, const Object* owner, Callback callback) {
    return Slot(name).Add(owner, std::move(callback));
  }
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  ListenerId Subscribe(std::string_view name, C* target, M method) {
    return Slot(name).Add(target, method);
  }
  bool Unsubscribe(std::string_view name, ListenerId id) {
    auto* d = Find(name);
    return d && d->Remove(id);
  }
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  bool Unsubscribe(std::string_view name, C* target, M method) {
    auto* d = Find(name);
    return d && d->Remove(target, method);
  }

  void Dispatch(std::string_view name, SceneObject* invoker = nullptr);
  // Subscribers of the name that would be called now.
  size_t SubscriberCount(std::string_view name) const;

 private:
  using Subscribers = Delegate<void(SceneObject*)>;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  Subscribers& Slot(std::string_view name);
  Subscribers* Find(std::string_view name);

  // Nodes never move, so a dispatch keeps its list while subscribers add names.
  std::unordered_map<std::string, Subscribers, Hash, Eq> m_events;
};

}  // namespace kitout
