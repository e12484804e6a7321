#pragma once
// AnimationClip: keyframed curves that animate properties of an object tree over `length` seconds.
// A track names the animated object by a path relative to the player's object ("" is the object
// itself, "Arm/Hand" a descendant) and the property:
//   "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z"  the transform;
//   any other name                                                        a float parameter of the player
// (read by game code with AnimationPlayer::GetFloat).
// Unknown paths are skipped when sampled (designer data may name objects that are gone).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Curve.h"

namespace kitout {

enum class AnimatedProperty : int32_t {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  Parameter,
};

class AnimationClip {
 public:
  struct Track {
    std::string path;
    std::string property;
    AnimatedProperty target = AnimatedProperty::Parameter;
    Curve curve;
  };

  AnimationClip() = default;
  explicit AnimationClip(std::string name, float length = 1.0f, bool loop = false)
      : m_name(std::move(name)), m_length(length > 0.0f ? length : 0.0f), m_loop(loop) {}

  const std::string& Name() const { return m_name; }
  // Seconds; a clip of no length shows its first frame.
  float Length() const { return m_length; }
  void SetLength(float seconds) { m_length = seconds > 0.0f ? seconds : 0.0f; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool v) { m_loop = v; }

  void AddTrack(std::string path, std::string property, Curve curve);
  const std::vector<Track>& Tracks() const { return m_tracks; }

  static AnimatedProperty ParseProperty(const std::string& property);

 private:
  std::string m_name;
  float m_length = 1.0f;
  bool m_loop = false;
  std::vector<Track> m_tracks;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// AnimationController: the states an animation player can play, by layer and name.
class AnimationController {
 public:
  struct State {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
  };
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::string defaultState;  // empty: the first state
    float defaultWeight = 1.0f;
  };

  AnimationController() = default;
  explicit AnimationController(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  // Adds a layer and returns its index.
  int32_t AddLayer(std::string name, float weight = 1.0f);
  // Adds a state to a layer (layer 0 is made when there is none); false for an unknown layer.
  bool AddState(int32_t layer, std::string name, AnimationClipPtr clip, float speed = 1.0f);
  bool SetDefaultState(int32_t layer, std::string name);
  const std::vector<Layer>& Layers() const { return m_layers; }
  int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
  const State* FindState(int32_t layer, std::string_view name) const;
  const State* DefaultState(int32_t layer) const;

 private:
  std::string m_name;
  std::vector<Layer> m_layers;
};

using AnimationControllerPtr = std::shared_ptr<const AnimationController>;

}  // namespace kitout
