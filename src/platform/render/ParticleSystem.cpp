/*
 * Runs particle effects and evaluates colour gradients. Update hands the frame time to Simulate,
 * which advances the system clock, emits by rate and by burst, moves the living particles and last
 * checks the stop action. Particles are created in EmitOne, which draws from the system's seeded
 * generator, so reordering those draws changes what a given seed produces. The playing, paused and
 * emitting flags steer the clock, while particles may live on after emission ends.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSystem.h"

namespace kitout {

// No keys gives white. With keys at 0 and 0.5, time 0.25 is halfway and blends the two colours
// equally.
Color Gradient::Evaluate(float time) const {
  if (m_keys.empty()) return colors::kWhite;
  if (time <= m_keys.front().time) return m_keys.front().color;
  for (size_t i = 1; i < m_keys.size(); ++i) {
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i];
    if (time <= b.time) {
      float span = b.time - a.time;
      return span > 0.0f ? LerpColor(a.color, b.color, (time - a.time) / span) : b.color;
    }
  }
  return m_keys.back().color;
}

Gradient::Gradient(std::vector<Key> keys) { SetKeys(std::move(keys)); }

void Gradient::SetKeys(std::vector<Key> keys) {
  m_keys = std::move(keys);
  // The sort must be stable: two keys at one time form a hard step, and their given order decides
  // which colour comes before it and which after.
  std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  Owner()->VisitHierarchy(
      [&](SceneObject* o) {
        for (const auto& c : o->Components())
          if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !p->IsDestroying()) fn(*p);
        return true;
      },
      true);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
  m_seed = seed;
  m_random.Seed(seed);
}

void ParticleSystem::Awake() {
  // Seed 0 counts as unset, and a seed set earlier is kept. The unsigned product wraps and spreads
  // neighbouring ids: 1 gives 2654435762 and 2 gives 1013904227.
  if (m_seed == 0) SetRandomSeed(static_cast<uint32_t>(InstanceId()) * 2654435761u + 1u);
}

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() {
  // The static empty list keeps the returned reference valid when there is no render system.
  static const std::vector<ParticleSystem*> none;
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->particleSystems.All() : none;
}

void ParticleSystem::OnEnable() {
  RenderSystem::Get().particleSystems.Add(this);
  if (m_main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { RenderSystem::Get().particleSystems.Remove(this); }

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the clock, the remaining delay and the rate remainder; only a fresh start
    // resets them.
    if (p.m_paused) {
      p.m_paused = false;
      p.m_playing = true;
      return;
    }
    if (p.m_playing && p.m_emitting) return;  // already running: Play does not restart it
    p.m_playing = true;
    p.m_emitting = true;
    p.m_time = 0.0f;
    p.m_rateAccumulator = 0.0f;
    p.m_delayLeft = std::max(0.0f, p.m_main.startDelay.Evaluate(0.0f, p.m_random.Value()));
    p.m_stopActionPending = true;
    // A burst at time 0 fires on Play itself, so an effect played and emitted in one frame is full.
    if (p.m_delayLeft <= 0.0f) p.RunBursts(-1.0f, 0.0f);
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
    if (!p.m_playing) return;
    p.m_playing = false;
    p.m_paused = true;
  });
}

// The flags of all systems are cleared in a first pass because CheckStopAction looks at the
// children too: a parent checked while a child still played would count as alive. Without the
// clear behaviour, particles live out their time.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& p) {
    p.m_playing = false;
    p.m_paused = false;
    p.m_emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.m_particles.clear();
  });
  // The stop action of an emptied system runs at once, not a frame later.
  ForEachSystem(withChildren, [](ParticleSystem& p) { p.CheckStopAction(); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) { p.m_particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  // The cast is needed because ForEachSystem is not const; the callback only reads.
  const_cast<ParticleSystem*>(this)->ForEachSystem(withChildren, [&](ParticleSystem& p) {
    alive = alive || p.m_playing || p.m_paused || !p.m_particles.empty();
  });
  return alive;
}

void ParticleSystem::Emit(int32_t count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int32_t count) {
  for (int32_t i = 0; i < count; ++i) EmitOne(params);
  // Particles emitted by hand, without Play, also lead to the stop action once they have died.
  if (count > 0) m_stopActionPending = true;
}

void ParticleSystem::EmitOne(const EmitParams& params) {
  // At the cap new particles are dropped and old ones stay; a negative cap counts as 0.
  if (static_cast<int32_t>(m_particles.size()) >= std::max(m_main.maxParticles, 0)) return;
  const float t = m_main.duration > 0.0f ? m_time / m_main.duration : 0.0f;
  const bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;
  const Transform* tr = GetTransform();

  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  glm::vec3 offset{0.0f};
  if (m_shape.enabled) SampleShape(offset, direction);
  Particle p;
  // A given position is used as it stands, in the simulation space, without the object's
  // transform.
  if (params.hasPosition) {
    p.position = params.position + (params.applyShapeToPosition ? offset : glm::vec3(0.0f));
  } else {
    p.position = world ? tr->TransformPoint(offset) : offset;
  }
  const glm::vec3 dirInSpace = world ? tr->TransformDirection(direction) : direction;
  p.velocity = dirInSpace * m_main.startSpeed.Evaluate(t, m_random.Value());
  // The floor keeps the division by startLifetime in StepParticles valid.
  p.startLifetime = std::max(m_main.startLifetime.Evaluate(t, m_random.Value()), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  p.startSize = m_main.startSize.Evaluate(t, m_random.Value());
  p.size = p.startSize;
  p.startColor = m_main.startColor.Evaluate(t, m_random.Value());
  p.color = p.startColor;
  // Drawn once and kept for life, so a size or colour between two bounds holds its place between
  // them and does not flicker from frame to frame.
  p.randomValue = m_random.Value();
  ApplyOverLifetime(p, 0.0f);  // a new particle already shows its first over-lifetime value
  m_particles.push_back(p);
}

// Works from the start values, not the current ones, so repeated calls do not compound: a start
// size of 2 with a curve value of 0.5 gives 1 each time.
void ParticleSystem::ApplyOverLifetime(Particle& p, float age) const {
  p.size = p.startSize * (m_lifetime.sizeEnabled ? m_lifetime.size.Evaluate(age, p.randomValue) : 1.0f);
  p.color = m_lifetime.colorEnabled ? MultiplyColor(p.startColor, m_lifetime.color.Evaluate(age, p.randomValue))
                                    : p.startColor;
}

void ParticleSystem::SampleShape(glm::vec3& offset, glm::vec3& direction) {
  constexpr float kTwoPi = 6.2831853f;
  const float radius = std::max(m_shape.radius, 0.0f);
  const float thickness = std::clamp(m_shape.radiusThickness, 0.0f, 1.0f);
  // Distance from the centre as a part of the radius, uniform over the emitting shell of a volume
  // (power 3) or of a disc (power 2).
  auto radial = [&](float power) {
    // Thickness 0 makes inner 1, so points lie on the rim or surface; thickness 1 makes it 0 and
    // fills the shape. For a disc with thickness 0.5, inner is 0.25, and a random 0.5 gives the
    // root of 0.625, about 0.79 of the radius.
    const float inner = std::pow(1.0f - thickness, power);
    return std::pow(inner + (1.0f - inner) * m_random.Value(), 1.0f / power);
  };
  switch (m_shape.type) {
    case ShapeType::Sphere:
    case ShapeType::Hemisphere: {
      // A uniform direction on the sphere from two random values (no rejection loop); y is the axis so
      // the hemisphere is the upper half.
      float y = m_random.Range(-1.0f, 1.0f), a = m_random.Range(0.0f, kTwoPi);
      if (m_shape.type == ShapeType::Hemisphere) y = std::abs(y);
      float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      direction = {r * std::cos(a), y, r * std::sin(a)};
      offset = direction * (radius * radial(3.0f));
      break;
    }
    case ShapeType::Cone: {
      const float f = radial(2.0f), a = m_random.Range(0.0f, kTwoPi);
      const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
      offset = out * (radius * f);
      // The tilt grows from the axis to `angle` at the rim; a cone of no radius spreads over the angle.
      const float tiltPart = radius > 0.0f ? f : m_random.Value();
      // With radius 2, angle 30 and f 0.5, the particle starts 1 unit from the axis and tilts 15
      // degrees outwards.
      const float tilt = glm::radians(std::clamp(m_shape.angle, 0.0f, 90.0f)) * tiltPart;
      direction = glm::vec3{0.0f, std::cos(tilt), 0.0f} + out * std::sin(tilt);
      break;
    }
    case ShapeType::Circle: {
      const float a = m_random.Range(0.0f, kTwoPi);
      direction = {std::cos(a), 0.0f, std::sin(a)};
      offset = direction * (radius * radial(2.0f));
      break;
    }
    case ShapeType::Box: {
      const glm::vec3 half = glm::max(m_shape.boxSize, glm::vec3(0.0f)) * 0.5f;
      offset = {m_random.Range(-half.x, half.x), m_random.Range(-half.y, half.y), m_random.Range(-half.z, half.z)};
      direction = {0.0f, 1.0f, 0.0f};
      break;
    }
  }
}

void ParticleSystem::RunBursts(float from, float to) {
  if (!m_emission.enabled) return;
  for (const Burst& b : m_emission.bursts) {
    const int32_t cycles = b.cycleCount;
    // A cycle count of 0 repeats without limit and ends only when `at` passes `to`, so the
    // interval must stay above zero.
    const float interval = std::max(b.repeatInterval, 1e-4f);
    for (int32_t c = 0; cycles == 0 || c < cycles; ++c) {
      float at = b.time + interval * static_cast<float>(c);
      if (at > to) break;
      if (at <= from) continue;
      // Each cycle rolls for itself, and a burst of probability 1 draws no random number here.
      if (b.probability < 1.0f && m_random.Value() > b.probability) continue;
      const float t = m_main.duration > 0.0f ? at / m_main.duration : 0.0f;
      int32_t n = static_cast<int32_t>(std::lround(b.count.Evaluate(t, m_random.Value())));
      for (int32_t i = 0; i < n; ++i) EmitOne(EmitParams{});
    }
  }
}

void ParticleSystem::StepParticles(float dt) {
  // One value serves all particles, taken at the middle of a random range: modifiers 0 and 2 give
  // 1, hence -9.81.
  const float gravity = -9.81f * m_main.gravityModifier.Evaluate(0.0f, 0.5f);
  // Survivors are packed towards the front in their old order. `write` never passes `i`, so no
  // unread particle is overwritten.
  size_t write = 0;
  for (size_t i = 0; i < m_particles.size(); ++i) {
    Particle p = m_particles[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) continue;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    ApplyOverLifetime(p, age);
    m_particles[write++] = p;
  }
  m_particles.resize(write);  // shrinking keeps the capacity
}

// Emission comes before StepParticles, so new particles already move and age by this step. A
// negative simulation speed counts as 0.
void ParticleSystem::Simulate(float t) {
  if (t <= 0.0f) return;
  const float dt = t * std::max(m_main.simulationSpeed, 0.0f);
  if (m_playing && m_emitting) {
    float step = dt;
    if (m_delayLeft > 0.0f) {
      m_delayLeft -= step;
      if (m_delayLeft > 0.0f) step = 0.0f;
      else {
        // Only the time left after the delay counts: with 0.5 of delay remaining and a step of
        // 0.7, the system runs for 0.2.
        step = -m_delayLeft;
        m_delayLeft = 0.0f;
        RunBursts(-1.0f, 0.0f);
      }
    }
    if (step > 0.0f) {
      float from = m_time, to = m_time + step;
      const float duration = std::max(m_main.duration, 1e-3f);
      if (m_emission.enabled) {
        // The fraction carries over, so low rates still emit: 10 per second over 0.25 adds 2.5,
        // which emits 2 and keeps 0.5.
        m_rateAccumulator += m_emission.rateOverTime.Evaluate(from / duration, m_random.Value()) * step;
        int32_t n = static_cast<int32_t>(m_rateAccumulator);
        m_rateAccumulator -= static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i) EmitOne(EmitParams{});
      }
      // A step across the end is split. With duration 5, going from 4.9 to 5.2 first runs the
      // bursts up to 5, then, when looping, those from 0 to 0.2, including any at time 0.
      if (to >= duration) {
        RunBursts(from, duration);
        if (m_main.loop) {
          to = std::fmod(to, duration);
          RunBursts(-1.0f, to);
        } else {
          to = duration;
          // Only emission and the clock end here; living particles are still stepped by later
          // updates.
          m_emitting = false;
          m_playing = false;
        }
      } else {
        RunBursts(from, to);
      }
      m_time = to;
    }
  }
  if (!m_paused) StepParticles(dt);
  CheckStopAction();
}

void ParticleSystem::Update() {
  // A pending stop action keeps an empty system updating, since it may still be waiting for its
  // children to finish.
  if (!m_playing && m_particles.empty() && !m_stopActionPending) return;
  if (m_paused) return;
  Simulate(Time::DeltaTime());
}

void ParticleSystem::CheckStopAction() {
  if (!m_stopActionPending || m_playing || m_paused || IsAlive(true)) return;
  // Cleared before the action runs, so a callback that calls Play again keeps the flag that Play
  // sets.
  m_stopActionPending = false;
  switch (m_main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: Owner()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Object::Destroy(Owner()); break;
    case ParticleSystemStopAction::Callback: m_onStopped.Invoke(); break;
  }
}

}  // namespace kitout
