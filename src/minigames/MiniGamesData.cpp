/*
 * Picks the games for a level, loads them one by one and works out the progress to the next
 * unlock. StartNewLevel sorts the current version's list, fills a shuffled queue and calls
 * LoadNextGame, which takes one entry per call and turns to the menu once the queue is empty.
 * SetGameToUnlock picks the two entries that UpdateCurrentGameUnlockPercent measures between; it
 * must run first, and again after StartNewLevel has sorted the list, since sorting clears the
 * picks.
 */
#include "minigames/MiniGamesData.h"

#include <algorithm>
#include <string>

#include "core/Extensions.h"
#include "gameflow/LevelsManager.h"
#include "minigames/SceneHelper.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace kitout {

namespace {
const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kFadeSeconds = 1.0f;

// A picture as a Picture variable takes it (none for no picture).
Value SpriteValue(const SpritePtr& sprite) {
  return sprite ? Value(static_cast<const Object*>(sprite.get())) : Value();
}

// One slot shared by the whole program. Instance loads again whenever the reference yields no
// object, so a failed load is retried on the next call.
Ref<MiniGamesData>& Cached() {
  static Ref<MiniGamesData> cached;
  return cached;
}
}  // namespace

bool MiniGamesData::Data::Unlocked() const { return LevelsManager::CurrentLevel() >= unlockLevel; }

void MiniGamesData::Data::Load() const {
  std::string scene = sceneName;
  if (scene.empty()) {
    if (Scene* active = SceneManager::Current().ActiveScene()) scene = active->Name();
  }
  // A copy of this entry: the queue it came from may change before the scene has loaded.
  Data entry = *this;
  SceneHelper::LoadSceneFade(scene, LoadSceneMode::Single, kFadeSeconds, kBlack,
                             [entry] { entry.InstantiateTemplate(); });
}

void MiniGamesData::Data::InstantiateTemplate() const {
  Log::Warning("Instantiating level");
  if (templateName.empty()) return;
  if (const Template* t = Resources::Current().Load<Template>(templateName)) Instantiate(*t);
}

MiniGamesData::MiniGamesData() {
  currentDataVersion.variable.scope = VariableScope::Global;
  currentDataVersion.variable.name = "DataVersion";
}

MiniGamesData* MiniGamesData::Instance() {
  Ref<MiniGamesData>& cached = Cached();
  if (MiniGamesData* data = cached.Get()) return data;
  cached = Resources::Current().Load<MiniGamesData>(kResourcePath);
  return cached.Get();
}

// Clears the run-time state, because its pointers lead into dataMultipleList and could dangle once
// loading has refilled it.
void MiniGamesData::OnAfterLoad() {
  _dataList = nullptr;
  _availableScenes.clear();
  _currentGameToUnlock = nullptr;
  _lastGameUnLocked = nullptr;
}

std::vector<MiniGamesData::Data>* MiniGamesData::dataList() {
  const std::string version = currentDataVersion.Get(nullptr);
  // The cached list counts only while its version still matches, so a changed version variable
  // takes effect on the next call. Among lists with the same version the first one is used.
  if (_dataList && _dataList->version == version) return &_dataList->dataList;
  for (DataList& list : dataMultipleList) {
    if (list.version == version) {
      _dataList = &list;
      return &list.dataList;
    }
  }
  Log::Error("MiniGamesData: no list of games for version \"" + version + "\"", this);
  return nullptr;
}

int32_t MiniGamesData::Comparison(const Data& x, const Data& y) { return x.unlockLevel < y.unlockLevel ? -1 : 1; }

void MiniGamesData::StartNewLevel(int32_t subLevelsCount) {
  std::vector<Data>* list = dataList();
  _availableScenes.clear();
  if (list) {
    // Comparison never answers 0, so equal unlock levels keep no defined order; a stable sort by
    // "answers -1" is a valid ordering for it and never breaks the sort's preconditions.
    std::stable_sort(list->begin(), list->end(), [](const Data& x, const Data& y) { return Comparison(x, y) < 0; });
    // Re-sorting moves entries: the unlock picks are worked out again by SetGameToUnlock.
    _currentGameToUnlock = nullptr;
    _lastGameUnLocked = nullptr;

    const int32_t level = LevelsManager::CurrentLevel();
    // Exact mode queues only games that unlock at this very level, and needs the level to be below
    // the list size. With 10 entries and randomLevels off, level 4 takes entries with unlockLevel
    // 4, while level 10 draws from all entries up to 10.
    const bool exact = !randomLevels && level < static_cast<int32_t>(list->size());
    std::vector<Data> candidates;
    for (const Data& d : *list)
      if (exact ? d.unlockLevel == level : d.unlockLevel <= level) candidates.push_back(d);
    // A negative count becomes 0 before the cast, which would otherwise make it huge; the outer
    // limit keeps the insert below within the candidates.
    const size_t n = std::min(static_cast<size_t>(std::max(subLevelsCount, 0)), candidates.size());
    // Shuffled before the first n are taken, so chance and not the sort order decides which games
    // are played.
    Extensions::Shuffle(candidates);
    _availableScenes.insert(_availableScenes.end(), candidates.begin(), candidates.begin() + static_cast<ptrdiff_t>(n));
    Extensions::Shuffle(_availableScenes);
  }
  // Also reached with no list or no candidates; the queue is then empty and the menu is loaded.
  LoadNextGame();
}

void MiniGamesData::LoadNextGame() {
  if (!_availableScenes.empty()) {
    // Taken out of the queue before loading, so the next call moves on to the following game. This
    // local ends on return, which is why Load gives its callback a copy.
    Data next = std::move(_availableScenes.front());
    _availableScenes.erase(_availableScenes.begin());
    next.Load();
    return;
  }
  Log::Info("No scenes to load loading menu");
  LoadMenu();
}

void MiniGamesData::LoadMenu() { SceneHelper::LoadSceneFade(menuScene, LoadSceneMode::Single, kFadeSeconds, kBlack); }

// Relies on the ascending order left by StartNewLevel: the first match going up is the nearest
// locked game, the first going down the latest unlocked. With unlock levels 0, 3, 7 and 9, all
// with pictures, level 5 gives 7 as next and 3 as last.
void MiniGamesData::SetGameToUnlock() {
  std::vector<Data>* list = dataList();
  if (!list || list->empty()) return;
  const int32_t level = LevelsManager::CurrentLevel();
  int32_t next = -1;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].unlockLevel > level && (*list)[i].sprite) {
      next = static_cast<int32_t>(i);
      break;
    }
  }
  Log::Info(std::to_string(next) + " - CurrentLevel - " + std::to_string(level));
  if (next < 0) {
    // Nothing is left to unlock. Pointing both picks at the same entry is the mark that
    // UpdateCurrentGameUnlockPercent reads as everything unlocked.
    _lastGameUnLocked = &list->back();
    _currentGameToUnlock = &list->back();
    currentGameToUnlockSprite.Set(nullptr, SpriteValue(coinsRewardSprite));
    return;
  }
  int32_t last = -1;
  for (size_t i = list->size(); i-- > 0;) {
    if ((*list)[i].unlockLevel <= level && (*list)[i].sprite) {
      last = static_cast<int32_t>(i);
      break;
    }
  }
  if (last < 0) last = 0;
  _lastGameUnLocked = &(*list)[static_cast<size_t>(last)];
  _currentGameToUnlock = &(*list)[static_cast<size_t>(next)];
  currentGameToUnlockName.Set(nullptr, Value(_currentGameToUnlock->name));
  currentGameToUnlockSprite.Set(nullptr, SpriteValue(_currentGameToUnlock->sprite));
}

void MiniGamesData::UpdateCurrentGameUnlockPercent() {
  if (!_currentGameToUnlock || !_lastGameUnLocked) {
    Log::Error("MiniGamesData: UpdateCurrentGameUnlockPercent before SetGameToUnlock", this);
    return;
  }
  if (_currentGameToUnlock == _lastGameUnLocked) {
    previousGameToUnlockPercent.Set(nullptr, Value(1.0f));
    currentGameToUnlockPercent.Set(nullptr, Value(1.0f));
    allUnlocked.Set(nullptr, Value(true));
    return;
  }
  // Levels gained since the last unlock, over the levels between the two unlocks. With last 3,
  // next 7 and level 5, d is 2 and span 4, so the previous value is 0.25 and the current 0.5. The
  // d >= 2 test keeps the previous value from going below 0 when d is 0.
  const int32_t d = LevelsManager::CurrentLevel() - _lastGameUnLocked->unlockLevel;
  const auto span = static_cast<float>(_currentGameToUnlock->unlockLevel - _lastGameUnLocked->unlockLevel);
  previousGameToUnlockPercent.Set(nullptr, Value(d >= 2 ? static_cast<float>(d - 1) / span : 0.0f));
  currentGameToUnlockPercent.Set(nullptr, Value(static_cast<float>(d) / span));
  allUnlocked.Set(nullptr, Value(false));
}

}  // namespace kitout
