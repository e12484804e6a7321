#pragma once
// AnimationPlayer: plays the states of an AnimationController on the object tree it sits on.
//
// Each layer plays one state (starting with its default state). Time runs at deltaTime times the
// player's speed times the state's speed; the normalised time is time / clip length and keeps growing
// past 1 (its whole part counts the loops); a looping clip is sampled in its current loop, a
// non-looping one holds its last frame. Layers apply in order, each over the previous by its weight.
// A cross-fade blends the old state into the new one over the given seconds.
//
// The controller can be swapped at run time (every layer restarts in its default state); the one it
// had when it woke (or, without one, the first one given) is the default controller, which ResetToDefaultController restores.
// While a cutscene drives the player (SetExternalDriver), its own states are not applied.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Transform;

class AnimationPlayer final : public Component {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  struct StateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
  };

  const AnimationControllerPtr& Controller() const { return m_controller; }
  // Swaps the controller; layers restart in their default states.
  void SetController(AnimationControllerPtr controller);
  const AnimationControllerPtr& DefaultController() const { return m_defaultController; }
  void ResetToDefaultController() { SetController(m_defaultController); }
  // The controller named by a content asset (a scene's {"asset": "Folder/Name"}); the asset while it
  // is the one playing, else nullptr.
  AnimationControllerData* ControllerAsset() const;
  void SetControllerAsset(AnimationControllerData* asset);

  float Speed() const { return m_speed; }
  void SetSpeed(float s) { m_speed = s; }

  // Plays a state on a layer (-1: the first layer that has it) from a normalised time; kKeepTime
  // starts at 0, or keeps the time when the state already plays. False for an unknown state.
  bool Play(std::string_view state, int32_t layer = -1, float normalizedTime = kKeepTime);
  // Play(state) for callback lists wired by designers.
  void PlayState(std::string state) { Play(state); }
  bool CrossFade(std::string_view state, float seconds, int32_t layer = -1, float normalizedTime = kKeepTime);
  // Plays a clip that is not a state of the controller (a character's one-off action) on a layer.
  void PlayClip(AnimationClipPtr clip, int32_t layer = 0, float seconds = 0.0f, float speed = 1.0f);
  // Back to the layer's default state (over `seconds`).
  void ResetLayer(int32_t layer, float seconds = 0.0f);

  StateInfo GetCurrentStateInfo(int32_t layer) const;
  int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
  float GetLayerWeight(int32_t layer) const;
  void SetLayerWeight(int32_t layer, float weight);

  // Float parameters: written by clip tracks that animate a non-transform property, or by code.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);

  // Advances by dt and applies the result (Update does this each frame).
  void Advance(float dt);
  // Applies a clip at a time with a weight, as a cutscene does.
  void SampleClip(const AnimationClip& clip, float time, float weight = 1.0f);
  void SetExternalDriver(const void* driver) { m_driver = driver; }
  const void* ExternalDriver() const { return m_driver; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Playing {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
    float time = 0.0f;
  };
  struct LayerState {
    Playing current;
    Playing previous;
    float fadeLength = 0.0f;
    float fadeElapsed = 0.0f;
    float weight = 1.0f;
  };
  struct Param {
    std::string name;
    float value = 0.0f;
  };

  void ResetLayers();
  void StartOnLayer(LayerState& layer, Playing next, float fade);
  void Apply(const Playing& p, float weight);
  Transform* Resolve(const std::string& path) const;

  AnimationControllerPtr m_controller;
  AnimationControllerPtr m_defaultController;
  Ref<AnimationControllerData> m_controllerAsset;
  std::vector<LayerState> m_layers;
  std::vector<Param> m_params;
  const void* m_driver = nullptr;
  float m_speed = 1.0f;
};

}  // namespace kitout
