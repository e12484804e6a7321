#pragma once
// MiniGameSpawner: places the job mini-game chosen for the player's uniform into the scene. When the
// caller text of the chosen mini-game is announced on the event bus (MiniGamesDataAsset raises it
// under miniGameCallerTextSetEventName), the chosen mini-game's template is copied as a child of this
// object and put at positionOffset, ahead of the spawner along its local depth axis.
//
// It registers on the bus when created and never unregisters: the bus drops listeners whose object
// has been freed. The announcement's content is not read; the choice comes from the data asset.
// Main thread only.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kitout {

class BaseEvent;

class MiniGameSpawner : public Component {
 public:
  // Event bus name of the caller-text announcement (MiniGamesDataAsset::onMiniGameCallerTextSetEventName).
  std::string miniGameCallerTextSetEventName;
  // Local position given to the placed mini-game.
  glm::vec3 positionOffset{0.0f, 0.0f, 25.0f};

  // Copies the chosen mini-game under this object at positionOffset (nothing when none is chosen).
  void OnMiniGameSet(const BaseEvent& event);

 protected:
  void Awake() override;
};

}  // namespace kitout
