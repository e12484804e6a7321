#include "platform/animation/AnimationRegistration.h"

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/AssetLibrary.h"

namespace kitout {
void RegisterAnimationTypes(TypeRegistry& r) {
  r.Enum<CutscenePlayer::WrapMode>("CutsceneWrapMode")
      .Member("Hold", CutscenePlayer::WrapMode::Hold).Member("Loop", CutscenePlayer::WrapMode::Loop)
      .Member("None", CutscenePlayer::WrapMode::None);
  // Controllers and timelines are named assets of the run (AssetLibrary), made by code or loaders.
  r.Class<AnimationPlayer>("AnimationPlayer")
      .Property("controller", [](const AnimationPlayer& p) { return p.Controller() ? p.Controller()->Name() : std::string(); },
                [](AnimationPlayer& p, std::string name) {
                  p.SetController(AssetLibrary<const AnimationController>::FindNamed(name, "animation controller"));
                })
      .Property("speed", &AnimationPlayer::Speed, &AnimationPlayer::SetSpeed)
      .Method("Play", &AnimationPlayer::PlayState)
      .Method("ResetToDefaultController", &AnimationPlayer::ResetToDefaultController);
  r.Class<CutscenePlayer>("CutscenePlayer")
      .Property("asset", [](const CutscenePlayer& p) { return p.Asset() ? p.Asset()->Name() : std::string(); },
                [](CutscenePlayer& p, std::string name) { p.SetAsset(AssetLibrary<const CutsceneAsset>::FindNamed(name, "cutscene")); })
      .Property("wrapMode", &CutscenePlayer::GetWrapMode, &CutscenePlayer::SetWrapMode)
      .Property("playOnAwake", &CutscenePlayer::PlayOnAwake, &CutscenePlayer::SetPlayOnAwake)
      .Method("Play", &CutscenePlayer::Play)
      .Method("Pause", &CutscenePlayer::Pause)
      .Method("Resume", &CutscenePlayer::Resume)
      .Method("Stop", &CutscenePlayer::Stop);
}

}  // namespace kitout
