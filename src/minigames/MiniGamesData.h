#pragma once
// MiniGamesData: the catalogue of playable scenes ("games"). A level begins with StartNewLevel: the
// entries for the player's level are queued and the first is loaded behind a black fade, with its
// template placed once the scene has loaded; when nothing is queued the menu scene is loaded. It also
// works out the next game to unlock and the progress towards it, written into script variables that
// the end-of-level screens show.
//
// The asset is loaded on first use from the resource path "Mini Games Data" and kept for the run.
// The level number is LevelsManager::CurrentLevel() ("CurrentLevel"). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/script/VariableReference.h"

namespace kitout {

class MiniGamesData : public DataAsset {
 public:
  static constexpr const char* kResourcePath = "Mini Games Data";

  class Data {
   public:
    std::string name;
    // Empty: reload the scene that is active now.
    std::string sceneName;
    // Entries without a picture never count as the next or the last unlocked game.
    SpritePtr sprite;
    // Resource path of a template placed at the scene root once the scene has loaded (may be empty).
    std::string templateName;
    int32_t unlockLevel = 0;

    const std::string& Name() const { return name; }
    const std::string& SceneName() const { return sceneName; }
    const SpritePtr& Sprite() const { return sprite; }
    int32_t UnlockLevel() const { return unlockLevel; }
    // LevelsManager::CurrentLevel() >= unlockLevel.
    bool Unlocked() const;

    // Loads the scene behind a 1 s black fade, then InstantiateTemplate.
    void Load() const;
    // Logs the warning "Instantiating level", then places the template at the scene root if it exists.
    void InstantiateTemplate() const;
  };

  class DataList {
   public:
    DataList() = default;
    // Keeps a copy of `list`.
    DataList(std::string version, const std::vector<MiniGamesData::Data>& list)
        : version(std::move(version)), dataList(list) {}
    std::string version;
    std::vector<MiniGamesData::Data> dataList;

    const std::string& Version() const { return version; }
    const std::vector<MiniGamesData::Data>& Data() const { return dataList; }
  };

  bool randomLevels = false;
  std::string menuScene;
  // Names the version whose list is used; a global variable "DataVersion" unless content says otherwise.
  StringProperty currentDataVersion;
  // Shown as the next unlock once every game is unlocked.
  SpritePtr coinsRewardSprite;
  std::vector<DataList> dataMultipleList;
  // Written by SetGameToUnlock / UpdateCurrentGameUnlockPercent.
  VariableReference currentGameToUnlockSprite;
  VariableReference currentGameToUnlockPercent;
  VariableReference previousGameToUnlockPercent;
  VariableReference currentGameToUnlockName;
  VariableReference allUnlocked;

  MiniGamesData();

  // The catalogue, loaded on first use (nullptr when the asset is missing).
  static MiniGamesData* Instance();

  // Queues the entries for the level that begins (at most subLevelsCount) and loads the first.
  void StartNewLevel(int32_t subLevelsCount);
  // Loads the next queued entry, or the menu scene (logging "No scenes to load loading menu").
  void LoadNextGame();
  // Loads the menu scene behind the colour fade (the player's way back from a level).
  void LoadMenu();
  // The next game to unlock and the last unlocked one; call before UpdateCurrentGameUnlockPercent.
  void SetGameToUnlock();
  void UpdateCurrentGameUnlockPercent();
  // -1 when x unlocks below y, 1 in every other case (never 0).
  static int32_t Comparison(const Data& x, const Data& y);

  // The list of the current version (cached); nullptr when no list has that version.
  std::vector<Data>* dataList();

  // Run-time state, for scripts and tests.
  const std::vector<Data>& AvailableScenes() const { return _availableScenes; }
  const Data* CurrentGameToUnlock() const { return _currentGameToUnlock; }
  const Data* LastGameUnLocked() const { return _lastGameUnLocked; }

  void OnAfterLoad() override;

 private:
  DataList* _dataList = nullptr;
  std::vector<Data> _availableScenes;
  // Point into the version's list; reset whenever the list is re-sorted.
  const Data* _currentGameToUnlock = nullptr;
  const Data* _lastGameUnLocked = nullptr;
};

}  // namespace kitout
