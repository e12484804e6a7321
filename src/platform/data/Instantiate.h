#pragma once
// Instantiation: building new object trees from templates, and copying live objects.
//
// Every copy is built inside a construction batch: all objects, components and fields exist before
// the first Awake runs. References that point inside the source tree (or, for templates, to objects
// of the same file) point into the new copy; references to anything else are kept as they are.
// Main thread only; needs a running Engine.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Fwd.h"
#include "platform/engine/Object.h"

namespace kitout {

class Template;
class TypeRegistry;
struct ContentDocument;

// A copy of the template at its own placement, at the root of the active scene, or as a child of
// `parent` keeping the template's values as its local position, rotation and scale.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
// A copy at a world position and rotation, optionally under `parent`.
SceneObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);

// A copy of a live object and its children with their components and fields. Without a parent the
// copy is a root at the original's world placement; with one, it keeps the original's local values.
// Components of unregistered types cannot be copied: they are left out with a warning.
SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(SceneObject* original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);
// Copies the component's object and returns the matching component of the copy.
template <class T>
T* InstantiateComponent(T* original, Transform* parent = nullptr);

// Builds every root of a checked document into `scene` (or under `parent`), returning the objects in
// document order (parents first). Used by scene loading and by Instantiate.
std::vector<SceneObject*> BuildDocument(const ContentDocument& document, Scene* scene, Transform* parent);

// A new object of the same registered type with a copy of every field (data assets cloned from a
// template asset, for example). nullptr when the type is not registered or cannot be created.
std::unique_ptr<Object> CloneObject(const Object& original);

namespace detail {
Component* CorrespondingComponent(SceneObject* original, SceneObject* copy, const Component* component);
}

template <class T>
T* InstantiateComponent(T* original, Transform* parent) {
  if (!original) return nullptr;
  SceneObject* owner = original->Owner();
  SceneObject* copy = Instantiate(owner, parent);
  return copy ? static_cast<T*>(detail::CorrespondingComponent(owner, copy, original)) : nullptr;
}

}  // namespace kitout
