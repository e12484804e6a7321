#pragma once
// Cutscenes: a CutsceneAsset is a timeline of tracks; a CutscenePlayer plays one on the scene through
// the objects bound to its tracks.
//   Animation tracks play their clips on the bound AnimationPlayer (which stops applying its own
//   states while the cutscene plays and gets them back when it stops);
//   activation tracks switch the bound object on while a clip covers the time, off otherwise.
// Time runs on game time. At the end: None stops (bindings released), Hold keeps the last frame,
// Loop starts again. Tracks are addressed by index (the asset's output tracks, in order).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"

namespace kitout {

class AnimationPlayer;
class CutsceneData;

class CutsceneAsset {
 public:
  enum class TrackKind : int32_t { Animation = 0, Activation = 1 };
  struct TimelineClip {
    float start = 0.0f;
    float duration = 1.0f;
    float clipIn = 0.0f;  // time inside the animation clip at the clip's start
    AnimationClipPtr clip;  // animation tracks only
  };
  struct Track {
    std::string name;
    TrackKind kind = TrackKind::Animation;
    std::vector<TimelineClip> clips;
  };

  CutsceneAsset() = default;
  explicit CutsceneAsset(std::string name) : m_name(std::move(name)) {}
  const std::string& Name() const { return m_name; }
  // Returns the new track's index.
  int32_t AddTrack(std::string name, TrackKind kind);
  bool AddClip(int32_t track, const TimelineClip& clip);
  const std::vector<Track>& Tracks() const { return m_tracks; }
  int32_t TrackCount() const { return static_cast<int32_t>(m_tracks.size()); }
  // The end of the last clip.
  float Duration() const;

 private:
  std::string m_name;
  std::vector<Track> m_tracks;
};

using CutsceneAssetPtr = std::shared_ptr<const CutsceneAsset>;

class CutscenePlayer final : public Component {
 public:
  enum class WrapMode : int32_t { Hold = 0, Loop = 1, None = 2 };
  enum class State : int32_t { Stopped = 0, Playing = 1, Paused = 2 };

  const CutsceneAssetPtr& Asset() const { return m_asset; }
  // Replaces the timeline (stopping the old one); bindings are kept by track index.
  void SetAsset(CutsceneAssetPtr asset);
  // The timeline named by a content asset (a scene's {"asset": "Folder/Name"}); the asset while its
  // timeline is the one set, else nullptr.
  CutsceneData* AssetData() const;
  void SetAssetData(CutsceneData* data);
  WrapMode GetWrapMode() const { return m_wrap; }
  void SetWrapMode(WrapMode w) { m_wrap = w; }
  bool PlayOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool v) { m_playOnAwake = v; }

  // Animation tracks take an AnimationPlayer, activation tracks a SceneObject. False when the index
  // is outside the asset's tracks or the object is of the wrong kind for the track.
  bool SetBinding(int32_t track, Object* object);
  Object* GetBinding(int32_t track) const;
  // All bindings by track index, as designer data sets them. Given before the asset, they are kept as
  // they are and checked when the asset comes (a binding of the wrong kind is reported and dropped).
  std::vector<Object*> Bindings() const;
  void SetBindings(const std::vector<Object*>& objects);

  void Play();
  void Pause();
  void Resume();
  void Stop();
  State GetState() const { return m_state; }
  double Time() const { return m_time; }
  void SetTime(double t);
  double Duration() const { return m_asset ? m_asset->Duration() : 0.0; }
  // Applies the timeline at the current time.
  void Evaluate();

  Delegate<void()>& Stopped() { return m_stopped; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Release();

  void CheckBindings();

  CutsceneAssetPtr m_asset;
  Ref<CutsceneData> m_assetData;
  std::vector<Ref<Object>> m_bindings;
  Delegate<void()> m_stopped;
  double m_time = 0.0;
  State m_state = State::Stopped;
  WrapMode m_wrap = WrapMode::None;
  bool m_playOnAwake = false;
};

}  // namespace kitout
