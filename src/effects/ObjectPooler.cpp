/*
 * Keeps two views of the same copies: pooledItemsList holds the references, and m_copies holds
 * plain pointers derived from them for the scan in GetPooledObject. Awake fills the references,
 * MakeCopy extends both views, and Copies rebuilds the pointers when they may be stale. The enum,
 * position and transform overloads all end in the version that takes a name and a state. Both
 * views are indexed like itemsToPool, so reordering that list after waking would mix up the
 * entries.
 */
#include "effects/ObjectPooler.h"

#include "platform/data/Instantiate.h"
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

void ObjectPooler::Awake() {
  pooledItemsList.clear();
  // One list per entry, even for an amount of zero or less, so list i belongs to itemsToPool[i].
  pooledItemsList.resize(itemsToPool.size());
  for (size_t i = 0; i < itemsToPool.size(); ++i) {
    const int32_t amount = itemsToPool[i].amountToPool;
    if (amount > 0) pooledItemsList[i].reserve(static_cast<size_t>(amount));
    for (int32_t n = 0; n < amount; ++n) MakeCopy(i, false);
  }
}

SceneObject* ObjectPooler::MakeCopy(size_t entry, bool activeState) {
  const Template* source = itemsToPool[entry].objectToPool.Get();
  // Without a template, or if the copy fails, nothing is added, so an entry can hold fewer copies
  // than amountToPool.
  if (!source) return nullptr;
  SceneObject* copy = Instantiate(*source, GetTransform());
  if (!copy) return nullptr;
  copy->SetActive(activeState);
  pooledItemsList[entry].push_back(copy);
  // The pointer is appended only if the plain list was in step before: 3 pointers beside a list
  // that just grew from 3 to 4 qualify. A list that was cleared or is behind is left for Copies to
  // rebuild.
  if (entry < m_copies.size() && m_copies[entry].size() + 1 == pooledItemsList[entry].size()) m_copies[entry].push_back(copy);
  return copy;
}

const std::vector<SceneObject*>& ObjectPooler::Copies(size_t entry) {
  if (m_copies.size() != pooledItemsList.size()) {
    m_copies.resize(pooledItemsList.size());
    // Resetting the mark makes the comparison below fail, which forces a full re-read.
    m_verifiedAt = ~uint64_t{0};
  }
  std::vector<SceneObject*>& copies = m_copies[entry];
  const std::vector<Ref<SceneObject>>& refs = pooledItemsList[entry];
  if (ObjectTable::FreeCount() != m_verifiedAt || copies.size() != refs.size()) {
    if (ObjectTable::FreeCount() != m_verifiedAt) {
      // The freed object may belong to any entry. Clearing just this one would leave stale
      // pointers in the others, because the new mark would make them look current.
      for (auto& list : m_copies) list.clear();  // every entry is read again on its next use
      m_verifiedAt = ObjectTable::FreeCount();
    }
    copies.clear();
    // A destroyed copy stays as a null pointer, so positions and sizes still match the references.
    for (const Ref<SceneObject>& ref : refs) copies.push_back(ref.Get());
  }
  return copies;
}

int32_t ObjectPooler::GetItemIndex(std::string_view itemName) const {
  for (size_t i = 0; i < itemsToPool.size(); ++i)
    if (itemsToPool[i].itemName == itemName) return static_cast<int32_t>(i);
  return -1;
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, bool activeState) {
  const int32_t index = GetItemIndex(itemName);
  if (index < 0) {
    Log::Error(kItemNotFound, this);
    return nullptr;
  }
  const auto entry = static_cast<size_t>(index);
  // Lists of entries added after waking are made on demand.
  if (pooledItemsList.size() < itemsToPool.size()) pooledItemsList.resize(itemsToPool.size());
  // The scan starts at the first copy each time: with the first in use and the next two free, the
  // second is returned. Taking a copy with activeState false leaves it free, so the next request
  // can get it again.
  for (SceneObject* object : Copies(entry)) {
    // A copy destroyed by someone else is gone for good; the pool never destroys its own.
    if (!object || object->ActiveInHierarchy() || object->IsDestroying()) continue;
    object->SetActive(activeState);
    return object;
  }
  // MakeCopy may grow the list scanned above, so it is called only after the loop has ended.
  if (itemsToPool[entry].shouldExpand) return MakeCopy(entry, activeState);
  return nullptr;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), activeState);
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, const glm::vec3& pos, bool activeState) {
  SceneObject* object = GetPooledObject(itemName, activeState);
  if (object) object->GetTransform()->SetPosition(pos);
  return object;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const glm::vec3& pos, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), pos, activeState);
}

SceneObject* ObjectPooler::GetPooledObject(std::string_view itemName, const Transform* posRot, bool activeState) {
  SceneObject* object = GetPooledObject(itemName, activeState);
  // A null posRot leaves the copy where it was and still returns it.
  if (object && posRot) {
    object->GetTransform()->SetPosition(posRot->Position());
    object->GetTransform()->SetRotation(posRot->Rotation());
  }
  return object;
}

SceneObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const Transform* posRot, bool activeState) {
  return GetPooledObject(ObjectPoolItemName(item), posRot, activeState);
}

void ObjectPooler::disablePooled(std::string_view itemName) {
  const int32_t index = GetItemIndex(itemName);
  // An entry added after waking has no list until GetPooledObject is first called with a known
  // name, so the index can lie past the end.
  if (index < 0 || static_cast<size_t>(index) >= pooledItemsList.size()) return;
  for (const Ref<SceneObject>& ref : pooledItemsList[static_cast<size_t>(index)])
    if (SceneObject* object = ref.Get(); object && object->ActiveSelf()) object->SetActive(false);
}

// Tests the copy's own switch, not its parents': a copy under an inactive parent is switched off
// too and does not reappear with that parent.
void ObjectPooler::disableAllPooled() {
  for (const auto& list : pooledItemsList)
    for (const Ref<SceneObject>& ref : list)
      if (SceneObject* object = ref.Get(); object && object->ActiveSelf()) object->SetActive(false);
}

int32_t ObjectPooler::GetPooledObjectQuantity(std::string_view itemName) const {
  const int32_t index = GetItemIndex(itemName);
  if (index < 0 || static_cast<size_t>(index) >= pooledItemsList.size()) return 0;
  return static_cast<int32_t>(pooledItemsList[static_cast<size_t>(index)].size());
}

}  // namespace kitout
