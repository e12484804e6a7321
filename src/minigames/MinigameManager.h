#pragma once
// MinigameManager: the abstract base of a mini-game's manager. It turns named events of the script
// package into hooks (StartGame -> GameStarted, EndGame -> GameEnded, ProgressChanged), tells the
// scene's scripts that the mini-game started or ended by dispatching named events with its own object
// as invoker, and runs action lists at the end and when the completion or reward window closes.
//
// It subscribes to its four events when created (start, end, progress, window closed, in that order)
// and then calls Initialize; it unsubscribes the same four when destroyed, only while the dispatcher
// still exists. Starts and ends may repeat in any order; nothing refuses them. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class ActionList;

class MinigameManager : public Component {
 public:
  std::string startMiniGameEventName;
  std::string endMiniGameEventName;
  std::string progressChangedEventName;
  // Raised when the completion or reward window closes.
  std::string onCompleteOrRewardWindowClosed;
  // Dispatched, in order, when the mini-game has started / ended.
  std::vector<std::string> onGameStartedEventName;
  std::vector<std::string> onGameEndedEventName;
  // Run after the end events.
  Ref<ActionList> gameEndedActions;
  Ref<ActionList> onCompletedOrRewardWindowClosedActions;

  void StartGame(SceneObject* invoker);
  void EndGame(SceneObject* invoker);

  virtual void OnCompleteOrRewardWindowClosed(SceneObject* invoker);
  virtual void ProgressChanged(SceneObject* invoker) = 0;
  virtual void GameStarted() = 0;
  virtual void GameEnded() = 0;
  virtual void Initialize() = 0;

  // True between an end and the next start.
  bool GameEndedFlag() const { return _gameEnded; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DispatchAll(const std::vector<std::string>& names);

  bool _gameEnded = false;
};

}  // namespace kitout
