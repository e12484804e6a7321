#include "platform/animation/AnimationRegistration.h"

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterAnimationTypes(TypeRegistry& r) {
  r.Enum<CutscenePlayer::WrapMode>("CutsceneWrapMode")
      .Member("Hold", CutscenePlayer::WrapMode::Hold).Member("Loop", CutscenePlayer::WrapMode::Loop)
      .Member("None", CutscenePlayer::WrapMode::None);
  // Controllers, clips and timelines are assets given by code or by the loaders of their own files.
  r.Class<AnimationPlayer>("AnimationPlayer")
      .Property("speed", &AnimationPlayer::Speed, &AnimationPlayer::SetSpeed)
      .Method("Play", &AnimationPlayer::PlayState)
      .Method("ResetToDefaultController", &AnimationPlayer::ResetToDefaultController);
  r.Class<CutscenePlayer>("CutscenePlayer")
      .Property("wrapMode", &CutscenePlayer::GetWrapMode, &CutscenePlayer::SetWrapMode)
      .Property("playOnAwake", &CutscenePlayer::PlayOnAwake, &CutscenePlayer::SetPlayOnAwake)
      .Method("Play", &CutscenePlayer::Play)
      .Method("Pause", &CutscenePlayer::Pause)
      .Method("Resume", &CutscenePlayer::Resume)
      .Method("Stop", &CutscenePlayer::Stop);
}

}  // namespace kitout
