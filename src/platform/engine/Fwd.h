#pragma once
// Forward declarations of the engine module.

namespace kitout {
class Object;
class SceneObject;
class Component;
class Transform;
class Scene;
class SceneManager;
class Engine;
class EngineSystem;
class Routine;
struct RoutineHandle;
class InputState;
template <class T> class Ref;
// Physics types the component notifications name.
class Collider2D;
class Collision2D;
class Collider;
}  // namespace kitout
