#pragma once
// MiniGamePlayer: how the autoplay bot plays the mini-game placed at the end of a run, through the
// pointer only. It knows the game's mini-games by the name of their root ("Door Kick Mini Game" plays
// as "Door Kick") and reads what a player would see: where the bomb's next component is, where the
// sling rests, where the stretcher and the ambulance are. An unknown mini-game gets steady taps in the
// middle of the screen. Each step of play is a decision that can go wrong with the error rate: a tap
// left out, a wrong bomb component, a short throw, a stretcher pulled the wrong way, the gun not held.
//
// Pointing at the world waits until the camera has settled (the view blends from the runner to the
// mini-game's camera), so screen points are read from the final view.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

namespace kitout {
class ScriptedInput;
class SceneObject;
}  // namespace kitout

namespace kitout::autoplay {

class BotDecider;

class MiniGamePlayer {
 public:
  // The game's name of a placed mini-game's root: its object name without " Mini Game".
  static std::string NameOf(const SceneObject* root);

  void Start(SceneObject* root, int64_t frame);
  void Stop() { m_root = nullptr; }
  bool Playing() const { return m_root.Get() != nullptr; }
  SceneObject* Root() const { return m_root.Get(); }
  const std::string& Name() const { return m_name; }
  // Success or failure once the mini-game shows one, read from its panels.
  std::optional<bool> Outcome() const;

  // One frame of play after frame `frame` ran: schedules input for the frames to come.
  void Play(ScriptedInput& input, int64_t frame, BotDecider& decide);

 private:
  enum class Kind { Tap, Bomb, Throw, Hold, Stretcher };
  bool CameraSettled(int64_t frame);
  void Tap(ScriptedInput& input, int64_t frame, BotDecider& decide);
  void Bomb(ScriptedInput& input, int64_t frame, BotDecider& decide);
  void Throw(ScriptedInput& input, int64_t frame, BotDecider& decide);
  void Hold(ScriptedInput& input, int64_t frame, BotDecider& decide);
  void Stretcher(ScriptedInput& input, int64_t frame, BotDecider& decide);

  Ref<SceneObject> m_root;
  std::string m_name;
  Kind m_kind = Kind::Tap;
  int64_t m_startFrame = 0;
  int64_t m_busyUntil = 0;  // no new step is scheduled before this frame
  glm::vec2 m_lastView{0.0f};
  int m_settledFrames = 0;
};

}  // namespace kitout::autoplay
