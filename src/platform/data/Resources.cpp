/*
 * Loads assets, templates and scene documents from the content folder and hands out raw pointers
 * to objects it owns. A load runs as a transaction: objects gather in m_loading while references
 * pull in further files, and they move to m_cache together only when the outermost load ends
 * without a broken file. The reader reaches back into this code through the resolver, so loading
 * is recursive. Scenes go through a scene source registered with the engine, which reads the
 * document first and builds it later. Changing the root empties the caches but keeps loaded
 * objects alive.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/data/Concat.h"
#include "platform/data/ContentDocument.h"
#include "platform/data/Instantiate.h"
#include "platform/data/ResourcePath.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace kitout {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssetExt = ".asset.json";
constexpr std::string_view kTemplateExt = ".template.json";
constexpr std::string_view kSceneExt = ".scene.json";

// The strict size test means a file called just ".scene.json" does not match, so removing the
// extension always leaves a name.
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string LastPiece(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads a whole file; false when it is missing or not a regular file. Oversized files are read only up
// to one byte past the limit, which the reader then refuses.
bool ReadFile(const fs::path& file, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.clear();
  char buf[65536];
  // The size is tested before each 65536-byte chunk, so the text can run past the limit by up to
  // one chunk, but a larger file is never read to its end. The last, short read puts the stream in
  // a failed state, yet gcount still reports the bytes it delivered.
  while (in && out.size() <= ContentReader::kMaxFileBytes) {
    in.read(buf, sizeof(buf));
    out.append(buf, static_cast<size_t>(in.gcount()));
  }
  return true;
}

// Looks up Resources through the engine on each call instead of holding a pointer, and answers
// "unknown" or an empty builder when there is none. The engine must outlive this source.
class ContentSceneSource final : public SceneSource {
 public:
  explicit ContentSceneSource(Engine* engine) : m_engine(engine) {}
  bool Knows(std::string_view name) const override {
    Resources* r = m_engine->GetSystem<Resources>();
    return r && r->HasScene(name);
  }
  SceneBuilder Prepare(std::string_view name) override {
    Resources* r = m_engine->GetSystem<Resources>();
    if (!r) return nullptr;
    std::shared_ptr<const ContentDocument> doc = r->ReadScene(name);
    if (!doc) return nullptr;
    // The builder shares ownership of the parsed document, so it can run after Prepare has
    // returned and doesn't touch the file again.
    return [doc](Scene& scene) { BuildDocument(*doc, &scene, nullptr); };
  }

 private:
  Engine* m_engine;
};

}  // namespace

Resources::Resources(fs::path root, TypeRegistry& registry) : m_root(std::move(root)), m_registry(registry) {}

Resources::~Resources() = default;

Resources& Resources::Current() {
  Engine* engine = Engine::Current();
  KITOUT_ASSERT(engine != nullptr, "Resources need a running engine");
  if (Resources* r = engine->GetSystem<Resources>()) return *r;
  return Install(*engine);
}

// On a second call only the root changes. The scene source is added just once, together with the
// system, otherwise each call would register another one.
Resources& Resources::Install(Engine& engine, fs::path root) {
  if (Resources* r = engine.GetSystem<Resources>()) {
    r->SetRoot(std::move(root));
    return *r;
  }
  Resources& r = engine.AddSystem<Resources>(std::move(root));
  engine.Scenes().AddSceneSource(std::make_shared<ContentSceneSource>(&engine));
  return r;
}

// An executable at /opt/game/bin/app gives /opt/game/bin/content if that folder exists. Otherwise,
// or when the link can't be read, the directory fixed at build time is used.
fs::path Resources::DefaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "content";
    if (fs::is_directory(beside, ec)) return beside;
  }
  return fs::path(KITOUT_DEFAULT_CONTENT_DIR);
}

void Resources::SetRoot(fs::path root) {
  // Paths compare by their text, so "content" and "./content" count as different roots and drop
  // the caches.
  if (root == m_root) return;
  m_root = std::move(root);
  // Callers hold raw pointers from earlier loads, so the objects move to m_retired instead of
  // being destroyed.
  for (auto& [key, object] : m_cache) m_retired.push_back(std::move(object));
  m_cache.clear();
  m_shared.clear();  // holders keep what they use
  m_sceneIndex.clear();
}

DataAsset* Resources::LoadAsset(std::string_view path) {
  Status status;
  return static_cast<DataAsset*>(LoadFile(path, false, status));
}

Template* Resources::LoadTemplate(std::string_view path) {
  Status status;
  return static_cast<Template*>(LoadFile(path, true, status));
}

Object* Resources::LoadFile(std::string_view path, bool wantTemplate, Status& status) {
  if (!IsValidResourcePath(path)) {
    Log::Error(Concat({"Resource path '", path, "' is not allowed"}));
    status = Status::Missing;
    return nullptr;
  }
  // The prefix keeps both kinds apart in one map: asset "UI/Button" is "a:UI/Button", the template
  // of the same path "t:UI/Button". It also makes the static casts in LoadAsset and LoadTemplate
  // valid.
  std::string key = Concat({wantTemplate ? "t:" : "a:", path});
  if (auto it = m_cache.find(key); it != m_cache.end()) {
    status = Status::Loaded;
    return it->second.get();
  }
  for (auto& [k, object] : m_loading)
    if (k == key) {
      // A null entry is a file that already failed in this load, so it is reported as broken
      // without being read again. A non-null one may not have its fields or document yet.
      status = object ? Status::Loaded : Status::Broken;
      return object.get();  // being read further up this load: a reference cycle, which is fine
    }
  ++m_depth;
  Object* result = wantTemplate ? LoadTemplateFile(key, std::string(path), status)
                                : LoadAssetFile(key, std::string(path), status);
  // Set at any depth and kept until the outermost load ends. If A refers to B and B is broken, A
  // is dropped too, even if its own reading succeeded.
  if (status == Status::Broken) m_failed = true;
  EndTransaction();
  // A file that failed (or was dropped with a failing file that refers to it) is not returned.
  if (m_depth == 0 && !m_cache.count(key)) return nullptr;
  return status == Status::Loaded ? result : nullptr;
}

void Resources::EndTransaction() {
  if (--m_depth > 0) return;
  // The list and the flag are reset before OnAfterLoad runs, so a load started from that hook
  // begins its own transaction.
  std::vector<std::pair<std::string, std::unique_ptr<Object>>> loading = std::move(m_loading);
  m_loading.clear();
  bool failed = m_failed;
  m_failed = false;
  if (failed) return;  // everything read in this load is dropped with the broken file
  // Entries stand in the order their loads began, so an asset gets its hook before the ones it
  // pulled in. By then every object of the load has been filled.
  for (auto& [key, object] : loading) {
    if (!object) continue;
    Object* raw = object.get();
    m_cache.emplace(key, std::move(object));
    if (auto* asset = dynamic_cast<DataAsset*>(raw)) asset->OnAfterLoad();
  }
}

// The returned function captures this, so it must not outlive the Resources object. Types that
// KindForType recognises go to LoadShared; the rest, and all templates, go back into LoadFile,
// where they join a load in progress.
ContentReader::PathResolver Resources::Resolver() {
  return [this](std::string_view path, bool wantTemplate, const TypeInfo* type, std::string& why) -> Object* {
    AssetKind kind;
    if (!wantTemplate && type && KindForType(type, path, kind)) {
      std::shared_ptr<Asset> asset = LoadShared(kind, path);
      if (!asset)
        why = Exists(kind, path) ? Concat({"'", path, "' could not be loaded"}) : Concat({"no ", AssetKindName(kind), " file at '", path, "'"});
      return asset.get();
    }
    Status status = Status::Missing;
    Object* o = LoadFile(path, wantTemplate, status);
    if (!o) {
      std::string file = Concat({path, wantTemplate ? kTemplateExt : kAssetExt});
      why = status == Status::Broken ? Concat({"'", file, "' could not be loaded"}) : Concat({"no file '", file, "'"});
    }
    return o;
  };
}

Object* Resources::LoadAssetFile(const std::string& key, const std::string& path, Status& status) {
  std::string file = Concat({path, kAssetExt});
  std::string text;
  if (!ReadFile(m_root / file, text)) {
    status = Status::Missing;
    return nullptr;
  }
  status = Status::Broken;
  ContentReader reader(m_registry, file, Resolver());
  const TypeInfo* type = reader.Parse(text) ? reader.ReadAssetType() : nullptr;
  if (!type) {
    Log::Error(reader.Error());
    return nullptr;
  }
  std::unique_ptr<Object> made = type->CreateObject();
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  if (!asset) return nullptr;
  asset->SetName(LastPiece(path));
  asset->SetResourcePath(path);
  // Registered before its fields are read, so that a file which refers back to this one finds the
  // object instead of recursing forever.
  m_loading.emplace_back(key, std::move(made));
  // Nested loads may grow m_loading and move its elements, so the entry is remembered by index,
  // not by reference.
  size_t slot = m_loading.size() - 1;
  std::vector<FieldAssignment> fields;
  if (!reader.ReadAssetFields(fields)) {
    Log::Error(reader.Error());
    m_loading[slot].second.reset();
    return nullptr;
  }
  // The setter takes an untyped pointer, so the asset is converted to Object* first; the address
  // of a base part can differ from that of the derived object.
  for (const FieldAssignment& a : fields) a.field->set(static_cast<void*>(static_cast<Object*>(asset)), a.value);
  status = Status::Loaded;
  return asset;
}

Object* Resources::LoadTemplateFile(const std::string& key, const std::string& path, Status& status) {
  std::string file = Concat({path, kTemplateExt});
  std::string text;
  if (!ReadFile(m_root / file, text)) {
    status = Status::Missing;
    return nullptr;
  }
  status = Status::Broken;
  auto made = std::make_unique<Template>(path, nullptr);
  Template* t = made.get();
  // As with assets, the template is entered before parsing. A reference back to it gets this
  // pointer while its document is still unset.
  m_loading.emplace_back(key, std::move(made));
  size_t slot = m_loading.size() - 1;
  ContentReader reader(m_registry, file, Resolver());
  std::shared_ptr<ContentDocument> doc = reader.Parse(text) ? reader.ReadDocument(ContentKind::Template) : nullptr;
  if (!doc) {
    Log::Error(reader.Error());
    m_loading[slot].second.reset();
    return nullptr;
  }
  t->SetDocument(std::move(doc));
  status = Status::Loaded;
  return t;
}

// Opens no transaction of its own. Called outside a load, each reference it resolves through
// LoadFile is a separate one, so those objects stay cached even if this document then fails.
std::shared_ptr<const ContentDocument> Resources::ReadDocumentText(std::string_view text, std::string file,
                                                                   ContentKind kind, std::string& error) {
  ContentReader reader(m_registry, std::move(file), Resolver());
  std::shared_ptr<ContentDocument> doc = reader.Parse(text) ? reader.ReadDocument(kind) : nullptr;
  if (!doc) error = reader.Error();
  return doc;
}

fs::path Resources::FindSceneFile(std::string_view name) {
  if (!IsValidResourcePath(name)) return {};
  std::error_code ec;
  fs::path direct = m_root / Concat({name, kSceneExt});
  if (fs::is_regular_file(direct, ec)) return direct;
  // Only bare names use the index: "Intro" can find "Chapters/Intro.scene.json", while a name with
  // a slash must match its exact place.
  if (name.find('/') != std::string_view::npos) return {};
  auto it = m_sceneIndex.find(std::string(name));
  if (it == m_sceneIndex.end() || !fs::is_regular_file(it->second, ec)) {
    // Files may have been added or removed since the index was built: build it again once.
    BuildSceneIndex();
    it = m_sceneIndex.find(std::string(name));
  }
  return it == m_sceneIndex.end() ? fs::path() : it->second;
}

void Resources::BuildSceneIndex() {
  std::error_code ec;
  m_sceneIndex.clear();
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string fileName = it->path().filename().string();
    if (it->is_regular_file(ec) && EndsWith(fileName, kSceneExt)) files.push_back(it->path().lexically_relative(m_root).generic_string());
  }
  // Directory order is unspecified, so sorting makes the choice between equal names repeatable:
  // "A/Intro.scene.json" beats "B/Intro.scene.json".
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    std::string stem = LastPiece(f);
    stem.resize(stem.size() - kSceneExt.size());
    m_sceneIndex.emplace(stem, m_root / f);  // the first in path order wins
  }
}
bool Resources::HasScene(std::string_view name) { return !FindSceneFile(name).empty(); }

std::shared_ptr<const ContentDocument> Resources::ReadScene(std::string_view name) {
  fs::path file = FindSceneFile(name);
  std::string text;
  if (file.empty() || !ReadFile(file, text)) {
    Log::Error(Concat({"Scene '", name, "' not found in content"}));
    return nullptr;
  }
  std::string error;
  auto doc = ReadDocumentText(text, file.lexically_relative(m_root).generic_string(), ContentKind::Scene, error);
  if (!doc) Log::Error(error);
  return doc;
}

// Results are relative to the root, not to the folder, and keep their extension, which must be
// removed before passing one to LoadAsset or LoadTemplate. A folder that doesn't exist gives an
// empty list without a log entry.
std::vector<std::string> Resources::ListFiles(std::string_view folder, bool templates, bool assets) const {
  std::vector<std::string> out;
  if (!IsValidResourcePath(folder, true)) {
    Log::Error(Concat({"Resource path '", folder, "' is not allowed"}));
    return out;
  }
  fs::path dir = folder.empty() ? m_root : m_root / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if ((templates && EndsWith(name, kTemplateExt)) || (assets && EndsWith(name, kAssetExt)))
      out.push_back(it->path().lexically_relative(m_root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace kitout
