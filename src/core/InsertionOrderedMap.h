#pragma once
// InsertionOrderedMap<K, V>: a hash map that enumerates its entries in the order their keys were first
// inserted (assigning to an existing key keeps its place). Entries live in a vector and a hash index
// maps keys to positions, so look-ups stay constant time and enumeration is a plain walk. Equality
// compares contents, not order, as for std::unordered_map. No erase: the tables that use it are
// cleared and refilled, never thinned.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kitout {

template <class K, class V>
class InsertionOrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  InsertionOrderedMap() = default;
  InsertionOrderedMap(std::initializer_list<value_type> items) {
    for (const auto& item : items) insert_or_assign(item.first, item.second);
  }

  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void reserve(size_t n) {
    m_items.reserve(n);
    m_index.reserve(n);
  }
  void clear() {
    m_items.clear();
    m_index.clear();
  }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

  iterator find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_items.end() : m_items.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? m_items.end() : m_items.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  bool contains(const K& key) const { return m_index.find(key) != m_index.end(); }
  size_t count(const K& key) const { return contains(key) ? 1 : 0; }

  V& at(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return m_items[it->second].second;
  }
  const V& at(const K& key) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return m_items[it->second].second;
  }
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Adds (key, V(args...)) at the end when the key is new; the bool tells whether it was added.
  template <class... A>
  std::pair<iterator, bool> try_emplace(const K& key, A&&... args) {
    auto [it, added] = m_index.try_emplace(key, m_items.size());
    if (added) m_items.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                    std::forward_as_tuple(std::forward<A>(args)...));
    return {m_items.begin() + static_cast<std::ptrdiff_t>(it->second), added};
  }
  // Adds or replaces; a replaced value keeps its key's place.
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto result = try_emplace(key, std::forward<M>(value));
    if (!result.second) result.first->second = std::forward<M>(value);
    return result;
  }
  // Adds when the key is new; an existing key keeps its value.
  std::pair<iterator, bool> insert(const value_type& item) { return try_emplace(item.first, item.second); }

  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a.m_items) {
      auto it = b.find(k);
      if (it == b.end() || !(it->second == v)) return false;
    }
    return true;
  }

 private:
  std::vector<value_type> m_items;
  std::unordered_map<K, size_t> m_index;
};

}  // namespace kitout
