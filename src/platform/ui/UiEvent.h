#pragma once
// UiEvent<Args...>: the listener list of an interface element (a button's click, a slider's change).
// Two kinds of listeners: persistent ones wired by designer data, and run-time ones added by code.
// RemoveAllListeners drops only the run-time ones, so designer wiring survives code that resets a
// button. Invoke runs the persistent listeners first, then the run-time ones; changing the run-time
// list during a dispatch is safe (Delegate marks removals and compacts afterwards).
#include <functional>
#include <vector>

#include "platform/engine/Delegate.h"

namespace kitout {

template <class... Args>
class UiEvent {
 public:
  using Function = std::function<void(Args...)>;

  ListenerId AddListener(Function fn) { return m_runtime.Add(std::move(fn)); }
  bool RemoveListener(ListenerId id) { return m_runtime.Remove(id); }
  void RemoveAllListeners() { m_runtime.Clear(); }
  size_t RuntimeListenerCount() const { return m_runtime.Count(); }

  // Designer wiring, set when content loads.
  void AddPersistentListener(Function fn) { m_persistent.push_back(std::move(fn)); }
  void ClearPersistentListeners() { m_persistent.clear(); }
  size_t PersistentListenerCount() const { return m_persistent.size(); }

  void Invoke(Args... args) {
    // Index loop: a persistent listener may add another persistent one; it runs from the next call.
    for (size_t i = 0, n = m_persistent.size(); i < n; ++i) m_persistent[i](args...);
    m_runtime.Invoke(args...);
  }

 private:
  std::vector<Function> m_persistent;
  Delegate<void(Args...)> m_runtime;
};

}  // namespace kitout
