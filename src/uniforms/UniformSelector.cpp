/*
 * Passes one chosen uniform on in two independent steps, first to the mini-game asset and then to
 * the event bus. A missing receiver is logged and does not undo or block the other step.
 */
#include "uniforms/UniformSelector.h"

#include "core/EventManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout {

void UniformSelector::DispatchSetUniformEvent() {
  // Without the rotation asset the run still goes on; only the mini-game is missing.
  if (MiniGamesDataAsset* miniGames = MiniGamesDataAsset::Instance())
    miniGames->SetCurrentMiniGame(uniformType);
  else
    Log::Error(Concat({"UniformSelector '", Owner()->Name(), "': there is no MiniGamesDataAsset; no mini-game is chosen for '",
                       uniformType, "'"}),
               Owner());
  // The mini-game is chosen before the event is raised, so listeners that react to the event find
  // that choice already made.
  EventManager* bus = EventManager::Instance();
  if (!bus) {
    Log::Error(Concat({"UniformSelector '", Owner()->Name(), "': there is no EventManager in the scene; '", eventName,
                       "' is not raised"}),
               Owner());
    // The mini-game choice made above stays in force even though no listener hears of it.
    return;
  }
  bus->RaiseEvent(eventName, uniformType, kArgumentName);
}

}  // namespace kitout
