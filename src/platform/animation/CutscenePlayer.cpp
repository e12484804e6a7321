/*
 * Plays a timeline of tracks on bound objects, posing animation players and switching scene
 * objects on and off. The asset holds the tracks, and the binding at an index belongs to the track
 * at that index. Update moves the time and Evaluate applies it; Play, SetTime and SetBinding also
 * call Evaluate, so a change shows at once. Evaluate casts by track kind without checking, so
 * SetBinding and CheckBindings must keep out objects of the wrong type. Players are claimed
 * through their external driver and handed back by Release.
 */
#include "platform/animation/CutscenePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutsceneData.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace kitout {

int32_t CutsceneAsset::AddTrack(std::string name, TrackKind kind) {
  m_tracks.push_back({std::move(name), kind, {}});
  return TrackCount() - 1;
}

bool CutsceneAsset::AddClip(int32_t track, const TimelineClip& clip) {
  if (track < 0 || track >= TrackCount() || clip.duration < 0.0f) return false;
  m_tracks[static_cast<size_t>(track)].clips.push_back(clip);
  return true;
}

// The end of the latest clip, not a sum: clips at 0 to 2 and 5 to 6 give 6. A timeline without
// clips lasts 0.
float CutsceneAsset::Duration() const {
  float end = 0.0f;
  for (const Track& t : m_tracks)
    for (const TimelineClip& c : t.clips) end = std::max(end, c.start + c.duration);
  return end;
}

void CutscenePlayer::Awake() {
  if (m_playOnAwake) Play();
}

void CutscenePlayer::SetAsset(CutsceneAssetPtr asset) {
  // Stopped while the old asset is still set, so driven players are released and stop listeners
  // run before the swap.
  if (m_state != State::Stopped) Stop();
  m_asset = std::move(asset);
  CheckBindings();
}

CutsceneData* CutscenePlayer::AssetData() const {
  CutsceneData* data = m_assetData.Get();
  return data && m_asset && data->Cutscene() == m_asset ? data : nullptr;
}

void CutscenePlayer::SetAssetData(CutsceneData* data) {
  m_assetData = data;
  SetAsset(data ? data->Cutscene() : nullptr);
}

std::vector<Object*> CutscenePlayer::Bindings() const {
  std::vector<Object*> out;
  out.reserve(m_bindings.size());
  // Objects that are gone stay in the list as null, so indices still match the tracks.
  for (const auto& b : m_bindings) out.push_back(b.Get());
  return out;
}

void CutscenePlayer::SetBindings(const std::vector<Object*>& objects) {
  if (!m_asset) {
    // Track kinds are unknown without an asset, so the objects are kept as given until SetAsset
    // calls CheckBindings.
    m_bindings.assign(objects.begin(), objects.end());
    return;
  }
  // Slots past the end of the given list keep their earlier bindings.
  for (size_t i = 0; i < objects.size(); ++i)
    if (!SetBinding(static_cast<int32_t>(i), objects[i]))
      Log::Warning("Cutscene binding " + std::to_string(i) + " does not fit its track", this);
}

void CutscenePlayer::CheckBindings() {
  if (!m_asset) return;
  for (size_t i = 0; i < m_bindings.size(); ++i) {
    Object* o = m_bindings[i].Get();
    if (!o || i >= static_cast<size_t>(m_asset->TrackCount())) continue;  // beyond the tracks: unused
    const bool fits = m_asset->Tracks()[i].kind == CutsceneAsset::TrackKind::Animation
                          ? dynamic_cast<AnimationPlayer*>(o) != nullptr
                          : dynamic_cast<SceneObject*>(o) != nullptr;
    if (!fits) {
      Log::Warning("Cutscene binding " + std::to_string(i) + " does not fit its track", this);
      m_bindings[i] = nullptr;
    }
  }
}

// A null object clears the slot. Returns false, changing nothing, for an unknown track or an
// object of the wrong type.
bool CutscenePlayer::SetBinding(int32_t track, Object* object) {
  if (!m_asset || track < 0 || track >= m_asset->TrackCount()) return false;
  const auto kind = m_asset->Tracks()[static_cast<size_t>(track)].kind;
  if (object) {
    const bool ok = kind == CutsceneAsset::TrackKind::Animation ? dynamic_cast<AnimationPlayer*>(object) != nullptr
                                                                : dynamic_cast<SceneObject*>(object) != nullptr;
    if (!ok) return false;
  }
  if (m_bindings.size() <= static_cast<size_t>(track)) m_bindings.resize(static_cast<size_t>(track) + 1);
  // A player that this cutscene drives goes back to its own states when it is unbound.
  if (auto* old = dynamic_cast<AnimationPlayer*>(m_bindings[static_cast<size_t>(track)].Get());
      old && old->ExternalDriver() == this)
    old->SetExternalDriver(nullptr);
  m_bindings[static_cast<size_t>(track)] = object;
  // Shows the current frame on the new object even while paused, when Update would not.
  if (m_state != State::Stopped) Evaluate();
  return true;
}

Object* CutscenePlayer::GetBinding(int32_t track) const {
  return track >= 0 && static_cast<size_t>(track) < m_bindings.size() ? m_bindings[static_cast<size_t>(track)].Get()
                                                                      : nullptr;
}

void CutscenePlayer::Play() {
  if (!m_asset) return;
  // Only a stopped cutscene starts over; a paused one goes on from its time.
  if (m_state == State::Stopped) m_time = 0.0;
  m_state = State::Playing;
  Evaluate();
}

void CutscenePlayer::Pause() {
  if (m_state == State::Playing) m_state = State::Paused;
}

void CutscenePlayer::Resume() {
  if (m_state == State::Paused) m_state = State::Playing;
}

// The state changes before the listeners are called, so a listener that calls Stop again returns
// at once, and one that calls Play starts from 0. Objects switched by activation tracks stay as
// they are.
void CutscenePlayer::Stop() {
  if (m_state == State::Stopped) return;
  m_state = State::Stopped;
  m_time = 0.0;
  Release();
  m_stopped.Invoke();
}

void CutscenePlayer::SetTime(double t) {
  m_time = std::clamp(t, 0.0, Duration());
  if (m_state != State::Stopped) Evaluate();
}

// Lets go only of players this cutscene still drives; one claimed by another driver is left alone.
void CutscenePlayer::Release() {
  for (auto& b : m_bindings)
    if (auto* p = dynamic_cast<AnimationPlayer*>(b.Get()); p && p->ExternalDriver() == this) p->SetExternalDriver(nullptr);
}

void CutscenePlayer::Evaluate() {
  if (!m_asset) return;
  const float t = static_cast<float>(m_time);
  const auto& tracks = m_asset->Tracks();
  for (size_t i = 0; i < tracks.size() && i < m_bindings.size(); ++i) {
    Object* bound = m_bindings[i].Get();
    if (!bound) continue;
    const CutsceneAsset::Track& track = tracks[i];
    const CutsceneAsset::TimelineClip* active = nullptr;
    // Both ends count, so with clips at 0 to 1 and 1 to 2, the one listed later plays at exactly
    // 1.
    for (const auto& c : track.clips)
      if (t >= c.start && t <= c.start + c.duration) active = &c;  // a later clip wins an overlap
    if (track.kind == CutsceneAsset::TrackKind::Activation) {
      auto* o = static_cast<SceneObject*>(bound);
      if (o->ActiveSelf() != (active != nullptr)) o->SetActive(active != nullptr);
      continue;
    }
    auto* player = static_cast<AnimationPlayer*>(bound);
    // Claimed even between clips, so the player's own states do not show through the gaps.
    player->SetExternalDriver(this);
    // Timeline time becomes clip time: at 5, a clip starting at 4 with clipIn 0.5 is sampled at
    // 1.5.
    if (active && active->clip) player->SampleClip(*active->clip, t - active->start + active->clipIn);
  }
}

void CutscenePlayer::Update() {
  if (m_state != State::Playing || !m_asset) return;
  m_time += Time::DeltaTime();
  const double duration = Duration();
  if (m_time >= duration) {
    switch (m_wrap) {
      // Keeps the overshoot, so 4.5 in a timeline of 4 continues at 0.5. A zero duration is caught
      // because fmod by zero gives NaN.
      case WrapMode::Loop: m_time = duration > 0.0 ? std::fmod(m_time, duration) : 0.0; break;
      // Hold stays in the Playing state on the last frame, so the stopped event waits for a call
      // to Stop.
      case WrapMode::Hold: m_time = duration; break;
      case WrapMode::None:
        m_time = duration;
        Evaluate();  // the last frame is shown before the bindings are released
        Stop();
        return;
    }
  }
  Evaluate();
}

// Hands driven players back when the component is disabled, as Update may no longer run to do so.
void CutscenePlayer::OnDisable() { Stop(); }

}  // namespace kitout
