/*
 * Turns a content value into layer bits. LayerMaskFromValue gathers the bits of a list item by
 * item, or takes a single value as a whole mask, through AddElement, and writes the result only
 * once everything has parsed.
 */
#include "platform/physics/LayerMask.h"

namespace kitout {
namespace {

// One element: a layer name or number (in a list), or a whole mask (at the top level).
bool AddElement(const Value& v, bool topLevel, uint32_t& bits) {
  if (const std::string* s = v.AsString()) {
    if (*s == "Everything") return bits = ~0u, true;
    if (*s == "Nothing") return true;
    const int32_t layer = Layers::NameToLayer(*s);
    if (layer < 0) return false;
    bits |= 1u << layer;
    return true;
  }
  if (topLevel) {
    int64_t n = 0;
    if (!detail::NumberFromValue(v, n)) return false;
    // Both the signed and the unsigned spelling of 32 bits pass: -1 and 4294967295 each give all
    // layers.
    if (n < INT32_MIN || n > UINT32_MAX) return false;
    bits = static_cast<uint32_t>(n);
    return true;
  }
  int32_t layer = 0;
  if (!detail::NumberFromValue(v, layer) || layer < 0 || layer >= Layers::kCount) return false;
  bits |= 1u << layer;
  return true;
}

}  // namespace

bool LayerMaskFromValue(const Value& v, LayerMask& out) {
  uint32_t bits = 0;
  if (const ValueList* list = v.AsList()) {
    for (const Value& item : *list)
      if (!AddElement(item, false, bits)) return false;
  } else if (!AddElement(v, true, bits)) {
    return false;
  }
  out.value = static_cast<int32_t>(bits);
  return true;
}

}  // namespace kitout
