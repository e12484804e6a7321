#include "minigames/BaseMiniGameController.h"

#include "platform/physics/CharacterController.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/script/EventDispatcher.h"

namespace kitout {

void BaseMiniGameController::Awake() {
  if (EventDispatcher* events = EventDispatcher::Instance())
    events->Subscribe(miniGameInitEventName, this, &BaseMiniGameController::OnMiniGameInit);
}

void BaseMiniGameController::OnDestroy() {
  if (EventDispatcher* events = EventDispatcher::Current())
    events->Unsubscribe(miniGameInitEventName, this, &BaseMiniGameController::OnMiniGameInit);
}

void BaseMiniGameController::OnMiniGameInit(SceneObject* /*invoker*/) { TakeControlFromPlayer(); }

void BaseMiniGameController::TakeControlFromPlayer() {
  Character* player = Character::Player();
  if (!player) return;
  // The player's character component is the runner's steering; with it off and no control, nothing
  // moves the player any more.
  player->SetControllable(false);
  player->SetEnabled(false);
  if (auto* animator = player->GetComponent<CharacterAnimator>()) animator->SetEnabled(false);
  if (CharacterController* controller = player->Controller()) controller->SetEnabled(false);
}

}  // namespace kitout
