/*
 * Turns a script variable into one entry of the key-value store and reads it back. SaveVariable
 * picks the stored form by the variable's type, and LoadSavedVariable expects that same form for
 * the type the variable has now, so a changed type shows up as a value that does not read.
 * FloatsText and ParseFloats are the two halves of the number format and have to change together.
 */
#include "platform/script/VariableStore.h"

#include <algorithm>
#include <charconv>

#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace kitout {

namespace {

// Numbers in the shortest text that reads back to the same float, joined by commas.
std::string FloatsText(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    if (!out.empty()) out.push_back(',');
    out += Value(v).ToText();
  }
  return out;
}

// Needs exactly n numbers: "1,2" with n = 2 gives 1 and 2, "1" fails for lack of a comma, and
// "1,2,3" fails because the last part, "2,3", is not read to its end. On failure some of `out` may
// already be written.
bool ParseFloats(std::string_view text, float* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    size_t end = i + 1 < n ? text.find(',') : text.size();
    if (end == std::string_view::npos) return false;
    std::string_view part = text.substr(0, end);
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
    if (ec != std::errc() || p != part.data() + part.size()) return false;
    // The last part has no comma after it, so end + 1 would pass the end of the text; the minimum
    // keeps remove_prefix within range.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return true;
}

}  // namespace

void SaveVariable(const Variable& v, KeyValueStore& store, const std::string& key) {
  switch (v.type) {
    case VariableType::Bool: store.SetInt(key, v.boolean ? 1 : 0); break;
    case VariableType::String: store.SetString(key, v.text); break;
    case VariableType::Number: store.SetString(key, FloatsText({v.number})); break;
    case VariableType::Color: store.SetString(key, FloatsText({v.color.r, v.color.g, v.color.b, v.color.a})); break;
    case VariableType::Vector2: store.SetString(key, FloatsText({v.vector2.x, v.vector2.y})); break;
    case VariableType::Vector3: store.SetString(key, FloatsText({v.vector3.x, v.vector3.y, v.vector3.z})); break;
    // No picture is saved as an empty text, which loading turns back into no picture.
    case VariableType::Picture: store.SetString(key, v.picture ? v.picture->ResourcePath() : std::string()); break;
    // Nothing is written for these types, and an entry already under the key stays.
    case VariableType::Null:
    case VariableType::Object: break;
  }
}

void LoadSavedVariable(Variable& v, const KeyValueStore& store, const std::string& key, const char* scope) {
  auto type = store.TypeOf(key);
  if (!type) return;  // never saved: the designer value
  bool ok = false;
  // Bool is the one type saved as an integer, so a text under a Bool, or an integer under another
  // type, leaves `ok` false and ends in the warning.
  if (v.type == VariableType::Bool) {
    if (*type == KeyValueType::Int) {
      const int32_t n = store.GetInt(key);
      // An integer such as 2 is refused rather than taken as true.
      ok = n == 0 || n == 1;
      if (ok) v.boolean = n == 1;
    }
  } else if (*type == KeyValueType::String) {
    const std::string text = store.GetString(key);
    // Parsing goes into this buffer first, so a text that fails halfway does not leave a
    // half-changed colour or vector.
    float f[4] = {};
    switch (v.type) {
      case VariableType::String: v.text = text; ok = true; break;
      case VariableType::Number: if ((ok = ParseFloats(text, f, 1))) v.number = f[0]; break;
      case VariableType::Color: if ((ok = ParseFloats(text, f, 4))) v.color = {f[0], f[1], f[2], f[3]}; break;
      case VariableType::Vector2: if ((ok = ParseFloats(text, f, 2))) v.vector2 = {f[0], f[1]}; break;
      case VariableType::Vector3: if ((ok = ParseFloats(text, f, 3))) v.vector3 = {f[0], f[1], f[2]}; break;
      case VariableType::Picture: {
        Resources* resources = Engine::FindCurrentSystem<Resources>();
        if (text.empty()) {
          v.picture = nullptr;
          ok = true;
        } else if (resources && resources->Exists(AssetKind::Picture, text)) {
          v.picture = resources->LoadPicture(text);
          ok = v.picture != nullptr;
        }
        break;
      }
      case VariableType::Bool:
      case VariableType::Null:
      case VariableType::Object: break;
    }
  }
  if (!ok)
    Log::Warning(std::string(scope) + " variable '" + v.name + "': the saved value does not read as a " + VariableTypeName(v.type) +
                 ", so the designer value is kept.");
}

}  // namespace kitout
