#pragma once
// Resources: designer content under one root folder (content/ of the install by default), the one
// place every kind of asset is loaded from, by resource path ("Folder/Name", no extension):
//
//   kind               file(s) at the path                    function
//   data asset         Name.asset.json                        Load<T>(path), LoadAsset
//   template           Name.template.json                     Load<Template>(path), LoadTemplate
//   picture (Sprite)   Name.png (+ Name.picture.json)         LoadPicture
//   texture            Name.png                               LoadTexture
//   material           Name.material.json                     LoadMaterial
//   font               Name.font.json, else Name.ttf/.otf/.ttc LoadFont
//   audio clip         Name.wav                               LoadAudioClip
//   picture atlas      Name.atlas.json                        LoadAtlas
//   text               Name.txt, else Name.json, else .csv    LoadText
//
// The file forms are in docs/content-format.md. Load<T> works for every kind (a pointer owned by the
// run); the Load<Kind> functions give the shared pointers components hold.
//   LoadAll<T>(folder) every data asset or template under the folder and its subfolders, in path
//                      order; the folder "" means the whole root.
// Each file is read once per run (per Engine), and what it gave (or that it failed) is kept for the
// run: assets are shared by everyone who loads them. A missing file gives nullptr silently; a broken
// one gives nullptr and logs "<file>#<JSON pointer>: <reason>" (or "<file>: <reason>") once, and
// nothing of it is used (data assets loaded together with it through references are dropped with it).
// Pictures never give nullptr for a valid path: a missing or unreadable picture file gives a
// generated placeholder and one warning naming the file.
//
// Scenes: Install registers a scene source with the engine's SceneManager, so LoadScene(name) finds
// <root>/<name>.scene.json, or else the first file named <name>.scene.json under the root.
// Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/data/ContentReader.h"
#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace kitout {

class Sprite;
class Texture;
class Material;
class FontAsset;
class AudioClip;
class SpriteAtlas;
class TextAsset;
using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<const Texture>;
using MaterialPtr = std::shared_ptr<Material>;
using FontAssetPtr = std::shared_ptr<const FontAsset>;
using AudioClipPtr = std::shared_ptr<const AudioClip>;
using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;
using TextAssetPtr = std::shared_ptr<const TextAsset>;

// The kinds of shared (non data) assets.
enum class AssetKind : uint8_t { Picture, Texture, Material, Font, AudioClip, Atlas, Text };
// "picture", "texture", "material", "font", "audio clip", "atlas", "text" (for messages).
const char* AssetKindName(AssetKind kind);

class Resources final : public EngineSystem {
 public:
  explicit Resources(std::filesystem::path root = DefaultRoot(), TypeRegistry& registry = TypeRegistry::Default());
  ~Resources() override;
  int32_t Order() const override { return SystemOrder::Resources; }

  // The running engine's Resources; installed with the default root on first use.
  static Resources& Current();
  // Adds Resources to the engine (once) with this root and hooks content scenes into its SceneManager.
  static Resources& Install(Engine& engine, std::filesystem::path root = DefaultRoot());
  // <folder of the executable>/content when it exists, else the source tree's content folder.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const { return m_root; }
  // Later loads read from the new root; objects already loaded stay alive (others may hold them).
  void SetRoot(std::filesystem::path root);
  TypeRegistry& Registry() const { return m_registry; }

  template <class T> T* Load(std::string_view path);
  template <class T> std::vector<T*> LoadAll(std::string_view folder);

  DataAsset* LoadAsset(std::string_view path);
  Template* LoadTemplate(std::string_view path);

  SpritePtr LoadPicture(std::string_view path);
  TexturePtr LoadTexture(std::string_view path);
  // Shared: changing it changes every renderer that uses it (Renderer::GetMaterial makes own copies).
  MaterialPtr LoadMaterial(std::string_view path);
  FontAssetPtr LoadFont(std::string_view path);
  AudioClipPtr LoadAudioClip(std::string_view path);
  SpriteAtlasPtr LoadAtlas(std::string_view path);
  TextAssetPtr LoadText(std::string_view path);
  // Any shared kind; nullptr when the file is missing or broken (pictures: see above).
  std::shared_ptr<Asset> LoadShared(AssetKind kind, std::string_view path);
  // True when a file of that kind exists at the path.
  bool Exists(AssetKind kind, std::string_view path) const;

  bool HasScene(std::string_view name);
  // Reads and checks a scene; nullptr (after logging why) when it is missing or broken.
  std::shared_ptr<const ContentDocument> ReadScene(std::string_view name);

  // Reads a scene or template from text, resolving asset and template paths through this instance.
  // For tests and tools; `file` names the text in messages. Sets `error` and returns nullptr on failure.
  std::shared_ptr<const ContentDocument> ReadDocumentText(std::string_view text, std::string file, ContentKind kind,
                                                          std::string& error);

  // Data assets and templates, and shared assets (with failed loads), kept for this run.
  size_t LoadedCount() const { return m_cache.size(); }
  size_t SharedCount() const { return m_shared.size(); }

 private:
  enum class Status { Loaded, Missing, Broken };
  struct Loading;

  Object* LoadFile(std::string_view path, bool wantTemplate, Status& status);
  Object* LoadAssetFile(const std::string& key, const std::string& path, Status& status);
  Object* LoadTemplateFile(const std::string& key, const std::string& path, Status& status);
  ContentReader::PathResolver Resolver();
  void EndTransaction();
  std::vector<std::string> ListFiles(std::string_view folder, bool templates, bool assets) const;
  std::filesystem::path FindSceneFile(std::string_view name);
  // Shared assets: the reader of each kind (in ResourceAssets.cpp).
  std::shared_ptr<Asset> ReadShared(AssetKind kind, const std::string& path);
  std::shared_ptr<Asset> ReadPicture(const std::string& path);
  std::shared_ptr<Asset> ReadTexture(const std::string& path);
  std::shared_ptr<Asset> ReadMaterial(const std::string& path);
  std::shared_ptr<Asset> ReadFont(const std::string& path);
  std::shared_ptr<Asset> ReadAudioClip(const std::string& path);
  std::shared_ptr<Asset> ReadAtlas(const std::string& path);
  std::shared_ptr<Asset> ReadText(const std::string& path);
  // The kind a member of `type` takes at `path` (by the files present when the type allows several);
  // false when none fits.
  bool KindForType(const TypeInfo* type, std::string_view path, AssetKind& kind) const;
  void BuildSceneIndex();

  std::filesystem::path m_root;
  TypeRegistry& m_registry;
  std::unordered_map<std::string, std::unique_ptr<Object>> m_cache;   // key: kind + path
  std::vector<std::unique_ptr<Object>> m_retired;                      // loaded from an earlier root
  // Shared assets by kind + path; nullptr for a file that was missing or broken.
  std::unordered_map<std::string, std::shared_ptr<Asset>> m_shared;
  // Files being read in the current outermost load, in order; committed or dropped together.
  std::vector<std::pair<std::string, std::unique_ptr<Object>>> m_loading;
  int m_depth = 0;
  bool m_failed = false;
  // Scene file name (without extension) to file; rebuilt when a name is not found.
  std::unordered_map<std::string, std::filesystem::path> m_sceneIndex;
};

namespace detail {
template <class T> constexpr AssetKind SharedKindOf() {
  if constexpr (std::is_same_v<T, Sprite>) return AssetKind::Picture;
  else if constexpr (std::is_same_v<T, Texture>) return AssetKind::Texture;
  else if constexpr (std::is_same_v<T, Material>) return AssetKind::Material;
  else if constexpr (std::is_same_v<T, FontAsset>) return AssetKind::Font;
  else if constexpr (std::is_same_v<T, AudioClip>) return AssetKind::AudioClip;
  else if constexpr (std::is_same_v<T, SpriteAtlas>) return AssetKind::Atlas;
  else return AssetKind::Text;
}
template <class T> constexpr bool IsSharedKind() {
  return std::is_same_v<T, Sprite> || std::is_same_v<T, Texture> || std::is_same_v<T, Material> ||
         std::is_same_v<T, FontAsset> || std::is_same_v<T, AudioClip> || std::is_same_v<T, SpriteAtlas> ||
         std::is_same_v<T, TextAsset>;
}
}  // namespace detail

template <class T>
T* Resources::Load(std::string_view path) {
  using U = std::remove_const_t<T>;
  if constexpr (detail::IsSharedKind<U>()) {
    return dynamic_cast<T*>(LoadShared(detail::SharedKindOf<U>(), path).get());
  } else if constexpr (std::is_same_v<T, Template>) {
    return LoadTemplate(path);
  } else if constexpr (std::is_same_v<T, Object>) {
    if (Object* o = LoadAsset(path)) return o;
    return LoadTemplate(path);
  } else {
    static_assert(std::is_base_of_v<DataAsset, T>, "Load gives data assets and templates");
    return dynamic_cast<T*>(LoadAsset(path));
  }
}

template <class T>
std::vector<T*> Resources::LoadAll(std::string_view folder) {
  constexpr bool templates = std::is_same_v<T, Template> || std::is_same_v<T, Object>;
  constexpr bool assets = !std::is_same_v<T, Template>;
  std::vector<T*> out;
  for (const std::string& file : ListFiles(folder, templates, assets)) {
    constexpr std::string_view kTemplate = ".template.json";
    bool isTemplate = file.size() > kTemplate.size() && file.compare(file.size() - kTemplate.size(), kTemplate.size(), kTemplate) == 0;
    std::string path = file.substr(0, file.size() - (isTemplate ? kTemplate.size() : std::string_view(".asset.json").size()));
    Object* o = isTemplate ? static_cast<Object*>(LoadTemplate(path)) : static_cast<Object*>(LoadAsset(path));
    if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
  }
  return out;
}

}  // namespace kitout
