#pragma once
// Object: the base of everything the engine tracks by identity (scene objects, components, data assets).
// Every object gets a generational id; Ref<T> resolves it and reads empty once the object is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Fwd.h"

namespace kitout {

// Index into the object table plus a serial that is never reused within the process, so a Ref kept
// from an earlier Engine run (or to a freed slot) can never resolve to a newer object.
struct ObjectId {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 means none
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  ObjectId Id() const { return m_id; }
  // A stable integer per object for logs and look-ups (the serial).
  int32_t InstanceId() const { return static_cast<int32_t>(m_id.serial); }

  // True from the call to Destroy until the object is freed at the end of the frame.
  bool IsDestroying() const { return m_destroying; }

  // Destroys a scene object (with its children) or a component at the end of the frame (requested
  // between frames: at the end of the next one, or at Engine::FlushDeferred), or after `delay`
  // seconds of game time. Other objects (data assets) are freed by their owner; Destroy only
  // marks them.
  static void Destroy(Object* object, float delay = 0.0f);

  // The object with this id, or nullptr once it has been freed.
  static Object* Resolve(ObjectId id);

 protected:
  friend class Engine;
  friend class SceneObject;
  void MarkDestroying() { m_destroying = true; }

 private:
  // The id and flag first: with the vtable pointer they keep the first bytes of every object (which
  // derived classes' hot fields follow closely) in the first cache line.
  ObjectId m_id;
  bool m_destroying = false;
  std::string m_name;
};

// Every live object, by id. One table per process; ids carry process-wide serials.
class ObjectTable {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Resolve(ObjectId id) {
    auto& t = Slots();
    if (id.index >= t.size()) return nullptr;
    const Slot& s = t[id.index];
    return s.serial == id.serial ? s.object : nullptr;
  }
  static size_t LiveCount();
  // Increases every time an object is freed: a cache of "these objects were alive" stays valid while
  // it is unchanged.
  static uint64_t FreeCount() { return s_freeCount; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t serial = 0;
  };
  static std::vector<Slot>& Slots();
  static inline uint64_t s_freeCount = 0;
};

inline Object* Object::Resolve(ObjectId id) { return ObjectTable::Resolve(id); }

}  // namespace kitout
