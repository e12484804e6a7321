/*
 * Describes the animation types to the registry, so designer data can name them, fill in their
 * values and call some of their methods. Clip, controller and cutscene assets are plain fields
 * written straight into the data objects, with their nested tracks, layers and states as records.
 * The two players instead go through getters and setters, so a loaded value has the same effects
 * as a call from code. The run-time objects built from the assets are not registered.
 */
#include "platform/animation/AnimationRegistration.h"

#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutsceneData.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace kitout {
// The quoted names are what designer data is written with, so renaming one breaks existing content
// even though the code still compiles.
void RegisterAnimationTypes(TypeRegistry& r) {
  r.Enum<CutscenePlayer::WrapMode>("CutsceneWrapMode")
      .Member("Hold", CutscenePlayer::WrapMode::Hold).Member("Loop", CutscenePlayer::WrapMode::Loop)
      .Member("None", CutscenePlayer::WrapMode::None);
  r.Enum<CutsceneAsset::TrackKind>("CutsceneTrackKind")
      .Member("Animation", CutsceneAsset::TrackKind::Animation).Member("Activation", CutsceneAsset::TrackKind::Activation);

  // Clips, controllers and timelines as content assets.
  r.Record<AnimationClipData::TrackData>("AnimationClipTrack")
      .Field("path", &AnimationClipData::TrackData::path)
      .Field("property", &AnimationClipData::TrackData::property)
      .Field("curve", &AnimationClipData::TrackData::curve);
  // Only the designer's fields are listed. The cached run-time clip is left out because Clip()
  // derives it from them.
  r.Class<AnimationClipData, DataAsset>("AnimationClip")
      .Field("name", &AnimationClipData::name)
      .Field("length", &AnimationClipData::length)
      .Field("loop", &AnimationClipData::loop)
      .Field("tracks", &AnimationClipData::tracks);
  // The clip is a pointer to another asset, which may be filled in before that asset is complete;
  // this is why the controller is built on first use.
  r.Record<AnimationControllerData::StateData>("AnimationControllerState")
      .Field("name", &AnimationControllerData::StateData::name)
      .Field("clip", &AnimationControllerData::StateData::clip)
      .Field("speed", &AnimationControllerData::StateData::speed);
  r.Record<AnimationControllerData::LayerData>("AnimationControllerLayer")
      .Field("name", &AnimationControllerData::LayerData::name)
      .Field("weight", &AnimationControllerData::LayerData::weight)
      .Field("defaultState", &AnimationControllerData::LayerData::defaultState)
      .Field("states", &AnimationControllerData::LayerData::states);
  r.Class<AnimationControllerData, DataAsset>("AnimationController")
      .Field("name", &AnimationControllerData::name)
      .Field("layers", &AnimationControllerData::layers);
  // Holds the timing of one timeline entry; the clip pointer may stay null, as it does for
  // activation tracks.
  r.Record<CutsceneData::ClipData>("CutsceneClip")
      .Field("start", &CutsceneData::ClipData::start)
      .Field("duration", &CutsceneData::ClipData::duration)
      .Field("clipIn", &CutsceneData::ClipData::clipIn)
      .Field("clip", &CutsceneData::ClipData::clip);
  r.Record<CutsceneData::TrackData>("CutsceneTrack")
      .Field("name", &CutsceneData::TrackData::name)
      .Field("kind", &CutsceneData::TrackData::kind)
      .Field("clips", &CutsceneData::TrackData::clips);
  r.Class<CutsceneData, DataAsset>("Cutscene")
      .Field("name", &CutsceneData::name)
      .Field("tracks", &CutsceneData::tracks);

  // "controller" and "asset" are content assets by resource path ({"asset": "Anim/Door"}).
  r.Class<AnimationPlayer>("AnimationPlayer")
      .Property("controller", &AnimationPlayer::ControllerAsset, &AnimationPlayer::SetControllerAsset)
      .Property("speed", &AnimationPlayer::Speed, &AnimationPlayer::SetSpeed)
      .Method("Play", &AnimationPlayer::PlayState)
      .Method("ResetToDefaultController", &AnimationPlayer::ResetToDefaultController);
  // Asset and bindings may be set in either order: SetBindings stores objects unchecked while
  // there is no asset, and SetAsset checks them once there is one.
  r.Class<CutscenePlayer>("CutscenePlayer")
      .Property("asset", &CutscenePlayer::AssetData, &CutscenePlayer::SetAssetData)
      .Property("bindings", &CutscenePlayer::Bindings, &CutscenePlayer::SetBindings)
      .Property("wrapMode", &CutscenePlayer::GetWrapMode, &CutscenePlayer::SetWrapMode)
      .Property("playOnAwake", &CutscenePlayer::PlayOnAwake, &CutscenePlayer::SetPlayOnAwake)
      .Method("Play", &CutscenePlayer::Play)
      .Method("Pause", &CutscenePlayer::Pause)
      .Method("Resume", &CutscenePlayer::Resume)
      .Method("Stop", &CutscenePlayer::Stop);
}

}  // namespace kitout
