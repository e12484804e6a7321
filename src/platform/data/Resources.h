#pragma once
// Resources: designer content under one root folder (content/ of the install by default).
//
//   Load<T>(path)      a data asset (T derived from DataAsset) or a Template by resource path
//                      ("Folder/Name", no extension): the file Folder/Name.asset.json or .template.json.
//   LoadAll<T>(folder) every such file under the folder and its subfolders, in path order; the
//                      folder "" means the whole root.
// Each file is read once per run (per Engine); Resources owns what it loads, so assets are shared by
// everyone who loads them and live until the run ends. A missing file gives nullptr silently; a broken
// one gives nullptr and logs "<file>#<JSON pointer>: <reason>", and nothing of it is used (assets
// loaded together with it through references are dropped with it).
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

  bool HasScene(std::string_view name);
  // Reads and checks a scene; nullptr (after logging why) when it is missing or broken.
  std::shared_ptr<const ContentDocument> ReadScene(std::string_view name);

  // Reads a scene or template from text, resolving asset and template paths through this instance.
  // For tests and tools; `file` names the text in messages. Sets `error` and returns nullptr on failure.
  std::shared_ptr<const ContentDocument> ReadDocumentText(std::string_view text, std::string file, ContentKind kind,
                                                          std::string& error);

  size_t LoadedCount() const { return m_cache.size(); }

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
  void BuildSceneIndex();

  std::filesystem::path m_root;
  TypeRegistry& m_registry;
  std::unordered_map<std::string, std::unique_ptr<Object>> m_cache;   // key: kind + path
  std::vector<std::unique_ptr<Object>> m_retired;                      // loaded from an earlier root
  // Files being read in the current outermost load, in order; committed or dropped together.
  std::vector<std::pair<std::string, std::unique_ptr<Object>>> m_loading;
  int m_depth = 0;
  bool m_failed = false;
  // Scene file name (without extension) to file; rebuilt when a name is not found.
  std::unordered_map<std::string, std::filesystem::path> m_sceneIndex;
};

template <class T>
T* Resources::Load(std::string_view path) {
  if constexpr (std::is_same_v<T, Template>) {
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
