#pragma once
// ObjectPooler: per named entry, copies of a template made when the pooler wakes. A copy is free
// while it is switched off (itself or through a parent), so a user takes one with GetPooledObject and
// gives it back simply by switching it off; copies are never destroyed. An entry marked shouldExpand
// makes one more copy when every copy is in use; otherwise an exhausted entry gives none.
//
// Once the copies exist, taking and returning allocate nothing (the name is compared in place and the
// lists keep their capacity). The one pooler of the loaded scenes is found on first use (Instance).
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/LazySingleton.h"
#include "platform/data/Template.h"
#include "platform/engine/Ref.h"

namespace kitout {

// One entry of the pool, set in the editor.
struct PoolItem {
  std::string itemName;
  Ref<Template> objectToPool;
  int32_t amountToPool = 0;  // copies made when the pooler wakes
  bool shouldExpand = false;  // make another copy when all are in use
};

// Entries that code asks for by name: a member stands for the item named like it.
enum class ObjectPoolItems : int32_t { LandEffect = 0, LoopAudioSource = 1, DeadEffect = 2 };
// The member's name ("LandEffect", ...); empty for a value that is no member.
std::string_view ObjectPoolItemName(ObjectPoolItems item);

class ObjectPooler : public LazySingleton<ObjectPooler> {
 public:
  static constexpr const char* kItemNotFound =
      "Item with this name not found. Compare the assigned name and the name being passed";

  std::vector<PoolItem> itemsToPool;
  // The copies of each itemsToPool entry, in the same order.
  std::vector<std::vector<Ref<SceneObject>>> pooledItemsList;

  // The first free copy of the entry, switched on or off as `activeState` says; a new copy when all
  // are in use and the entry expands; none otherwise, and none (with an error) for an unknown name.
  SceneObject* GetPooledObject(std::string_view itemName, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, bool activeState);
  // The same, then placed at `pos` (world).
  SceneObject* GetPooledObject(std::string_view itemName, const glm::vec3& pos, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, const glm::vec3& pos, bool activeState);
  // The same, then given the world position and rotation of `posRot`.
  SceneObject* GetPooledObject(std::string_view itemName, const Transform* posRot, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, const Transform* posRot, bool activeState);

  // Index of the first entry named `itemName` (ordinal), -1 when none.
  int32_t GetItemIndex(std::string_view itemName) const;
  // Switches off every copy of the entry that is in use (nothing for an unknown name).
  void disablePooled(std::string_view itemName);
  void disableAllPooled();
  // Copies of the entry, free or in use; 0 for an unknown name.
  int32_t GetPooledObjectQuantity(std::string_view itemName) const;

 protected:
  void Awake() override;

 private:
  SceneObject* MakeCopy(size_t entry, bool activeState);
  // The copies of an entry as plain pointers, re-read from the references whenever any object has
  // been freed since the last look (the engine's free count moved), so a scan resolves nothing.
  const std::vector<SceneObject*>& Copies(size_t entry);

  std::vector<std::vector<SceneObject*>> m_copies;
  uint64_t m_verifiedAt = ~uint64_t{0};
};

}  // namespace kitout
