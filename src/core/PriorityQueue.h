#pragma once
// PriorityQueue<T>: a stable priority queue, smallest item first; items that compare equal leave in
// arrival order. Enqueue walks from the front (linear), which suits the short queues it serves
// (pop-up requests). Order comes from T::CompareTo(const T&) -> int when T has one, else from `<`.
#include <concepts>
#include <list>

#include "platform/engine/Assert.h"

namespace kitout {

template <class T>
class PriorityQueue {
 public:
  // Inserts in front of the first item that compares greater than `data`, else at the back.
  void Enqueue(T data) {
    for (auto it = q.begin(); it != q.end(); ++it) {
      if (Greater(*it, data)) {
        q.insert(it, std::move(data));
        return;
      }
    }
    q.push_back(std::move(data));
  }

  // Removes and returns the front item. The queue must not be empty (check Count first).
  T Dequeue() {
    KITOUT_ASSERT(!q.empty(), "Dequeue called on an empty PriorityQueue");
    T front = std::move(q.front());
    q.pop_front();
    return front;
  }

  const T& Peek() const {
    KITOUT_ASSERT(!q.empty(), "Peek called on an empty PriorityQueue");
    return q.front();
  }

  int32_t Count() const { return static_cast<int32_t>(q.size()); }
  // True when some queued item equals `item` by T's equality.
  bool Contains(const T& item) const {
    for (const T& x : q)
      if (x == item) return true;
    return false;
  }
  void Clear() { q.clear(); }
  const std::list<T>& Items() const { return q; }

 private:
  static bool Greater(const T& a, const T& b) {
    if constexpr (requires { { a.CompareTo(b) } -> std::convertible_to<int>; }) {
      return a.CompareTo(b) > 0;
    } else {
      return b < a;
    }
  }

  std::list<T> q;
};

}  // namespace kitout
