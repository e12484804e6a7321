#pragma once
// RingQueue: a first-in first-out queue on one growing buffer. Taking from the front and giving back
// at the back forever allocates nothing once the buffer holds the most elements ever queued at once
// (a std::deque allocates and frees a block every few dozen such turns).
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace kitout {

template <class T>
class RingQueue {
 public:
  bool empty() const { return m_count == 0; }
  size_t size() const { return m_count; }
  T& front() { return m_items[m_head]; }
  const T& front() const { return m_items[m_head]; }
  T& back() { return (*this)[m_count - 1]; }
  const T& back() const { return (*this)[m_count - 1]; }

  // The i-th element from the front.
  T& operator[](size_t i) { return m_items[(m_head + i) % m_items.size()]; }
  const T& operator[](size_t i) const { return m_items[(m_head + i) % m_items.size()]; }

  // Front to back.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const RingQueue* queue, size_t i) : m_queue(queue), m_i(i) {}
    const T& operator*() const { return (*m_queue)[m_i]; }
    const_iterator& operator++() {
      ++m_i;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_i;
      return before;
    }
    bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

   private:
    const RingQueue* m_queue = nullptr;
    size_t m_i = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_count}; }

  void push_back(T value) {
    if (m_count == m_items.size()) Grow();
    m_items[(m_head + m_count) % m_items.size()] = std::move(value);
    ++m_count;
  }
  void pop_front() {
    m_items[m_head] = T();
    m_head = (m_head + 1) % m_items.size();
    --m_count;
  }
  void clear() {
    m_items.clear();
    m_head = m_count = 0;
  }

 private:
  // Doubles the buffer, the queue's order kept from its start.
  void Grow() {
    std::vector<T> bigger(m_items.empty() ? 4 : m_items.size() * 2);
    for (size_t i = 0; i < m_count; ++i) bigger[i] = std::move(m_items[(m_head + i) % m_items.size()]);
    m_items = std::move(bigger);
    m_head = 0;
  }

  std::vector<T> m_items;
  size_t m_head = 0;
  size_t m_count = 0;
};

}  // namespace kitout
