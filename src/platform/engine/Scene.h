#pragma once
// Scenes: named sets of root objects. Loading goes through registered loaders (code builders for
// tests and built-in scenes, the content loader for designer scenes). Loads requested during a frame
// happen at its end; requested between frames they happen at the end of the next frame or at
// Engine::FlushDeferred. A single load unloads every
// loaded scene except the kept one (objects marked DontDestroyOnLoad) before building the new one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Delegate.h"
#include "platform/engine/Fwd.h"

namespace kitout {

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

// A Scene object lives until the run ends: after an unload it stays, with no objects and IsLoaded()
// false, so a Scene* kept across loads can be tested and never dangles. Handle() is unique in a run.
class Scene {
 public:
  const std::string& Name() const { return m_name; }
  int32_t Handle() const { return m_handle; }
  bool IsLoaded() const { return m_loaded; }
  bool IsKept() const { return m_kept; }
  const std::vector<SceneObject*>& RootObjects() const { return m_roots; }
  size_t RootCount() const { return m_roots.size(); }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Transform;
  friend class Engine;
  void AddRoot(SceneObject* o, int32_t index = -1);
  void RemoveRoot(SceneObject* o);

  std::string m_name;
  int32_t m_handle = 0;
  bool m_loaded = true;
  bool m_kept = false;
  std::vector<SceneObject*> m_roots;
};

// Builds the objects of one scene into the scene being loaded.
using SceneBuilder = std::function<void(Scene&)>;

// A source of scenes by name (the content loader is one). Prepare reads and checks everything
// first and returns a builder, or nullptr after logging why: a broken scene then loads nothing and
// the scenes already loaded stay.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Knows(std::string_view name) const = 0;
  virtual SceneBuilder Prepare(std::string_view name) = 0;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Builders registered by name come first, then sources in the order added.
  void RegisterSceneBuilder(std::string name, SceneBuilder builder);
  void AddSceneSource(std::shared_ptr<SceneSource> source);
  bool CanLoad(std::string_view name) const;

  // Returns false (and logs an error) when no loader knows the name; the load happens at the end of
  // the current or next frame (or at Engine::FlushDeferred). Unloading is deferred the same way.
  bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(Scene* scene);
  Scene* CreateScene(std::string name);

  Scene* ActiveScene() const { return m_active; }
  bool SetActiveScene(Scene* scene);
  // Loaded scenes in load order; the kept scene is not among them.
  const std::vector<Scene*>& LoadedScenes() const { return m_order; }
  Scene* KeptScene();  // created on first use
  Scene* KeptSceneIfAny() const { return m_kept; }
  // Visits every object of the loaded scenes in order, then of the kept scene, depth-first.
  template <class F> void ForEachObject(F&& fn, bool includeInactive) const;
  Scene* FindScene(std::string_view name) const;
  // The loaded scene (or the kept one) with this handle, nullptr once it has been unloaded.
  Scene* FindSceneByHandle(int32_t handle) const;
  bool HasPendingLoads() const { return !m_pending.empty(); }

  // Scene, mode; sent after the new scene's objects got Awake and OnEnable, before their Start.
  Delegate<void(Scene*, LoadSceneMode)> sceneLoaded;
  Delegate<void(Scene*)> sceneUnloaded;
  // Sent when a scene's unload begins, while all of its objects are still there and findable, so
  // that work in progress between them can be finished before any of them goes.
  Delegate<void(Scene*)> sceneUnloading;

  // Static accessors for the current engine's scene manager.
  static SceneManager& Current();

 private:
  friend class Engine;
  void ProcessPendingLoads();
  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(Scene* scene);
  void DestroyRoots(Scene* scene);
  void DestroyAll();

  Engine& m_engine;
  std::vector<std::unique_ptr<Scene>> m_scenes;  // every scene of the run, unloaded ones too
  std::vector<Scene*> m_order;
  Scene* m_active = nullptr;
  Scene* m_kept = nullptr;
  std::vector<std::pair<std::string, SceneBuilder>> m_builders;
  std::vector<std::shared_ptr<SceneSource>> m_sources;
  std::vector<std::pair<std::string, LoadSceneMode>> m_pending;
  std::vector<int32_t> m_pendingUnloads;
  int32_t m_nextHandle = 1;
};

}  // namespace kitout

#include "platform/engine/SceneObject.h"

namespace kitout {
template <class F>
void SceneManager::ForEachObject(F&& fn, bool includeInactive) const {
  auto visitScene = [&](Scene* s) {
    for (size_t i = 0; i < s->m_roots.size(); ++i)
      if (!s->m_roots[i]->VisitHierarchy(fn, includeInactive)) return false;
    return true;
  };
  for (Scene* s : m_order)
    if (!visitScene(s)) return;
  if (m_kept) visitScene(m_kept);
}
}  // namespace kitout
