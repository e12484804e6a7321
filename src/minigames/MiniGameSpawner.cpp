/*
 * Waits for an event and then places the chosen mini-game under its own object. Awake only
 * subscribes, so the choice has to be stored in the data asset before the event is raised, as
 * MiniGamesDataAsset::SetCurrentMiniGame does.
 */
#include "minigames/MiniGameSpawner.h"

#include "core/EventManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

void MiniGameSpawner::Awake() {
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&MiniGameSpawner::OnMiniGameSet>(miniGameCallerTextSetEventName, this);
  else
    Log::Warning("MiniGameSpawner: no EventManager in the scene; no mini-game will be placed", Owner());
}

void MiniGameSpawner::OnMiniGameSet(const BaseEvent& /*event*/) {
  MiniGamesDataAsset* data = MiniGamesDataAsset::Instance();
  const MiniGamesDataAsset::MiniGameData* miniGame = data ? data->CurrentMiniGameData() : nullptr;
  if (!miniGame) {
    Log::Warning("MiniGameSpawner: no mini-game has been chosen", Owner());
    return;
  }
  SceneObject* placed = miniGame->GetInstance(GetTransform());
  if (!placed) return;
  // Set after the copy has its parent, so the offset is measured in the spawner's local space.
  placed->GetTransform()->SetLocalPosition(positionOffset);
}

}  // namespace kitout
