#pragma once
// Material: a shader name and named shader properties (colours, textures, floats) shared by the
// renderers that use it. The main colour is "_BaseColor" and the main texture "_BaseMap"; "_Color" and
// "_MainTex" are other names of the same two properties (reading or writing either reaches one value),
// so code written for either naming overrides what is drawn. Materials are shared assets (Asset.h),
// loaded by Resources from *.material.json files or made in code.
//
// MaterialPropertyBlock: per-renderer overrides of material properties. A renderer keeps its own
// block; GetPropertyBlock copies it out and SetPropertyBlock replaces it, so the safe way to change one
// property is read, change, write: the properties others set stay.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace kitout {

// Named values of three kinds, in insertion order; look-ups are linear (a handful of properties).
// Alias names are stored and found under their main name (see CanonicalName).
class ShaderProperties {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kBaseMap = "_BaseMap";
  // "_Color" -> "_BaseColor", "_MainTex" -> "_BaseMap"; every other name is itself.
  static std::string_view CanonicalName(std::string_view name);

  void SetColor(std::string_view name, const Color& c);
  void SetFloat(std::string_view name, float v);
  void SetTexture(std::string_view name, TexturePtr texture);
  bool HasColor(std::string_view name) const { return Find(m_colors, name) != nullptr; }
  bool HasFloat(std::string_view name) const { return Find(m_floats, name) != nullptr; }
  bool HasTexture(std::string_view name) const { return Find(m_textures, name) != nullptr; }
  // The value, or the fallback when the property is not set.
  Color GetColor(std::string_view name, const Color& fallback = colors::kClear) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  TexturePtr GetTexture(std::string_view name) const;
  bool IsEmpty() const { return m_colors.empty() && m_floats.empty() && m_textures.empty(); }
  void Clear();
  size_t Count() const { return m_colors.size() + m_floats.size() + m_textures.size(); }

  friend bool operator==(const ShaderProperties&, const ShaderProperties&) = default;

 private:
  template <class V> struct Entry {
    std::string name;
    V value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  template <class V> static const V* Find(const std::vector<Entry<V>>& list, std::string_view name) {
    name = CanonicalName(name);
    for (const auto& e : list)
      if (e.name == name) return &e.value;
    return nullptr;
  }
  template <class V> static void Put(std::vector<Entry<V>>& list, std::string_view name, V v) {
    name = CanonicalName(name);
    for (auto& e : list)
      if (e.name == name) {
        e.value = std::move(v);
        return;
      }
    list.push_back({std::string(name), std::move(v)});
  }

  std::vector<Entry<Color>> m_colors;
  std::vector<Entry<float>> m_floats;
  std::vector<Entry<TexturePtr>> m_textures;
};

class Material final : public Asset {
 public:
  static constexpr const char* kColor = "_BaseColor";
  static constexpr const char* kMainTexture = "_BaseMap";

  Material() = default;
  explicit Material(std::string name, std::string shader = "Standard")
      : Asset(std::move(name)), m_shader(std::move(shader)) {}

  // A new material with this one's shader, properties and render queue (a new object, not loaded
  // from a path).
  std::shared_ptr<Material> Clone(std::string name) const;

  const std::string& Shader() const { return m_shader; }
  void SetShader(std::string shader) { m_shader = std::move(shader); }

  // The main colour ("_BaseColor", white when unset).
  Color GetColor() const { return m_properties.GetColor(kColor, colors::kWhite); }
  void SetColor(const Color& c) { m_properties.SetColor(kColor, c); }
  TexturePtr MainTexture() const { return m_properties.GetTexture(kMainTexture); }
  void SetMainTexture(TexturePtr texture) { m_properties.SetTexture(kMainTexture, std::move(texture)); }

  // Named properties ("_OutlineWidth", "_EmissionColor", ...); unset ones read 0 / clear / none.
  float GetFloat(std::string_view name) const { return m_properties.GetFloat(name); }
  void SetFloat(std::string_view name, float v) { m_properties.SetFloat(name, v); }
  Color GetColor(std::string_view name) const { return m_properties.GetColor(name); }
  void SetColor(std::string_view name, const Color& c) { m_properties.SetColor(name, c); }
  TexturePtr GetTexture(std::string_view name) const { return m_properties.GetTexture(name); }
  void SetTexture(std::string_view name, TexturePtr texture) { m_properties.SetTexture(name, std::move(texture)); }
  bool HasProperty(std::string_view name) const {
    return m_properties.HasColor(name) || m_properties.HasFloat(name) || m_properties.HasTexture(name);
  }

  ShaderProperties& Properties() { return m_properties; }
  const ShaderProperties& Properties() const { return m_properties; }
  int32_t RenderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int32_t q) { m_renderQueue = q; }

 private:
  std::string m_shader = "Standard";
  ShaderProperties m_properties;
  int32_t m_renderQueue = 2000;
};

using MaterialPtr = std::shared_ptr<Material>;

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const Color& c) { m_values.SetColor(name, c); }
  void SetFloat(std::string_view name, float v) { m_values.SetFloat(name, v); }
  void SetTexture(std::string_view name, TexturePtr texture) { m_values.SetTexture(name, std::move(texture)); }
  Color GetColor(std::string_view name) const { return m_values.GetColor(name); }
  float GetFloat(std::string_view name) const { return m_values.GetFloat(name); }
  TexturePtr GetTexture(std::string_view name) const { return m_values.GetTexture(name); }
  bool HasColor(std::string_view name) const { return m_values.HasColor(name); }
  bool HasFloat(std::string_view name) const { return m_values.HasFloat(name); }
  bool HasTexture(std::string_view name) const { return m_values.HasTexture(name); }
  bool IsEmpty() const { return m_values.IsEmpty(); }
  void Clear() { m_values.Clear(); }
  const ShaderProperties& Values() const { return m_values; }

  friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

 private:
  ShaderProperties m_values;
};

}  // namespace kitout
