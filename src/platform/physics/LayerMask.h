#pragma once
// LayerMask: a set of layers (bit i for layer i) as designers write it. In content a mask is a
// number (the bits), a layer name, "Everything", "Nothing", or a list of layer names and numbers:
//   "canHit": ["Ground", "Obstacles"]      "layerMask": 256      "layerMask": "Everything"
// It is written back as its number. Unknown names are refused (the content reader reports the field).
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/data/ValueTraits.h"
#include "platform/engine/Layers.h"

namespace kitout {

struct LayerMask {
  int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t bits) : value(bits) {}  // NOLINT: a mask reads as its bits
  constexpr operator int32_t() const { return value; }  // NOLINT
  bool Contains(int32_t layer) const { return Layers::InMask(layer, value); }

  static LayerMask GetMask(std::initializer_list<std::string_view> names) { return Layers::GetMask(names); }
  static int32_t NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
  static LayerMask Everything() { return Layers::kAllLayers; }
};

// Parses the content forms above; false (and `out` unchanged) for anything else.
bool LayerMaskFromValue(const Value& v, LayerMask& out);

template <>
struct ValueTraits<LayerMask> {
  static const TypeInfo* Type(TypeRegistry& r) { return ValueTraits<Value>::Type(r); }
  static Value ToValue(const LayerMask& v, const TypeInfo*) { return Value(v.value); }
  static bool FromValue(const Value& v, LayerMask& out, const TypeInfo*) { return LayerMaskFromValue(v, out); }
};

}  // namespace kitout
