/*
 * Tints and scales a main particle system and its child systems for one play, then undoes the
 * scaling. Awake records the authored start sizes, and Setup writes sizes computed from that
 * record into the live systems. OnDisable copies the record back before it runs the callback given
 * to Setup or SetupDisable.
 */
#include "effects/SimpleParticle.h"

#include <utility>

#include "platform/engine/Log.h"

namespace kitout {

void SimpleParticle::Awake() {
  if (!particle) particle = GetComponent<ParticleSystem>();
  if (ParticleSystem* main = particle.Get()) mainStartSize = main->Main().startSize;
  startSizes.clear();
  startSizes.reserve(childParticles.size());
  // An empty child still gets an entry, so startSizes[i] keeps matching childParticles[i].
  for (const Ref<ParticleSystem>& child : childParticles)
    startSizes.push_back(child ? child->Main().startSize : MinMaxCurve());
  m_remembered = true;
}

void SimpleParticle::ScaleStartSize(MinMaxCurve& size, const MinMaxCurve& original, float scale) {
  // Changed in place so that the curves keep their storage: a play allocates nothing.
  switch (original.Mode()) {
    case MinMaxMode::Constant:
      // Computed from the recorded size, so plays do not add up: an authored 0.5 gives 1.0 at
      // scale 2, and a later scale of 3 gives 1.5, not 3.0.
      size.SetConstant(original.Constant() * scale);
      break;
    case MinMaxMode::TwoConstants:
      size.SetConstantMin(original.ConstantMin() * scale);
      size.SetConstantMax(original.ConstantMax() * scale);
      break;
    case MinMaxMode::Curve:  // one curve: both picks are that curve
    case MinMaxMode::TwoCurves:
      size.SetCurveMultiplier(scale);
      break;
  }
}

bool SimpleParticle::Setup(float uniformScale, const Color& targetColor, std::function<void()> onDisabled) {
  _onDisabled = std::move(onDisabled);
  _color = targetColor;
  ParticleSystem* main = particle.Get();
  if (main) main->Main().startColor = MinMaxGradient(targetColor);
  for (const Ref<ParticleSystem>& child : childParticles)
    if (child) child->Main().startColor = MinMaxGradient(targetColor);
  // The callback and colour are already in place here, so an effect refused for a zero scale still
  // runs its callback when it is switched off.
  if (uniformScale == 0.0f) {
    Log::Exception(kZeroScale, this);
    return false;
  }
  if (main) ScaleStartSize(main->Main().startSize, mainStartSize, uniformScale);
  for (size_t i = 0; i < childParticles.size() && i < startSizes.size(); ++i)
    if (ParticleSystem* child = childParticles[i].Get()) ScaleStartSize(child->Main().startSize, startSizes[i], uniformScale);
  return true;
}

void SimpleParticle::OnDisable() {
  // Without the snapshot from Awake, default curves would overwrite the authored sizes.
  if (m_remembered) {
    if (ParticleSystem* main = particle.Get()) main->Main().startSize = mainStartSize;
    for (size_t i = 0; i < childParticles.size() && i < startSizes.size(); ++i)
      if (ParticleSystem* child = childParticles[i].Get()) child->Main().startSize = startSizes[i];
  }
  if (_onDisabled) {
    // Forgotten before it runs: the callback may switch the effect on and off again.
    std::function<void()> callback = std::move(_onDisabled);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    _onDisabled = nullptr;
    callback();
  }
}

}  // namespace kitout
