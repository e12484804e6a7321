#pragma once
// MiniGamesDataAsset: per uniform type, the job mini-games played in turn. Choosing a uniform
// (SetCurrentMiniGame) takes the next mini-game of that type, persists the rotation position in the
// key-value store under "MiniGameIndex-" + the uniform type (a mini-game counts as played once it has
// been chosen), and raises the caller-text event on the event bus. One asset of this type under the
// content root (SingletonDataAsset). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "core/TemplateReference.h"

namespace kitout {

class SceneObject;
class Transform;

class MiniGamesDataAsset : public SingletonDataAsset<MiniGamesDataAsset> {
 public:
  static constexpr const char* kKeyPrefix = "MiniGameIndex-";
  static constexpr const char* kCallerTextArgumentName = "CallerText";

  class MiniGameData {
   public:
    std::string name;
    // The line shown when the mini-game is announced.
    std::string callerText;
    TemplateReference template_;  // "template" in content

    // A copy of the template under `parent`, or at the scene root when `parent` is none; nullptr
    // when the template does not exist.
    SceneObject* GetInstance(Transform* parent = nullptr) const;
  };

  class UniformTypeData {
   public:
    std::string uniformType;
    // Played in list order.
    std::vector<MiniGameData> miniGameData;

    // "MiniGameIndex-" + uniformType.
    std::string Key() const;
    // The persisted rotation position under Key (0 when unset; 0 without a key-value store).
    int32_t CurrentIndex() const;
    void SetCurrentIndex(int32_t index) const;
    // Chooses miniGameData[CurrentIndex] and stores the next position (back to 0 past the end). An
    // index beyond a list that has since been shortened starts again at 0; an empty list chooses
    // nothing (logged as an error naming the uniform type).
    void LoadNext();
    // The cached choice, choosing first (LoadNext) when nothing is cached; nullptr for an empty list.
    const MiniGameData* CurrentMiniGame();

   private:
    int32_t _currentMiniGame = -1;  // index into miniGameData; -1: nothing chosen yet
  };

  std::vector<UniformTypeData> uniformTypeDataList;
  // Event bus name of the caller-text announcement (a StringEvent, argument name "CallerText").
  std::string onMiniGameCallerTextSetEventName;

  // Run-time state: the last choice (none until a uniform is chosen; assets are loaded afresh in
  // every engine run, so it never outlives the run).
  const MiniGameData* CurrentMiniGameData() const;
  const UniformTypeData* CurrentUniform() const;

  // Called when the player's uniform type is set: the first entry of that type becomes CurrentUniform,
  // its next mini-game CurrentMiniGameData, and the caller text is raised on the event bus (when there
  // is one). A type without an entry is logged as an error and changes nothing.
  void SetCurrentMiniGame(const std::string& uniformType);

 private:
  int32_t _currentUniform = -1;  // index into uniformTypeDataList
  int32_t _currentMiniGameDataData = -1;  // index into that entry's miniGameData
};

}  // namespace kitout
