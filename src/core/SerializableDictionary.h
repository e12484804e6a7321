#pragma once
// SerializableDictionary<K, V>: a hash map that designer data stores as two parallel arrays. Before
// storing, `keys` and `values` are filled from the map; after loading, the map is rebuilt from them
// (a repeated key keeps its last value) and the arrays are dropped.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/data/TemplateOf.h"

namespace kitout {

template <class K, class V>
class SerializableDictionary {
 public:
  using Map = std::unordered_map<K, V>;

  virtual ~SerializableDictionary() = default;

  // Fills the stored form from the map, in the map's enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(dictionary.size());
    values.reserve(dictionary.size());
    for (const auto& [k, v] : dictionary) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // Rebuilds the map from the stored form. Stored data with fewer values than keys is reported and
  // only the complete pairs are kept.
  void OnAfterDeserialize() {
    if (values.size() < keys.size())
      Log::Error("SerializableDictionary: " + std::to_string(keys.size()) + " keys but only " +
                 std::to_string(values.size()) + " values; the keys without a value are dropped.");
    const size_t n = std::min(keys.size(), values.size());
    dictionary = Map();
    dictionary.reserve(keys.size());
    for (size_t i = 0; i < n; ++i) dictionary.insert_or_assign(keys[i], values[i]);
    keys = {};
    values = {};
  }

  std::vector<K> keys;
  std::vector<V> values;
  Map dictionary;
};

// 32-bit integer -> text (one tag's texts by language).
class IntStringDictionary : public SerializableDictionary<int32_t, std::string> {
 public:
  static IntStringDictionary New() { return IntStringDictionary(); }
};

// Text -> IntStringDictionary (the localization table).
class LocalizationDictionary : public SerializableDictionary<std::string, IntStringDictionary> {
 public:
  static LocalizationDictionary New() { return LocalizationDictionary(); }
};

class SimpleParticle;

// Name -> particle effect template (the particle pool's effects).
class SimpleParticleDisctionary : public SerializableDictionary<std::string, TemplateOf<SimpleParticle>> {
 public:
  static SimpleParticleDisctionary New() { return SimpleParticleDisctionary(); }
};

}  // namespace kitout
