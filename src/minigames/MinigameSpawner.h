#pragma once
// MinigameSpawner: places template objects in turn whenever a named event of the script package
// fires. Each entry of miniGames listens to its own event name; every event places the entry's next
// template at the scene root (0, 1, 2, 0, ...). An empty template slot places nothing but still takes
// its turn. The turn is not persisted: a new scene starts at the first template.
//
// The entries subscribe when the component is created; nothing unsubscribes (the dispatcher drops
// subscribers whose owner has been freed, and every entry's subscription is owned by this component).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/TemplateReference.h"
#include "platform/engine/Component.h"

namespace kitout {

class MinigameSpawner : public Component {
 public:
  class MiniGameData {
   public:
    std::vector<TemplateReference> templates;
    // Event name of the script package's dispatcher.
    std::string spawnEventName;

    // Subscribes SpawnMiniGame to spawnEventName, for as long as `owner` lives.
    void Initialize(const Object* owner);
    // Places templates[index] at the scene root (when set) and moves the index on.
    void SpawnMiniGame(SceneObject* invoker);

    int32_t CurrentMiniGameIndex() const { return _currentMiniGameIndex; }

   private:
    int32_t _currentMiniGameIndex = 0;
  };

  std::vector<MiniGameData> miniGames;

 protected:
  void Awake() override;
};

}  // namespace kitout
