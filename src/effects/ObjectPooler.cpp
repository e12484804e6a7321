#include "effects/ObjectPooler.h"

#include "platform/data/Instantiate.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

std::string_view ObjectPoolItemName(ObjectPoolItems item) {
  switch (item) {
    case ObjectPoolItems::LandEffect: return "LandEffect";
    case ObjectPoolItems::LoopAudioSource: return "LoopAudioSource";
    case ObjectPoolItems::DeadEffect: return "DeadEffect";
  }
  return {};
}

ObjectPooler* ObjectPooler::Instance() {
  // Object serials are never reused, so a reference from an earlier run reads empty.
  static Ref<ObjectPooler> cached;
  if (ObjectPooler* p = cached.Get()) return p;
  cached = FindObjectOfType<ObjectPooler>();
  return cached.Get();
}

void ObjectPooler::Awake() {
  pooledItemsList.assign(itemsToPool.size(), {});
  for (size_t i = 0; i < itemsToPool.size(); ++i)
    for (int32_t n = 0; n < itemsToPool[i].amountToPool; ++n) MakeCopy(i, false);
}

SceneObject* ObjectPooler::MakeCopy(size_t entry, bool activeState) {
  const Template* source = itemsToPool[entry].objectToPool.Get();
  SceneObject* copy = source ? Instantiate(*source, GetTransform()) : nullptr;
  if (!copy) return nullptr;
  copy->SetActive(activeState);
  pooledItemsList[entry].push_back(Ref<SceneObject>(copy));
  return copy;
}

int32_t ObjectPooler::GetItemIndex(std::string_view itemName) const {
  for (size_t i = 0; i < itemsToPool.size(); ++i)
    if (itemsToPool[i].itemName == itemName) return static_cast<int32_t>(i);
  return -1;
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, bool activeState) {
  const int32_t index = GetItemIndex(itemName);
  if (index < 0) {
    Log::Error("Item with this name not found. Compare the assigned name and the name being passed", this);
    return nullptr;
  }
  const auto entry = static_cast<size_t>(index);
  if (pooledItemsList.size() < itemsToPool.size()) pooledItemsList.resize(itemsToPool.size());
  for (const Ref<SceneObject>& ref : pooledItemsList[entry]) {
    SceneObject* o = ref.Get();
    if (o && !o->ActiveInHierarchy()) {
      o->SetActive(activeState);
      return o;
    }
  }
  return itemsToPool[entry].shouldExpand ? MakeCopy(entry, activeState) : nullptr;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), activeState);
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, const glm::vec3& pos, bool activeState) {
  SceneObject* o = GetPooledObject(itemName, activeState);
  if (o) o->GetTransform()->SetPosition(pos);
  return o;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const glm::vec3& pos, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), pos, activeState);
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, const Transform* posRot, bool activeState) {
  SceneObject* o = GetPooledObject(itemName, activeState);
  if (o && posRot) {
    o->GetTransform()->SetPosition(posRot->Position());
    o->GetTransform()->SetRotation(posRot->Rotation());
  }
  return o;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const Transform* posRot, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), posRot, activeState);
}

void ObjectPooler::disablePooled(std::string_view itemName) {
  const int32_t index = GetItemIndex(itemName);
  if (index < 0 || static_cast<size_t>(index) >= pooledItemsList.size()) return;
  for (const Ref<SceneObject>& ref : pooledItemsList[static_cast<size_t>(index)])
    if (SceneObject* o = ref.Get(); o && o->ActiveSelf()) o->SetActive(false);
}

void ObjectPooler::disableAllPooled() {
  for (const auto& copies : pooledItemsList)
    for (const Ref<SceneObject>& ref : copies)
      if (SceneObject* o = ref.Get(); o && o->ActiveSelf()) o->SetActive(false);
}

int32_t ObjectPooler::GetPooledObjectQuantity(std::string_view itemName) const {
  const int32_t index = GetItemIndex(itemName);
  if (index < 0 || static_cast<size_t>(index) >= pooledItemsList.size()) return 0;
  return static_cast<int32_t>(pooledItemsList[static_cast<size_t>(index)].size());
}

}  // namespace kitout
