#pragma once
// ObjectPooler: per named entry, copies of a template made when the pooler is created, as its
// switched-off children. A copy is free while it is switched off (itself or through a parent): a user
// takes a free one and gives it back by switching it off. Copies are never destroyed; an entry that
// may expand makes another copy when all are in use. The loop sources of the sound manager come from
// here. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Template.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

// Pool entries that code asks for by name (the member name is the entry's name).
enum class ObjectPoolItems : int32_t { LandEffect = 0, LoopAudioSource = 1, DeadEffect = 2 };
std::string_view ObjectPoolItemName(ObjectPoolItems item);

struct PoolItem {
  std::string itemName;
  Ref<Template> objectToPool;
  int32_t amountToPool = 0;
  bool shouldExpand = false;
};

class ObjectPooler final : public Component {
 public:
  std::vector<PoolItem> itemsToPool;
  std::vector<std::vector<Ref<SceneObject>>> pooledItemsList;  // per entry, in creation order

  // The first active pooler of the loaded scenes, cached for the run; nullptr when there is none.
  static ObjectPooler* Instance();

  // A free copy of the entry, switched on or off as asked; nullptr when the name has no entry (with a
  // logged error) or every copy is in use and the entry does not expand.
  SceneObject* GetPooledObject(std::string_view itemName, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, bool activeState);
  SceneObject* GetPooledObject(std::string_view itemName, const glm::vec3& pos, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, const glm::vec3& pos, bool activeState);
  SceneObject* GetPooledObject(std::string_view itemName, const Transform* posRot, bool activeState);
  SceneObject* GetPooledObject(ObjectPoolItems item, const Transform* posRot, bool activeState);
  // Index of the first entry of that name, -1 when none.
  int32_t GetItemIndex(std::string_view itemName) const;
  void disablePooled(std::string_view itemName);
  void disableAllPooled();
  // Copies of the entry, free or in use; 0 for an unknown name.
  int32_t GetPooledObjectQuantity(std::string_view itemName) const;

 protected:
  void Awake() override;

 private:
  SceneObject* MakeCopy(size_t entry, bool activeState);
};

}  // namespace kitout
