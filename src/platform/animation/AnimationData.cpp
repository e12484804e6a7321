// Building the run-time clips, controllers and timelines from their designer data.
#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/CutsceneData.h"
#include "platform/engine/Log.h"

namespace kitout {
namespace {

// Shared by the three builders below, so a clip, controller or cutscene with an empty name is
// named the same way.
std::string NameOr(const std::string& name, const DataAsset& asset) { return name.empty() ? asset.ResourcePath() : name; }

}  // namespace

// The cache is mutable so that this const getter can fill it. Until OnAfterLoad clears it,
// repeated calls return the same pointer. Controllers built earlier hold their own shared
// reference and keep the old clip after a reload.
AnimationClipPtr AnimationClipData::Clip() const {
  if (m_clip) return m_clip;
  auto clip = std::make_shared<AnimationClip>(NameOr(name, *this), length, loop);
  for (const TrackData& t : tracks) clip->AddTrack(t.path, t.property, t.curve);
  m_clip = std::move(clip);
  return m_clip;
}

// Repeated calls must return the same pointer, because AnimationPlayer::ControllerAsset compares
// it with the controller in use.
AnimationControllerPtr AnimationControllerData::Controller() const {
  if (m_controller) return m_controller;
  auto controller = std::make_shared<AnimationController>(NameOr(name, *this));
  for (const LayerData& l : layers) {
    const int32_t layer = controller->AddLayer(l.name, l.weight);
    // A state without a clip is still added, so it can be found and started by name.
    for (const StateData& s : l.states) controller->AddState(layer, s.name, s.clip ? s.clip->Clip() : nullptr, s.speed);
    // The states must be in place first, since SetDefaultState looks the name up among them.
    if (!l.defaultState.empty() && !controller->SetDefaultState(layer, l.defaultState))
      Log::Warning("Animation controller '" + controller->Name() + "': layer '" + l.name + "' has no state '" +
                   l.defaultState + "' to start in");
  }
  m_controller = std::move(controller);
  return m_controller;
}

CutsceneAssetPtr CutsceneData::Cutscene() const {
  if (m_cutscene) return m_cutscene;
  auto cutscene = std::make_shared<CutsceneAsset>(NameOr(name, *this));
  for (const TrackData& t : tracks) {
    const int32_t track = cutscene->AddTrack(t.name, t.kind);
    for (const ClipData& c : t.clips) {
      CutsceneAsset::TimelineClip clip{c.start, c.duration, c.clipIn, c.clip ? c.clip->Clip() : nullptr};
      // The track index was just returned by AddTrack, so a refusal here can only come from the
      // duration.
      if (!cutscene->AddClip(track, clip))
        Log::Warning("Cutscene '" + cutscene->Name() + "': track '" + t.name + "' has a clip of negative duration");
    }
  }
  m_cutscene = std::move(cutscene);
  return m_cutscene;
}

}  // namespace kitout
