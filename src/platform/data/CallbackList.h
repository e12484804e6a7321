#pragma once
// CallbackList<Args...>: a list of callbacks that designers wire in content plus listeners added at
// run time. Invoke runs the persistent entries in list order, then the run-time listeners in the order
// added. RemoveAllListeners removes only the run-time listeners.
//
// A persistent entry names a target (a scene object or a component), the registered type of the
// component to call on it ("SceneObject" for the object itself), a method of that type and optionally
// a constant argument. Without a constant, a one-argument method receives the invocation's argument
// and a method without argument is called plainly. Entries resolve through TypeRegistry::Default();
// an entry whose target is gone is skipped silently; one whose component or method cannot be found
// logs an error each time it is invoked.
//
// Run-time listeners follow Delegate's rules: changing them during Invoke is safe, and a listener
// bound to a component (its method, or a callable added with the component as owner) is dropped once
// the component is freed. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/data/Value.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"

namespace kitout {

struct PersistentCall {
  Ref<Object> target;
  std::string componentType;
  std::string method;
  std::optional<Value> argument;

  // Resolution cache (the method looked up on first use).
  mutable const MethodInfo* resolved = nullptr;
  mutable const TypeInfo* resolvedType = nullptr;
};

namespace detail {
// Runs one persistent entry; `dynamicArg` is the invocation's argument or nullptr for none.
void InvokePersistentCall(const PersistentCall& call, const Value* dynamicArg);
// The list form used by content and copies: [{target, component, method, argument?}, ...].
Value PersistentCallsToValue(const std::vector<PersistentCall>& calls);
bool PersistentCallsFromValue(const Value& v, std::vector<PersistentCall>& out);
}  // namespace detail

template <class... Args>
class CallbackList {
  static_assert(sizeof...(Args) <= 1, "callback lists carry no argument or one");

 public:
  using IsCallbackList = void;
  using Function = std::function<void(Args...)>;

  ListenerId AddListener(Function fn) { return m_runtime.Add(std::move(fn)); }
  // A callable that lives as long as `owner` (see Delegate): dropped once `owner` is freed.
  ListenerId AddListener(const Object* owner, Function fn) { return m_runtime.Add(owner, std::move(fn)); }
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  ListenerId AddListener(C* target, M method) { return m_runtime.Add(target, method); }
  bool RemoveListener(ListenerId id) { return m_runtime.Remove(id); }
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  bool RemoveListener(C* target, M method) { return m_runtime.Remove(target, method); }
  void RemoveAllListeners() { m_runtime.Clear(); }
  size_t ListenerCount() const { return m_runtime.Count(); }

  std::vector<PersistentCall>& PersistentCalls() { return m_persistent; }
  const std::vector<PersistentCall>& PersistentCalls() const { return m_persistent; }
  void AddPersistentCall(PersistentCall call) { m_persistent.push_back(std::move(call)); }
  size_t PersistentCount() const { return m_persistent.size(); }

  void Invoke(Args... args) {
    if (!m_persistent.empty()) {
      // Index loop: an entry may add persistent calls while running; those run from the next Invoke.
      const size_t n = m_persistent.size();
      if constexpr (sizeof...(Args) == 1) {
        Value arg = ToValueArg(args...);
        for (size_t i = 0; i < n && i < m_persistent.size(); ++i) detail::InvokePersistentCall(m_persistent[i], &arg);
      } else {
        for (size_t i = 0; i < n && i < m_persistent.size(); ++i) detail::InvokePersistentCall(m_persistent[i], nullptr);
      }
    }
    m_runtime.Invoke(args...);
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  template <class A>
  static Value ToValueArg(const A& a) {
    using P = detail::Plain<A>;
    return ValueTraits<P>::ToValue(a, TypeRegistry::Default().TypeOf<P>());
  }

  std::vector<PersistentCall> m_persistent;
  Delegate<void(Args...)> m_runtime;
};

// Content and copies read and write only the persistent entries; run-time listeners stay.
template <class... Args>
struct ValueTraits<CallbackList<Args...>> {
  static const TypeInfo* Type(TypeRegistry& r) {
    const TypeInfo* arg = nullptr;
    if constexpr (sizeof...(Args) == 1) arg = r.TypeOf<detail::Plain<Args>...>();
    return r.Container(typeid(CallbackList<Args...>), TypeKind::CallbackList, arg, "CallbackList");
  }
  static Value ToValue(const CallbackList<Args...>& v, const TypeInfo*) {
    return detail::PersistentCallsToValue(v.PersistentCalls());
  }
  static bool FromValue(const Value& v, CallbackList<Args...>& out, const TypeInfo*) {
    return detail::PersistentCallsFromValue(v, out.PersistentCalls());
  }
};

}  // namespace kitout
