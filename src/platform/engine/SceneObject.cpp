/*
 * Creates scene objects, attaches and frees their components, and finds objects by name, path or
 * tag. The current Engine makes each object, and its scene manager supplies the scenes to search.
 * A new object is linked in one place: its parent's child list, or the root list of a scene. The
 * look-ups share one walk over the loaded scenes and then the kept one, which a callback ends
 * early by returning false.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace kitout {

// The Transform is linked by hand because Attach refuses one; going in first gives it slot 0 of
// m_components.
SceneObject::SceneObject(std::string name, Scene* scene) : Object(std::move(name)), m_scene(scene) {
  auto t = std::make_unique<Transform>();
  t->m_owner = this;
  m_transform = t.get();
  m_components.push_back(std::move(t));
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  Engine* engine = Engine::Current();
  KITOUT_ASSERT(engine != nullptr, "SceneObject::Create needs a running engine");
  // A child takes its parent's scene and active state but is not added to the scene's roots, which
  // are for objects without a parent.
  if (parent) {
    SceneObject* o = engine->NewObject(std::move(name), parent->Owner()->m_scene);
    o->m_transform->m_parent = parent;
    parent->m_children.push_back(o->m_transform);
    o->m_activeInHierarchy = parent->Owner()->m_activeInHierarchy;
    return o;
  }
  return CreateInScene(std::move(name), nullptr);
}

SceneObject* SceneObject::CreateInScene(std::string name, Scene* scene) {
  Engine* engine = Engine::Current();
  KITOUT_ASSERT(engine != nullptr, "SceneObject::CreateInScene needs a running engine");
  if (!scene) scene = engine->Scenes().ActiveScene();
  SceneObject* o = engine->NewObject(std::move(name), scene);
  scene->AddRoot(o);
  o->m_activeInHierarchy = true;
  return o;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  KITOUT_ASSERT(c->m_owner == nullptr, "a component can belong to one object only");
  KITOUT_ASSERT(dynamic_cast<Transform*>(c) == nullptr, "an object has exactly one Transform");
  c->m_owner = this;
  m_components.push_back(std::move(component));
  // Owner and list entry are set before the engine hears of the component, so code run from this
  // call can already reach it through its object.
  if (Engine* engine = Engine::Current()) engine->OnComponentAttached(c);
}

void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(m_components.begin(), m_components.end(),
                         [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
  // Erasing the owning pointer frees the component, so the caller's pointer dangles afterwards. A
  // component this object does not hold is ignored.
  if (it != m_components.end()) m_components.erase(it);
}

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  // An object being destroyed still records the flag, but its hierarchy state is no longer
  // refreshed.
  if (Engine* engine = Engine::Current(); engine && !IsDestroying()) engine->RefreshActive(this);
}

void SceneObject::DontDestroyOnLoad() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (m_transform->Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects.", this);
    return;
  }
  Scene* kept = engine->Scenes().KeptScene();
  if (m_scene == kept) return;
  if (m_scene) m_scene->RemoveRoot(this);
  kept->AddRoot(this);
  // Each descendant stores its own scene pointer, so the whole subtree is updated, inactive
  // objects included.
  VisitHierarchy([kept](SceneObject* o) {
    o->m_scene = kept;
    return true;
  });
}

namespace {

// Matches a path "a/b/c" below `t` (t itself is not part of the path).
Transform* FindBelow(Transform* t, std::string_view path) { return t->Find(path); }

// The walk iterates the scenes' own root lists, so fn must not add, remove or move roots.
template <class F>
void ForEachLoadedRoot(F&& fn) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  SceneManager& sm = engine->Scenes();
  auto visit = [&](Scene* s) {
    for (SceneObject* root : s->RootObjects())
      if (!fn(root)) return false;
    return true;
  };
  for (Scene* s : sm.LoadedScenes())
    if (!visit(s)) return;
  if (Scene* kept = sm.KeptSceneIfAny()) visit(kept);
}

}  // namespace

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  const bool anchored = nameOrPath.front() == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  SceneObject* found = nullptr;
  if (slash == std::string_view::npos) {
    if (anchored) {
      ForEachLoadedRoot([&](SceneObject* root) {
        // Roots come straight from the list here, without VisitHierarchy to skip the inactive
        // ones, hence the explicit test.
        if (root->ActiveInHierarchy() && root->Name() == first) found = root;
        return found == nullptr;
      });
    } else {
      ForEachLoadedRoot([&](SceneObject* root) {
        root->VisitHierarchy(
            [&](SceneObject* o) {
              if (o->Name() == first) found = o;
              return found == nullptr;
            },
            false);
        return found == nullptr;
      });
    }
    return found;
  }
  // A path: its first piece names a root (anchored) or any object; the rest goes down from there.
  const std::string_view rest = nameOrPath.substr(slash + 1);
  // For "/a/b/c" the first piece is "a" and the rest "b/c". Anchored, the inner walk stops after
  // the root itself, and the next root is tried if nothing was found. Unanchored, an "a" that has
  // no "b/c" below it does not end the search; a later "a" can still match.
  ForEachLoadedRoot([&](SceneObject* root) {
    root->VisitHierarchy(
        [&](SceneObject* o) {
          if (o->Name() == first) {
            Transform* t = FindBelow(o->GetTransform(), rest);
            // Transform::Find also goes through inactive children, so the object it reaches is
            // checked here.
            if (t && t->Owner()->ActiveInHierarchy()) found = t->Owner();
          }
          return found == nullptr && !anchored;
        },
        false);
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  ForEachLoadedRoot([&](SceneObject* root) {
    root->VisitHierarchy(
        [&](SceneObject* o) {
          if (o->m_tag == tag) found = o;
          return found == nullptr;
        },
        false);
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  ForEachLoadedRoot([&](SceneObject* root) {
    root->VisitHierarchy(
        [&](SceneObject* o) {
          // Matches never stop the walk, so the result keeps visiting order: scene by scene,
          // parents before their children.
          if (o->m_tag == tag) out.push_back(o);
          return true;
        },
        false);
    return true;
  });
  return out;
}

}  // namespace kitout
