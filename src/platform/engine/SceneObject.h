#pragma once
// SceneObject: a named node of a scene with a Transform and components.
// Created with SceneObject::Create (into the active scene, or under a parent); freed by
// Object::Destroy at the end of the frame, children with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace kitout {

class SceneObject final : public Object {
 public:
  // A new active object at the root of the active scene (or of `scene`), or under `parent`.
  static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
  static SceneObject* CreateInScene(std::string name, Scene* scene);

  Transform* GetTransform() const { return m_transform; }
  Scene* GetScene() const { return m_scene; }

  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int32_t Layer() const { return m_layer; }
  void SetLayer(int32_t layer) { m_layer = layer; }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  // Adds a component of type T. On an object active in the hierarchy it gets Awake and OnEnable
  // before this returns (unless a construction batch is open).
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // Self first, then children depth-first; inactive objects only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  size_t ComponentCount() const { return m_components.size(); }

  // Look-ups over the loaded scenes (active objects only). Find accepts a name or a path "a/b/c"
  // (a leading "/" anchors at a root).
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

  // Moves this root object into the kept scene so it survives scene loads.
  void DontDestroyOnLoad();

  // Visits this object and its descendants depth-first in child order; stops if fn returns false.
  template <class F> bool VisitHierarchy(F&& fn, bool includeInactive = true);

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  SceneObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);  // frees it; used by deferred destruction

  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;  // [0] is the Transform
  std::string m_tag = "Untagged";
  int32_t m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  int32_t m_poolIndex = -1;  // position in the engine's object pool
};

}  // namespace kitout

// The template bodies that need Transform are at the end of Transform.h.
#include "platform/engine/Transform.h"
