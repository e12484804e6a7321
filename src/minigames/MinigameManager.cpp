/*
 * Takes a mini-game through its start and end in a fixed order: the flag first, then the subclass
 * hook, then the outgoing events and, at the end, the action list. Listeners of those events
 * therefore run after the subclass has handled the change.
 */
#include "minigames/MinigameManager.h"

#include "platform/script/ActionList.h"
#include "platform/script/EventDispatcher.h"

namespace kitout {

// Initialize runs last, and also when there is no dispatcher, so a subclass cannot take the
// subscriptions for granted there.
void MinigameManager::Awake() {
  if (EventDispatcher* events = EventDispatcher::Instance()) {
    events->Subscribe(startMiniGameEventName, this, &MinigameManager::StartGame);
    events->Subscribe(endMiniGameEventName, this, &MinigameManager::EndGame);
    events->Subscribe(progressChangedEventName, this, &MinigameManager::ProgressChanged);
    events->Subscribe(onCompleteOrRewardWindowClosed, this, &MinigameManager::OnCompleteOrRewardWindowClosed);
  }
  Initialize();
}

void MinigameManager::OnDestroy() {
  EventDispatcher* events = EventDispatcher::Current();
  if (!events) return;
  // The name fields are read again here, so one changed after Awake no longer matches what was
  // subscribed.
  events->Unsubscribe(startMiniGameEventName, this, &MinigameManager::StartGame);
  events->Unsubscribe(endMiniGameEventName, this, &MinigameManager::EndGame);
  events->Unsubscribe(progressChangedEventName, this, &MinigameManager::ProgressChanged);
  events->Unsubscribe(onCompleteOrRewardWindowClosed, this, &MinigameManager::OnCompleteOrRewardWindowClosed);
}

void MinigameManager::DispatchAll(const std::vector<std::string>& names) {
  EventDispatcher* events = EventDispatcher::Instance();
  if (!events) return;
  for (const std::string& name : names) events->Dispatch(name, Owner());
}

void MinigameManager::StartGame(SceneObject* /*invoker*/) {
  // Cleared before the hook, so GameStarted already reads GameEndedFlag as false.
  _gameEnded = false;
  GameStarted();
  DispatchAll(onGameStartedEventName);
}

void MinigameManager::EndGame(SceneObject* /*invoker*/) {
  _gameEnded = true;
  GameEnded();
  DispatchAll(onGameEndedEventName);
  // The actions get a null invoker, whereas the events just sent carry Owner().
  if (ActionList* actions = gameEndedActions.Get()) actions->Execute(nullptr);
}

void MinigameManager::OnCompleteOrRewardWindowClosed(SceneObject* /*invoker*/) {
  if (ActionList* actions = onCompletedOrRewardWindowClosedActions.Get()) actions->Execute(nullptr);
}

}  // namespace kitout
