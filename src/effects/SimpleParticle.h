#pragma once
// SimpleParticle: a particle effect made of a main particle system and further child systems, which
// can be tinted and scaled for one play and restores its sizes when it is switched off.
//
// When created it remembers the start-size settings of its systems. Setup tints every system with a
// constant start colour and scales their start sizes; switching the object off restores the sizes
// (not the colour: the next Setup sets it again) and runs the remembered callback once. The pool uses
// that callback to take the copy back.
// Main thread only.
#include <functional>
#include <vector>

#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/MinMaxCurve.h"
#include "platform/render/ParticleSystem.h"

namespace kitout {

class SimpleParticle : public Component {
 public:
  static constexpr const char* kZeroScale = "The value cannot be 0";

  Ref<ParticleSystem> particle;  // none: the one on the same object
  std::vector<Ref<ParticleSystem>> childParticles;
  MinMaxCurve mainStartSize;
  std::vector<MinMaxCurve> startSizes;  // by index of childParticles
  Color _color = colors::kWhite;
  std::function<void()> _onDisabled;

  ParticleSystem* mainParticle() const { return particle.Get(); }

  // Tints and scales the effect and remembers `onDisabled`. A scale of 0 is refused with the error
  // "The value cannot be 0" (logged as an exception); the sizes then stay as they were and false is
  // returned.
  bool Setup(float uniformScale, const Color& targetColor, std::function<void()> onDisabled);
  // Only remembers the callback.
  void SetupDisable(std::function<void()> onDisabled) { _onDisabled = std::move(onDisabled); }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  // Curves get `scale` as their multiplier; plain constants are multiplied by it, so an effect
  // authored with constant sizes grows too instead of collapsing to size 0.
  static void ScaleStartSize(MinMaxCurve& size, const MinMaxCurve& original, float scale);
  bool m_remembered = false;
};

}  // namespace kitout
