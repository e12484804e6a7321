/*
 * Runs a designer callback when the chosen uniform equals the configured one. The choice arrives
 * by two routes, the event and a single look at the mini-game catalogue in Awake, and both end in
 * Compare.
 */
#include "uniforms/EnableByUniformType.h"

#include "core/EventManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "uniforms/UniformEvents.h"

namespace kitout {

void EnableByUniformType::Awake() {
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&EnableByUniformType::OnUniformSet>(onUniformSet, this);
  else
    Log::Error(Concat({"EnableByUniformType '", Owner()->Name(), "': there is no EventManager in the scene; it cannot hear '",
                       onUniformSet, "'"}),
               Owner());
  // A choice made before this component existed sends it no event, so the stored one is read here.
  // Nothing records that the callbacks ran, so a later event naming the same type runs them again.
  if (const MiniGamesDataAsset* miniGames = MiniGamesDataAsset::Instance())
    if (const MiniGamesDataAsset::UniformTypeData* current = miniGames->CurrentUniform()) Compare(current->uniformType);
}

void EnableByUniformType::OnDestroy() {
  EventManager::UnRegisterForEvent<&EnableByUniformType::OnUniformSet>(onUniformSet, this);
}

void EnableByUniformType::OnUniformSet(const BaseEvent& event) {
  if (const std::string* chosen = uniforms::ChosenUniformType(event, "EnableByUniformType", Owner())) Compare(*chosen);
}

void EnableByUniformType::Compare(std::string_view chosen) {
  if (chosen == uniformType) onSameUniformType.Invoke();
}

}  // namespace kitout
