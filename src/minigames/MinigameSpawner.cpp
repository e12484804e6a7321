#include "minigames/MinigameSpawner.h"

#include "platform/script/EventDispatcher.h"

namespace kitout {

void MinigameSpawner::Awake() {
  for (MiniGameData& entry : miniGames) entry.Initialize(this);
}

void MinigameSpawner::MiniGameData::Initialize(const Object* owner) {
  EventDispatcher* events = EventDispatcher::Instance();
  if (!events) return;
  // The entry lives inside its component's list, which is not resized after loading, so the pointer
  // stays valid for as long as the owner does.
  events->Subscribe(spawnEventName, owner, [this](SceneObject* invoker) { SpawnMiniGame(invoker); });
}

void MinigameSpawner::MiniGameData::SpawnMiniGame(SceneObject* /*invoker*/) {
  const auto count = static_cast<int32_t>(templates.size());
  if (count == 0) return;
  // A stored index beyond a list shortened since (by code) starts the turn again.
  if (_currentMiniGameIndex < 0 || _currentMiniGameIndex >= count) _currentMiniGameIndex = 0;
  const TemplateReference& next = templates[static_cast<size_t>(_currentMiniGameIndex)];
  _currentMiniGameIndex = _currentMiniGameIndex + 1 < count ? _currentMiniGameIndex + 1 : 0;
  if (!next.templateName.empty()) next.InstantiateTemplate();
}

}  // namespace kitout
