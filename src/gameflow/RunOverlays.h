#pragma once
// RunOverlays: the run's world-anchored overlays, handed out by the Level's pooled overlay windows.
// - A bubble over the runner for every piece it picks up after the choice: the piece's picture from the
//   interface atlas ("<uniform type>_<slot>"), crossed out in wrongColor when the piece is wrong.
// - A pulsing marker over the finish chunk, where the job's mini-game waits, from the choice until the
//   run ends (it is switched off then, which returns it to its pool).
// - A bar with a text bubble over the runner: the run's progress towards the finish, and how many
//   pieces of the chosen uniform it wears ("2/4"); it completes (and returns to its pool) when the run
//   ends.
// The run ends with EndRun (scene scripts call it at the finish and when the level is decided) or
// once the level is decided.
// Missing windows or pictures leave that overlay out. Listens to the uniform-selected event
// (onUniformSet) and to the inventory's equip announcements from creation to destruction. Main thread
// only.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"

namespace kitout {

class BaseEvent;
class Transform;

class RunOverlays final : public Component {
 public:
  std::string onUniformSet;
  Ref<Transform> runner;  // the player character when empty
  float bubbleLifeTime = 0.6f;
  glm::vec2 bubbleOffset{0.0f, 2.4f};
  Color rightColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color wrongColor{1.0f, 0.8f, 0.8f, 1.0f};
  Color markerColor{1.0f, 1.0f, 1.0f, 1.0f};
  float barUpdateRate = 0.25f;

  void OnEquip(SceneObject* character, int32_t itemUuid);
  // Takes the marker back and lets the bar complete.
  void EndRun();
  bool RunEnded() const;
  // The run's progress from the start to the finish, 0..1; 1 once the run has ended.
  float RunProgress() const;
  // "<right pieces worn>/<pieces of the uniform>".
  std::string WornText() const;
  SceneObject* Marker() const { return m_marker.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnUniformSet(const BaseEvent& event);
  Transform* Runner() const;

  std::string m_uniformType;
  Ref<SceneObject> m_marker;
  float m_startZ = 0.0f;
  bool m_ended = false;
  ListenerId m_onEquip = 0;
};

}  // namespace kitout
