#pragma once
// NameMap<V>: a map from exact (case-sensitive) names to values, tuned for look-ups by a name held
// elsewhere: open addressing with linear probing over a power-of-two table and a cheap byte hash, so
// a look-up of a short name is a hash, a mask and one comparison, with no allocation.
//
// Values live in their own heap cells: a reference to a value stays valid while other names are added
// (an event may register new names while its own list is being dispatched). Entries are never removed.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kitout {

template <class V>
class NameMap {
 public:
  // The value under `name`, or nullptr.
  V* Find(std::string_view name) const {
    if (m_slots.empty()) return nullptr;
    const uint64_t h = Hash(name);
    for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (!s.value) return nullptr;
      if (s.hash == h && SameText(s.key, name)) return s.value.get();
    }
  }

  // The value under `name`, created empty on first use.
  V& GetOrAdd(std::string_view name) {
    if (V* found = Find(name)) return *found;
    if ((m_count + 1) * 4 > m_slots.size() * 3) Grow();  // load factor at most 3/4
    const uint64_t h = Hash(name);
    size_t i = h & m_mask;
    while (m_slots[i].value) i = (i + 1) & m_mask;
    m_slots[i] = Slot{h, std::string(name), std::make_unique<V>()};
    ++m_count;
    return *m_slots[i].value;
  }

  const V& at(std::string_view name) const {
    V* v = Find(name);
    if (!v) throw std::out_of_range("NameMap::at: no entry");
    return *v;
  }
  bool contains(std::string_view name) const { return Find(name) != nullptr; }
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

 private:
  struct Slot {
    uint64_t hash = 0;
    std::string key;
    std::unique_ptr<V> value;  // empty: a free slot
  };

  // Eight bytes at a time with one multiply-xorshift mix per word; the tail is read with whole-word
  // loads (overlapping the last word, or two half words for names under 8 bytes), never byte by byte,
  // so short names cost one or two rounds.
  static uint64_t Hash(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    const char* p = s.data();
    const size_t n = s.size();
    if (n >= 8) {
      size_t i = 0;
      for (; i + 8 <= n; i += 8) h = Mix(h ^ Load64(p + i));
      if (i < n) h = Mix(h ^ Load64(p + n - 8));
    } else if (n >= 4) {
      h = Mix(h ^ ((uint64_t{Load32(p)} << 32) | Load32(p + n - 4)));
    } else if (n > 0) {
      const uint64_t w = (uint64_t{static_cast<unsigned char>(p[0])} << 16) |
                         (uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) | static_cast<unsigned char>(p[n - 1]);
      h = Mix(h ^ w);
    }
    return h;
  }
  // Equality with whole-word loads for names up to 16 bytes (the hash already matched).
  static bool SameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char *p = a.data(), *q = b.data();
    if (n >= 8 && n <= 16) return Load64(p) == Load64(q) && Load64(p + n - 8) == Load64(q + n - 8);
    if (n >= 4 && n < 8) return Load32(p) == Load32(q) && Load32(p + n - 4) == Load32(q + n - 4);
    return a == b;
  }
  static uint64_t Load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static uint32_t Load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }
  static uint64_t Mix(uint64_t x) {
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 31);
  }

  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots = std::vector<Slot>(old.empty() ? 16 : old.size() * 2);
    m_mask = m_slots.size() - 1;
    for (Slot& s : old) {
      if (!s.value) continue;
      size_t i = s.hash & m_mask;
      while (m_slots[i].value) i = (i + 1) & m_mask;
      m_slots[i] = std::move(s);
    }
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
};

}  // namespace kitout
