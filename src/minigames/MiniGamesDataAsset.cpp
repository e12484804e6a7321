/*
 * Chooses a mini-game for a uniform type, moving one entry through that type's list with each
 * choice. SetCurrentMiniGame finds the uniform, has LoadNext take the stored position and store
 * the following one, keeps the result as indices and then announces the caller text on the event
 * bus. The rotation position goes to the key-value store under a key for each uniform type, while
 * the current choice is kept only in these objects.
 */
#include "minigames/MiniGamesDataAsset.h"

#include "core/EventManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {

SceneObject* MiniGamesDataAsset::MiniGameData::GetInstance(Transform* parent) const {
  return parent ? template_.InstantiateTemplate(parent) : template_.InstantiateTemplate();
}

std::string MiniGamesDataAsset::UniformTypeData::Key() const { return kKeyPrefix + uniformType; }

int32_t MiniGamesDataAsset::UniformTypeData::CurrentIndex() const {
  // Without a storage system the position reads as 0 and SetCurrentIndex stores nothing, so
  // LoadNext then picks the first entry each time.
  StorageSystem* storage = StorageSystem::Current();
  return storage ? storage->Store().GetInt(Key(), 0) : 0;
}

void MiniGamesDataAsset::UniformTypeData::SetCurrentIndex(int32_t index) const {
  if (StorageSystem* storage = StorageSystem::Current()) storage->Store().SetInt(Key(), index);
}

void MiniGamesDataAsset::UniformTypeData::LoadNext() {
  const auto count = static_cast<int32_t>(miniGameData.size());
  if (count == 0) {
    Log::Error("MiniGamesDataAsset: uniform type \"" + uniformType + "\" has no mini-games");
    _currentMiniGame = -1;
    return;
  }
  int32_t i = CurrentIndex();
  // A stored position from a longer list (or a damaged store) starts the rotation again.
  if (i < 0 || i >= count) i = 0;
  _currentMiniGame = i;
  // The following position is stored at once, not when the game is finished. With 3 entries and a
  // stored 2, entry 2 is chosen and 0 is stored.
  int32_t next = i + 1;
  if (next >= count) next = 0;
  SetCurrentIndex(next);
}

const MiniGamesDataAsset::MiniGameData* MiniGamesDataAsset::UniformTypeData::CurrentMiniGame() {
  // Advances only when nothing has been chosen yet, so asking again returns the same game. An
  // empty list leaves the index at -1 and the answer is nullptr.
  if (_currentMiniGame < 0) LoadNext();
  if (_currentMiniGame < 0 || static_cast<size_t>(_currentMiniGame) >= miniGameData.size()) return nullptr;
  return &miniGameData[static_cast<size_t>(_currentMiniGame)];
}

const MiniGamesDataAsset::UniformTypeData* MiniGamesDataAsset::CurrentUniform() const {
  if (_currentUniform < 0 || static_cast<size_t>(_currentUniform) >= uniformTypeDataList.size()) return nullptr;
  return &uniformTypeDataList[static_cast<size_t>(_currentUniform)];
}

const MiniGamesDataAsset::MiniGameData* MiniGamesDataAsset::CurrentMiniGameData() const {
  const UniformTypeData* uniform = CurrentUniform();
  if (!uniform || _currentMiniGameDataData < 0 ||
      static_cast<size_t>(_currentMiniGameDataData) >= uniform->miniGameData.size())
    return nullptr;
  return &uniform->miniGameData[static_cast<size_t>(_currentMiniGameDataData)];
}

void MiniGamesDataAsset::SetCurrentMiniGame(const std::string& uniformType) {
  int32_t found = -1;
  for (size_t i = 0; i < uniformTypeDataList.size(); ++i) {
    if (uniformTypeDataList[i].uniformType == uniformType) {
      found = static_cast<int32_t>(i);
      break;
    }
  }
  // An unknown type leaves the earlier choice in place and announces nothing.
  if (found < 0) {
    Log::Error("MiniGamesDataAsset: no mini-games for uniform type \"" + uniformType + "\"", this);
    return;
  }
  _currentUniform = found;
  UniformTypeData& uniform = uniformTypeDataList[static_cast<size_t>(found)];
  uniform.LoadNext();
  const MiniGameData* chosen = uniform.CurrentMiniGame();
  _currentMiniGameDataData =
      chosen ? static_cast<int32_t>(chosen - uniform.miniGameData.data()) : -1;
  if (!chosen) return;
  if (EventManager* bus = EventManager::Instance()) {
    // Raised after both indices are set, so a listener that reads CurrentMiniGameData, as
    // MiniGameSpawner does, finds the new choice.
    bus->RaiseEvent(onMiniGameCallerTextSetEventName, chosen->callerText, kCallerTextArgumentName);
  } else {
    Log::Warning("MiniGamesDataAsset: no EventManager in the scene; the caller text is not announced", this);
  }
}

}  // namespace kitout
