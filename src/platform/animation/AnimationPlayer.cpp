/*
 * Stores clips and controllers, and plays them by writing sampled curve values into transforms and
 * float parameters. A controller holds the shared, unchanging description, while each player keeps
 * its own layers with the running time, fade and weight. Setting a controller rebuilds those
 * layers, Play, CrossFade, PlayClip and ResetLayer replace what a layer plays, and Advance moves
 * time on and then samples layer by layer. Sampling blends from whatever value is already there,
 * so the order of the layers matters. A cutscene uses the same sampling through SampleClip while
 * the player's own output is held back.
 */
#include "platform/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kitout {

// The match is exact and case-sensitive, so a misspelt transform property becomes a parameter
// track instead of an error.
AnimatedProperty AnimationClip::ParseProperty(const std::string& p) {
  static const std::pair<const char*, AnimatedProperty> names[] = {
      {"localPosition.x", AnimatedProperty::LocalPositionX}, {"localPosition.y", AnimatedProperty::LocalPositionY},
      {"localPosition.z", AnimatedProperty::LocalPositionZ}, {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
      {"localEulerAngles.y", AnimatedProperty::LocalEulerY}, {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
      {"localScale.x", AnimatedProperty::LocalScaleX},       {"localScale.y", AnimatedProperty::LocalScaleY},
      {"localScale.z", AnimatedProperty::LocalScaleZ},
  };
  for (const auto& [name, prop] : names)
    if (p == name) return prop;
  return AnimatedProperty::Parameter;
}

void AnimationClip::AddTrack(std::string path, std::string property, Curve curve) {
  // Parsed before the next line moves the string away, and only once, so sampling can switch on an
  // enum instead of comparing names.
  AnimatedProperty target = ParseProperty(property);
  m_tracks.push_back({std::move(path), std::move(property), target, std::move(curve)});
}

int32_t AnimationController::AddLayer(std::string name, float weight) {
  m_layers.push_back({std::move(name), {}, {}, weight});
  return static_cast<int32_t>(m_layers.size()) - 1;
}

bool AnimationController::AddState(int32_t layer, std::string name, AnimationClipPtr clip, float speed) {
  // Only a controller with no layers gets one made for it, and only for layer 0; other unknown
  // indices are refused below.
  if (m_layers.empty() && layer == 0) AddLayer("Base Layer");
  if (layer < 0 || layer >= LayerCount()) return false;
  m_layers[static_cast<size_t>(layer)].states.push_back({std::move(name), std::move(clip), speed});
  return true;
}

bool AnimationController::SetDefaultState(int32_t layer, std::string name) {
  // Checked before writing, so an unknown name or layer leaves the earlier default as it was.
  if (!FindState(layer, name)) return false;
  m_layers[static_cast<size_t>(layer)].defaultState = std::move(name);
  return true;
}

// When names repeat, the first state wins. The pointer goes into the layer's vector, so adding
// states or layers afterwards can invalidate it.
const AnimationController::State* AnimationController::FindState(int32_t layer, std::string_view name) const {
  if (layer < 0 || layer >= LayerCount()) return nullptr;
  for (const State& s : m_layers[static_cast<size_t>(layer)].states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationController::State* AnimationController::DefaultState(int32_t layer) const {
  if (layer < 0 || layer >= LayerCount()) return nullptr;
  const Layer& l = m_layers[static_cast<size_t>(layer)];
  if (!l.defaultState.empty()) return FindState(layer, l.defaultState);
  return l.states.empty() ? nullptr : &l.states.front();
}

// Remembers the controller held at this moment, even if an earlier SetController had recorded
// another. With none set, the default stays empty until SetController gets one.
void AnimationPlayer::Awake() {
  m_defaultController = m_controller;
  ResetLayers();
}

AnimationControllerData* AnimationPlayer::ControllerAsset() const {
  AnimationControllerData* asset = m_controllerAsset.Get();
  // Comparing run-time pointers drops the asset once SetController has swapped in something else,
  // although the reference to it is still stored.
  return asset && m_controller && asset->Controller() == m_controller ? asset : nullptr;
}

void AnimationPlayer::SetControllerAsset(AnimationControllerData* asset) {
  m_controllerAsset = asset;
  SetController(asset ? asset->Controller() : nullptr);
}

void AnimationPlayer::SetController(AnimationControllerPtr controller) {
  // Copied before the next line moves the pointer away.
  if (!m_defaultController) m_defaultController = controller;
  m_controller = std::move(controller);
  ResetLayers();
}

// Rebuilds every layer, so weights set by SetLayerWeight, running fades and layers added by
// PlayClip are lost. Float parameters keep their values.
void AnimationPlayer::ResetLayers() {
  m_layers.clear();
  if (!m_controller) return;
  for (int32_t i = 0; i < m_controller->LayerCount(); ++i) {
    LayerState l;
    // The bottom layer starts at full weight whatever its data says; defaultWeight counts from
    // layer 1 up.
    l.weight = i == 0 ? 1.0f : m_controller->Layers()[static_cast<size_t>(i)].defaultWeight;
    if (const auto* s = m_controller->DefaultState(i)) l.current = {s->name, s->clip, s->speed, 0.0f};
    m_layers.push_back(std::move(l));
  }
}

void AnimationPlayer::StartOnLayer(LayerState& layer, Playing next, float fade) {
  // A fade needs something to fade from; without a current clip the new one starts at once. Only
  // one outgoing state is kept, so a fade begun during another replaces the older outgoing state.
  if (fade > 0.0f && layer.current.clip) {
    layer.previous = std::move(layer.current);
    layer.fadeLength = fade;
    layer.fadeElapsed = 0.0f;
  } else {
    layer.previous = Playing{};
    layer.fadeLength = 0.0f;
  }
  layer.current = std::move(next);
}

bool AnimationPlayer::CrossFade(std::string_view state, float seconds, int32_t layer, float normalizedTime) {
  if (!m_controller) return false;
  int32_t index = layer;
  // If no layer has the state, the index stays negative and FindState below returns null.
  if (index < 0) {
    for (int32_t i = 0; i < m_controller->LayerCount() && index < 0; ++i)
      if (m_controller->FindState(i, state)) index = i;
  }
  const auto* s = m_controller->FindState(index, state);
  if (!s || index >= LayerCount()) return false;
  LayerState& l = m_layers[static_cast<size_t>(index)];
  const float length = s->clip ? s->clip->Length() : 0.0f;
  // NaN is treated like kKeepTime, so it never reaches the stored time.
  if (normalizedTime == kKeepTime || std::isnan(normalizedTime)) {
    if (l.current.name == s->name) return true;  // already playing: keep its time
    normalizedTime = 0.0f;
  }
  // Stored time is in seconds: a normalised 0.5 on a clip of 2 seconds starts at 1.0. A state
  // without a clip has length 0 and starts at 0.
  StartOnLayer(l, {s->name, s->clip, s->speed, normalizedTime * length}, seconds);
  return true;
}

bool AnimationPlayer::Play(std::string_view state, int32_t layer, float normalizedTime) {
  return CrossFade(state, 0.0f, layer, normalizedTime);
}

void AnimationPlayer::PlayClip(AnimationClipPtr clip, int32_t layer, float seconds, float speed) {
  if (!clip || layer < 0) return;
  // The layer may lie beyond the controller's own. The new layers, including those in between,
  // play nothing and have weight 1.
  if (layer >= LayerCount()) m_layers.resize(static_cast<size_t>(layer) + 1);
  // Copied while the pointer is still valid, because the clip itself is moved into the layer
  // below.
  std::string name = clip->Name();
  StartOnLayer(m_layers[static_cast<size_t>(layer)], {std::move(name), std::move(clip), speed, 0.0f}, seconds);
}

void AnimationPlayer::ResetLayer(int32_t layer, float seconds) {
  if (layer < 0 || layer >= LayerCount()) return;
  const auto* s = m_controller ? m_controller->DefaultState(layer) : nullptr;
  // A layer with no default state, such as one PlayClip added, is left playing nothing.
  StartOnLayer(m_layers[static_cast<size_t>(layer)], s ? Playing{s->name, s->clip, s->speed, 0.0f} : Playing{}, seconds);
}

AnimationPlayer::StateInfo AnimationPlayer::GetCurrentStateInfo(int32_t layer) const {
  StateInfo info;
  if (layer < 0 || layer >= LayerCount()) return info;
  const Playing& p = m_layers[static_cast<size_t>(layer)].current;
  info.name = p.name;
  info.speed = p.speed;
  if (p.clip) {
    info.length = p.clip->Length();
    info.loop = p.clip->Loop();
    // A clip of no length reports 1, as if finished, which also avoids dividing by zero.
    info.normalizedTime = info.length > 0.0f ? p.time / info.length : 1.0f;
  }
  return info;
}

float AnimationPlayer::GetLayerWeight(int32_t layer) const {
  return layer >= 0 && layer < LayerCount() ? m_layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void AnimationPlayer::SetLayerWeight(int32_t layer, float weight) {
  if (layer >= 0 && layer < LayerCount()) m_layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// A name that was never written reads as 0, which is also the value a parameter track first blends
// from.
float AnimationPlayer::GetFloat(std::string_view name) const {
  for (const Param& p : m_params)
    if (p.name == name) return p.value;
  return 0.0f;
}

void AnimationPlayer::SetFloat(std::string_view name, float value) {
  for (Param& p : m_params)
    if (p.name == name) {
      p.value = value;
      return;
    }
  m_params.push_back({std::string(name), value});
}

Transform* AnimationPlayer::Resolve(const std::string& path) const {
  return path.empty() ? GetTransform() : GetTransform()->Find(path);
}

void AnimationPlayer::SampleClip(const AnimationClip& clip, float time, float weight) {
  const float length = clip.Length();
  float t = 0.0f;
  if (length > 0.0f) {
    if (clip.Loop()) {
      // With a length of 2, a time of 5 samples at 1. fmod keeps the sign, so -0.5 from backward
      // play is shifted to 1.5.
      t = std::fmod(time, length);
      if (t < 0.0f) t += length;
    } else {
      t = std::clamp(time, 0.0f, length);
    }
  }
  for (const auto& track : clip.Tracks()) {
    const float v = track.curve.Evaluate(t);
    if (track.target == AnimatedProperty::Parameter) {
      // Blends from the stored value by weight: a new parameter with a curve value of 10 at weight
      // 0.5 becomes 5.
      SetFloat(track.property, GetFloat(track.property) + (v - GetFloat(track.property)) * weight);
      continue;
    }
    Transform* tr = Resolve(track.path);
    if (!tr) continue;
    // Relies on the enum listing x, y and z together for each property, starting with position:
    // LocalEulerY is 4, and 4 % 3 gives axis 1. Reordering the enum would break this.
    const int axis = (static_cast<int>(track.target) - static_cast<int>(AnimatedProperty::LocalPositionX)) % 3;
    auto blend = [&](float old) { return old + (v - old) * weight; };
    switch (track.target) {
      case AnimatedProperty::LocalPositionX: case AnimatedProperty::LocalPositionY: case AnimatedProperty::LocalPositionZ: {
        glm::vec3 p = tr->LocalPosition();
        p[axis] = blend(p[axis]);
        tr->SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::LocalEulerX: case AnimatedProperty::LocalEulerY: case AnimatedProperty::LocalEulerZ: {
        glm::vec3 e = tr->LocalEulerAngles();
        // Blend along the shorter way round so a key of -10 after 350 does not spin the object.
        float old = e[axis];
        float target = v;
        // remainder brings the difference into -180 to 180. From 350 to a key of 20 the raw
        // difference is -330, which becomes 30, so half weight gives 365.
        float delta = std::remainder(target - old, 360.0f);
        e[axis] = old + delta * weight;
        tr->SetLocalEulerAngles(e);
        break;
      }
      case AnimatedProperty::LocalScaleX: case AnimatedProperty::LocalScaleY: case AnimatedProperty::LocalScaleZ: {
        glm::vec3 s = tr->LocalScale();
        s[axis] = blend(s[axis]);
        tr->SetLocalScale(s);
        break;
      }
      case AnimatedProperty::Parameter: break;
    }
  }
}

void AnimationPlayer::Apply(const Playing& p, float weight) {
  if (p.clip && weight > 0.0f) SampleClip(*p.clip, p.time, weight);
}

// Times move first for all layers, then the results are applied, so every layer is sampled at its
// new time.
void AnimationPlayer::Advance(float dt) {
  for (LayerState& l : m_layers) {
    l.current.time += dt * m_speed * l.current.speed;
    if (l.fadeLength > 0.0f) {
      l.previous.time += dt * m_speed * l.previous.speed;
      // The fade runs on plain dt, untouched by player or state speed, so it ends on schedule even
      // when playback is paused with speed 0.
      l.fadeElapsed += dt;
      if (l.fadeElapsed >= l.fadeLength) {
        // A zero length marks the fade as over; clearing the old state also lets go of its clip.
        l.fadeLength = 0.0f;
        l.previous = Playing{};
      }
    }
  }
  // Times have already moved on, so when the cutscene lets go the states carry on from where they
  // would have been.
  if (m_driver) return;
  for (const LayerState& l : m_layers) {
    if (l.fadeLength > 0.0f) {
      // The old state is laid down at the full layer weight and the new one blended over it. At
      // weight 1, a quarter of the way from 0 to 10, this gives 2.5.
      Apply(l.previous, l.weight);
      Apply(l.current, l.weight * std::clamp(l.fadeElapsed / l.fadeLength, 0.0f, 1.0f));
    } else {
      Apply(l.current, l.weight);
    }
  }
}

void AnimationPlayer::Update() { Advance(Time::DeltaTime()); }

}  // namespace kitout
