/*
 * Turns requests to play clips on character layers into calls on one AnimationPlayer. A request
 * passes through an optional mask, whose filtered clip is cached, and then lands on a player layer
 * numbered after those of the controller. Separately, Update copies the character's movement into
 * the player's float parameters. Awake looks up the player and the character, and without a player
 * the calls that play, reset or swap do nothing or return false.
 */
#include "platform/script/CharacterAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutsceneData.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/script/Character.h"

namespace kitout {

bool AvatarMask::Includes(const std::string& path) const {
  for (const std::string& part : bodyParts) {
    if (path == part) return true;
    // The slash check stops a part from matching a longer sibling name: "Spine" takes
    // "Spine/Arm.L" but not "Spine2". An empty part takes every path.
    if (part.empty() || (path.size() > part.size() && path.compare(0, part.size(), part) == 0 && path[part.size()] == '/'))
      return true;
  }
  return false;
}

AnimationClipPtr AvatarMask::Filter(const AnimationClip& clip) const {
  auto out = std::make_shared<AnimationClip>(clip.Name(), clip.Length(), clip.Loop());
  for (const auto& track : clip.Tracks())
    if (track.target == AnimatedProperty::Parameter || Includes(track.path)) out->AddTrack(track.path, track.property, track.curve);
  return out;
}

void CharacterAnimator::Awake() {
  if (!animation) animation = GetComponentInChildren<AnimationPlayer>(true);
  m_character = GetComponent<Character>();
}

AnimationPlayer* CharacterAnimator::Player() const { return animation.Get(); }

// Character layers are numbered from the end of the controller's own: with 2 controller layers,
// Layer2 (value 1) maps to 3. The controller is asked on each call, since swapping it can move the
// base.
int32_t CharacterAnimator::PlayerLayer(CharacterAnimationLayer layer) const {
  const AnimationPlayer* p = Player();
  const int32_t base = p && p->Controller() ? p->Controller()->LayerCount() : 0;
  return base + std::clamp(static_cast<int32_t>(layer), 0, kCharacterLayers - 1);
}

AnimationClipPtr CharacterAnimator::MaskedClip(const AnimationClipPtr& clip, const AvatarMask& mask) {
  // Both pointers form the key, so playing the same clip with the same mask again returns the same
  // filtered clip object instead of another copy.
  for (const Masked& m : m_masked)
    if (m.source == clip.get() && m.mask == &mask) return m.filtered;
  Masked m{clip.get(), &mask, clip, mask.Filter(*clip)};
  m_masked.push_back(m);
  return m.filtered;
}

bool CharacterAnimator::SetState(AnimationClipPtr clip, CharacterAnimationLayer layer, const AvatarMask* mask, float weight,
                                 float transitionTime, float speed) {
  AnimationPlayer* p = Player();
  if (!p || !clip) return false;
  if (mask) clip = MaskedClip(clip, *mask);
  const int32_t index = PlayerLayer(layer);
  // A negative fade becomes 0, and a NaN or infinite speed becomes 1.
  p->PlayClip(std::move(clip), index, std::max(transitionTime, 0.0f), std::isfinite(speed) ? speed : 1.0f);
  p->SetLayerWeight(index, weight);
  return true;
}

bool CharacterAnimator::SetState(const CharacterState* state, CharacterAnimationLayer layer, const AvatarMask* mask,
                                 float weight, float transitionTime, float speed) {
  if (!state || !state->clip) return false;
  return SetState(state->clip->Clip(), layer, mask, weight, transitionTime, speed * state->speed);
}

void CharacterAnimator::ResetState(CharacterAnimationLayer layer, float transitionTime) {
  if (AnimationPlayer* p = Player()) p->ResetLayer(PlayerLayer(layer), std::max(transitionTime, 0.0f));
}

void CharacterAnimator::ChangeController(const AnimationControllerData* controller) {
  if (controller) ChangeController(controller->Controller());
}

void CharacterAnimator::ChangeController(AnimationControllerPtr controller) {
  AnimationPlayer* p = Player();
  if (p && controller) p->SetController(std::move(controller));
}

void CharacterAnimator::ResetControllerToDefault() {
  if (AnimationPlayer* p = Player()) p->ResetToDefaultController();
}

bool CharacterAnimator::BindToCutscene(CutscenePlayer* cutscene, CutsceneData* asset, int32_t track) {
  AnimationPlayer* p = Player();
  if (!p || !cutscene) return false;
  // The reset comes before the binding is tried, so a refused track still leaves the player on its
  // default controller.
  p->ResetToDefaultController();
  if (asset && cutscene->AssetData() != asset) cutscene->SetAssetData(asset);
  return cutscene->SetBinding(track, p);
}

void CharacterAnimator::Update() {
  AnimationPlayer* p = Player();
  const Character* c = m_character.Get();
  if (!p || !c) return;
  const glm::vec3 v = c->Velocity();
  // Height is left out here because it has its own parameter: a velocity of (3, -5, 4) gives a
  // Speed of 5.
  p->SetFloat("Speed", std::sqrt(v.x * v.x + v.z * v.z));
  p->SetFloat("VerticalSpeed", c->VerticalSpeed());
  p->SetFloat("Grounded", c->IsGrounded() ? 1.0f : 0.0f);
}

}  // namespace kitout
