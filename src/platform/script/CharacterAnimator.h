#pragma once
// CharacterAnimator: the character's animation, over an AnimationPlayer on its object or children.
//
// The player's controller gives the base animation (idle, run, ...). While enabled, the animator feeds
// the character's locomotion into the player's float parameters each frame: "Speed" (horizontal speed,
// metres per second), "VerticalSpeed" and "Grounded" (1 or 0). Disabling the animator stops the
// feeding only; the player keeps what it plays.
//
// On top of the controller's layers sit three character layers, where actions play one-off states:
// a clip (or a CharacterState asset) with a weight, a cross-fade time and a speed, optionally through
// an AvatarMask that keeps only the tracks of the listed body parts. Resetting a layer fades its state
// out. Swapping the controller restarts every layer (the character layers go quiet);
// ResetControllerToDefault brings back the controller the player woke with. A cutscene can take over
// the player through one of its animation tracks.
//
// The smart-head flag says whether the head turns towards points of interest by itself; the
// front-end's rig reads it (the model has no head rig here).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/data/DataAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class AnimationClipData;
class AnimationControllerData;
class AnimationPlayer;
class Character;
class CutsceneData;
class CutscenePlayer;

enum class CharacterAnimationLayer : int32_t { Layer1 = 0, Layer2 = 1, Layer3 = 2 };

// The body parts a masked state animates: transform paths under the player's object ("Spine/Arm.L").
// A track is kept when its path is a listed part or lies under one; float parameter tracks always are.
class AvatarMask final : public DataAsset {
 public:
  std::vector<std::string> bodyParts;

  bool Includes(const std::string& path) const;
  // A copy of `clip` with only the tracks this mask keeps.
  AnimationClipPtr Filter(const AnimationClip& clip) const;
};

// A state that actions play on a character layer.
class CharacterState final : public DataAsset {
 public:
  AnimationClipData* clip = nullptr;
  float speed = 1.0f;  // multiplies the speed the action gives
};

class CharacterAnimator final : public Component {
 public:
  static constexpr int32_t kCharacterLayers = 3;

  // Designer data: the player to drive (none: the first one on the object or its children).
  Ref<AnimationPlayer> animation;
  bool useSmartHeadIK = true;

  AnimationPlayer* Player() const;
  // The player's layer that a character layer maps to.
  int32_t PlayerLayer(CharacterAnimationLayer layer) const;

  // Plays `clip` on a character layer; false without a player or clip.
  bool SetState(AnimationClipPtr clip, CharacterAnimationLayer layer, const AvatarMask* mask = nullptr,
                float weight = 1.0f, float transitionTime = 0.25f, float speed = 1.0f);
  bool SetState(const CharacterState* state, CharacterAnimationLayer layer, const AvatarMask* mask = nullptr,
                float weight = 1.0f, float transitionTime = 0.25f, float speed = 1.0f);
  // Fades the layer's state out over `transitionTime`.
  void ResetState(CharacterAnimationLayer layer, float transitionTime = 0.25f);

  // Rebuilds the animation with another controller (none keeps the current one).
  void ChangeController(const AnimationControllerData* controller);
  void ChangeController(AnimationControllerPtr controller);
  void ResetControllerToDefault();

  // Resets to the default controller, then binds the player to animation track `track` of `cutscene`
  // (given `asset`, the cutscene plays that timeline). False when the track cannot take the player.
  bool BindToCutscene(CutscenePlayer* cutscene, CutsceneData* asset, int32_t track);

  bool SmartHeadIK() const { return useSmartHeadIK; }
  void SetSmartHeadIK(bool on) { useSmartHeadIK = on; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Masked {
    const AnimationClip* source = nullptr;
    const AvatarMask* mask = nullptr;
    AnimationClipPtr keepAlive;  // the source, so its address is not reused while cached
    AnimationClipPtr filtered;
  };
  AnimationClipPtr MaskedClip(const AnimationClipPtr& clip, const AvatarMask& mask);

  Ref<Character> m_character;
  std::vector<Masked> m_masked;
};

}  // namespace kitout
