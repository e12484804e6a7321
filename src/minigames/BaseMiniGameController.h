#pragma once
// BaseMiniGameController: the base of mini-game controllers. When its start event (a named event of
// the script package) fires, it takes control away from the player character: the player's own
// character component (the runner's steering) is disabled and no longer steered, its character
// animator stops feeding the animation, and the collider of its character controller is disabled, so
// the player stays where it is. Nothing gives control back; the next level is a new scene.
//
// It subscribes when created and unsubscribes when destroyed (only while the dispatcher still
// exists). A derived controller that replaces Awake without calling this one makes no subscription.
// Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace kitout {

class BaseMiniGameController : public Component {
 public:
  // Event name of the script package's dispatcher that starts the mini-game.
  std::string miniGameInitEventName;

  virtual void OnMiniGameInit(SceneObject* invoker);

  // Takes control away from the player character the script package designates (none: nothing).
  static void TakeControlFromPlayer();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace kitout
