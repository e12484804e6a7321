#pragma once
// Delegate<void(Args...)>: a multicast list of callables with add and remove.
//
// Listeners bound as (object, member function) compare equal to a freshly built binding of the same
// pair, so they can be removed without keeping a token. Plain callables are removed by the id Add
// returned. Changing the list while it is being invoked is safe: removals are marked and compacted
// after the outermost dispatch; listeners added during a dispatch run from the next one.
//
// Listeners never reach a freed object (see ListenerOwner): a (target, method) binding whose target is
// an engine object, and a callable added with an owner, are skipped and dropped once that object is
// freed, so a component may subscribe and never unsubscribe. Invoke allocates nothing.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/engine/ListenerOwner.h"

namespace kitout {

using ListenerId = uint64_t;

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
 public:
  using Function = std::function<void(Args...)>;

  ListenerId Add(Function fn) { return Add(nullptr, std::move(fn)); }

  // A callable that lives as long as `owner` (a lambda capturing a component): skipped and dropped
  // once `owner` is freed. A null owner means none.
  ListenerId Add(const Object* owner, Function fn) {
    Entry e;
    e.id = NextId();
    e.fn = std::move(fn);
    e.owner = ListenerOwner(owner);
    return Push(std::move(e));
  }

  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  ListenerId Add(C* target, M method) {
    Entry e;
    e.id = NextId();
    e.target = target;
    e.owner = ListenerOwner::Of(target);
    StoreMethod(e.method, method);
    e.hasMethod = true;
    e.fn = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    return Push(std::move(e));
  }

  bool Remove(ListenerId id) {
    for (auto* list : {&m_entries, &m_added})
      for (auto& e : *list)
        if (!e.removed && e.id == id) return Drop(e);
    return false;
  }

  // Removes the last-added live binding of (target, method), as multicast removal does.
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  bool Remove(C* target, M method) {
    MethodBytes bytes{};
    StoreMethod(bytes, method);
    for (auto* list : {&m_added, &m_entries})
      for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (!it->removed && it->hasMethod && it->target == static_cast<const void*>(target) && it->method == bytes)
          return Drop(*it);
    return false;
  }

  void Clear() {
    // Mark everything first: settling inside the loop would erase from the list being walked.
    ++m_depth;
    for (auto* list : {&m_entries, &m_added})
      for (auto& e : *list) Drop(e);
    if (--m_depth == 0) Settle();
  }

  // Listeners that would still be called (freed owners not counted).
  size_t Count() const { return CountLiveListeners(m_entries) + CountLiveListeners(m_added); }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    // Listeners added meanwhile wait in m_added, so m_entries never reallocates during a call.
    ++m_depth;
    if (DispatchToLiveListeners(m_entries, m_verifiedAt, [&](Entry& e) { e.fn(args...); })) m_dirty = true;
    if (--m_depth == 0) Settle();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry {
    ListenerId id = 0;
    Function fn;
    const void* target = nullptr;
    MethodBytes method{};
    ListenerOwner owner;
    bool hasMethod = false;
    bool removed = false;
    bool Removed() const { return removed; }
    void MarkRemoved() { removed = true; }
    const ListenerOwner& Owner() const { return owner; }
  };

  template <class M>
  static void StoreMethod(MethodBytes& out, M method) {
    static_assert(sizeof(M) <= sizeof(MethodBytes));
    std::memcpy(out.data(), &method, sizeof(M));
  }

  static ListenerId NextId() {
    static ListenerId next = 1;
    return next++;
  }

  ListenerId Push(Entry&& e) {
    ListenerId id = e.id;
    (m_depth > 0 ? m_added : m_entries).push_back(std::move(e));
    return id;
  }

  bool Drop(Entry& e) {
    if (e.removed) return false;
    e.removed = true;
    m_dirty = true;
    if (m_depth == 0) Settle();
    return true;
  }

  void Settle() {
    if (m_dirty) std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    for (auto& e : m_added)
      if (!e.removed) m_entries.push_back(std::move(e));
    m_added.clear();
    m_dirty = false;
  }

  std::vector<Entry> m_entries;
  std::vector<Entry> m_added;
  uint64_t m_verifiedAt = ~uint64_t{0};  // ObjectTable::FreeCount() when every owner was last alive
  int m_depth = 0;
  bool m_dirty = false;
};

}  // namespace kitout
