#pragma once
// AnimationControllerData: an animation controller written as designer data (an *.asset.json of type
// "AnimationController"): layers of named states, each playing a clip asset at a speed. Controller()
// builds the run-time controller on first use (see AnimationClipData for why it waits).
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationClipData.h"
#include "platform/data/DataAsset.h"

namespace kitout {

class AnimationControllerData final : public DataAsset {
 public:
  struct StateData {
    std::string name;
    AnimationClipData* clip = nullptr;  // none: the state shows nothing
    float speed = 1.0f;
  };
  struct LayerData {
    std::string name;
    float weight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<StateData> states;
  };

  std::string name;  // empty: the resource path
  std::vector<LayerData> layers;

  // The controller these fields describe (one object however many players use it). A default state
  // that names no state of its layer is reported and falls back to the layer's first state.
  AnimationControllerPtr Controller() const;
  void OnAfterLoad() override { m_controller.reset(); }

 private:
  mutable AnimationControllerPtr m_controller;
};

}  // namespace kitout
