#pragma once
// Material: named shader properties (colours, textures by name, floats) shared by the renderers that
// use it. "_Color" is the main colour and "_MainTex" the main texture.
//
// MaterialPropertyBlock: per-renderer overrides of material properties. A renderer keeps its own
// block; GetPropertyBlock copies it out and SetPropertyBlock replaces it, so the safe way to change one
// property is read, change, write: the properties others set stay.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace kitout {

// Named values of three kinds, in insertion order; look-ups are linear (a handful of properties).
class ShaderProperties {
 public:
  void SetColor(std::string_view name, const Color& c);
  void SetFloat(std::string_view name, float v);
  void SetTexture(std::string_view name, std::string textureName);
  bool HasColor(std::string_view name) const { return Find(m_colors, name) != nullptr; }
  bool HasFloat(std::string_view name) const { return Find(m_floats, name) != nullptr; }
  bool HasTexture(std::string_view name) const { return Find(m_textures, name) != nullptr; }
  // The value, or the fallback when the property is not set.
  Color GetColor(std::string_view name, const Color& fallback = colors::kClear) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  std::string GetTexture(std::string_view name) const;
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
    for (const auto& e : list)
      if (e.name == name) return &e.value;
    return nullptr;
  }
  template <class V> static void Put(std::vector<Entry<V>>& list, std::string_view name, V v) {
    for (auto& e : list)
      if (e.name == name) {
        e.value = std::move(v);
        return;
      }
    list.push_back({std::string(name), std::move(v)});
  }

  std::vector<Entry<Color>> m_colors;
  std::vector<Entry<float>> m_floats;
  std::vector<Entry<std::string>> m_textures;
};

class Material {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kMainTexture = "_MainTex";

  Material() = default;
  explicit Material(std::string name, std::string shader = "Standard")
      : m_name(std::move(name)), m_shader(std::move(shader)) {}

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Shader() const { return m_shader; }
  void SetShader(std::string shader) { m_shader = std::move(shader); }

  // The main colour ("_Color", white when unset).
  Color GetColor() const { return m_properties.GetColor(kColor, colors::kWhite); }
  void SetColor(const Color& c) { m_properties.SetColor(kColor, c); }
  std::string MainTexture() const { return m_properties.GetTexture(kMainTexture); }
  void SetMainTexture(std::string texture) { m_properties.SetTexture(kMainTexture, std::move(texture)); }

  // Named properties ("_OutlineWidth", "_EmissionColor", ...); unset ones read 0 / clear / "".
  float GetFloat(std::string_view name) const { return m_properties.GetFloat(name); }
  void SetFloat(std::string_view name, float v) { m_properties.SetFloat(name, v); }
  Color GetColor(std::string_view name) const { return m_properties.GetColor(name); }
  void SetColor(std::string_view name, const Color& c) { m_properties.SetColor(name, c); }
  std::string GetTexture(std::string_view name) const { return m_properties.GetTexture(name); }
  void SetTexture(std::string_view name, std::string texture) { m_properties.SetTexture(name, std::move(texture)); }
  bool HasProperty(std::string_view name) const {
    return m_properties.HasColor(name) || m_properties.HasFloat(name) || m_properties.HasTexture(name);
  }

  ShaderProperties& Properties() { return m_properties; }
  const ShaderProperties& Properties() const { return m_properties; }
  int32_t RenderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int32_t q) { m_renderQueue = q; }

 private:
  std::string m_name;
  std::string m_shader = "Standard";
  ShaderProperties m_properties;
  int32_t m_renderQueue = 2000;
};

using MaterialPtr = std::shared_ptr<Material>;

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const Color& c) { m_values.SetColor(name, c); }
  void SetFloat(std::string_view name, float v) { m_values.SetFloat(name, v); }
  void SetTexture(std::string_view name, std::string texture) { m_values.SetTexture(name, std::move(texture)); }
  Color GetColor(std::string_view name) const { return m_values.GetColor(name); }
  float GetFloat(std::string_view name) const { return m_values.GetFloat(name); }
  std::string GetTexture(std::string_view name) const { return m_values.GetTexture(name); }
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
