#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

void Scene::AddRoot(SceneObject* o, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_roots.size()) {
    m_roots.push_back(o);
  } else {
    m_roots.insert(m_roots.begin() + index, o);
  }
}

void Scene::RemoveRoot(SceneObject* o) {
  // Searched from the back: teardown removes the last root first.
  for (size_t i = m_roots.size(); i-- > 0;) {
    if (m_roots[i] == o) {
      m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

SceneManager::SceneManager(Engine& engine) : m_engine(engine) {
  // A run starts with one empty scene so objects can be created before any load.
  m_active = CreateScene("Untitled");
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current()->Scenes(); }

void SceneManager::RegisterSceneBuilder(std::string name, SceneBuilder builder) {
  for (auto& b : m_builders) {
    if (b.first == name) {
      b.second = std::move(builder);
      return;
    }
  }
  m_builders.emplace_back(std::move(name), std::move(builder));
}

void SceneManager::AddSceneSource(std::shared_ptr<SceneSource> source) { m_sources.push_back(std::move(source)); }

bool SceneManager::CanLoad(std::string_view name) const {
  for (const auto& b : m_builders)
    if (b.first == name) return true;
  for (const auto& s : m_sources)
    if (s->Knows(name)) return true;
  return false;
}

Scene* SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->m_name = std::move(name);
  scene->m_handle = m_nextHandle++;
  Scene* raw = scene.get();
  m_scenes.push_back(std::move(scene));
  m_order.push_back(raw);
  return raw;
}

Scene* SceneManager::KeptScene() {
  if (!m_kept) {
    auto scene = std::make_unique<Scene>();
    scene->m_name = "DontDestroyOnLoad";
    scene->m_handle = m_nextHandle++;
    scene->m_kept = true;
    m_kept = scene.get();
    m_scenes.push_back(std::move(scene));
  }
  return m_kept;
}

Scene* SceneManager::FindSceneByHandle(int32_t handle) const {
  for (const auto& s : m_scenes)
    if (s->m_handle == handle) return s->m_loaded ? s.get() : nullptr;
  return nullptr;
}

Scene* SceneManager::FindScene(std::string_view name) const {
  for (Scene* s : m_order)
    if (s->m_name == name) return s;
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->m_loaded || scene->m_kept) return false;
  m_active = scene;
  return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!CanLoad(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because no loader knows it.");
    return false;
  }
  m_pending.emplace_back(std::string(name), mode);
  return true;
}

void SceneManager::UnloadScene(Scene* scene) {
  if (!scene || scene->m_kept || !scene->m_loaded) return;
  // Deferred like loads: the objects go at the end of the frame (or at FlushDeferred).
  m_pendingUnloads.push_back(scene->m_handle);
}

void SceneManager::ProcessPendingLoads() {
  for (size_t i = 0; i < m_pendingUnloads.size(); ++i) {
    for (Scene* s : m_order) {
      if (s->m_handle == m_pendingUnloads[i]) {
        DoUnload(s);
        break;
      }
    }
  }
  m_pendingUnloads.clear();
  while (!m_pending.empty()) {
    auto [name, mode] = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    DoLoad(name, mode);
  }
}

void SceneManager::DestroyRoots(Scene* scene) {
  // In order, at once (their hooks run now). The list is taken out first so each removal is O(1);
  // ids, because a hook may free another root; roots created by hooks meanwhile go in the next round.
  std::vector<ObjectId> ids;
  while (!scene->m_roots.empty()) {
    ids.clear();
    for (SceneObject* root : scene->m_roots) ids.push_back(root->Id());
    scene->m_roots.clear();
    for (ObjectId id : ids)
      if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) m_engine.DestroyObjectNow(o);
  }
}

void SceneManager::DoUnload(Scene* scene) {
  sceneUnloading.Invoke(scene);
  scene->m_loaded = false;
  DestroyRoots(scene);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), scene), m_order.end());
  if (m_active == scene) m_active = m_order.empty() ? nullptr : m_order.front();
  sceneUnloaded.Invoke(scene);
  // The Scene object stays (unloaded, empty) until the run ends, so a Scene* kept by anyone reads
  // IsLoaded() false instead of dangling.
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  SceneBuilder builder;
  for (auto& b : m_builders) {
    if (b.first == name) {
      builder = b.second;
      break;
    }
  }
  for (size_t i = 0; !builder && i < m_sources.size(); ++i)
    if (m_sources[i]->Knows(name)) builder = m_sources[i]->Prepare(name);
  if (!builder) {
    Log::Error("Scene '" + name + "' couldn't be loaded; the scenes already loaded stay.");
    return;
  }
  if (mode == LoadSceneMode::Single) {
    for (Scene* s : std::vector<Scene*>(m_order)) DoUnload(s);
    m_engine.ProcessDestroyQueue();
  }
  Scene* scene = CreateScene(name);
  Scene* previousActive = m_active;
  {
    // Every object of the scene exists with its fields set before the first Awake runs.
    Engine::ConstructionBatch batch(m_engine);
    m_active = scene;  // objects created while building go into this scene
    builder(*scene);
    m_active = (mode == LoadSceneMode::Single || !previousActive) ? scene : previousActive;
  }
  sceneLoaded.Invoke(scene, mode);
}

void SceneManager::DestroyAll() {
  m_pending.clear();
  for (Scene* s : std::vector<Scene*>(m_order)) DoUnload(s);
  if (m_kept) {
    DestroyRoots(m_kept);
  }
}

}  // namespace kitout
