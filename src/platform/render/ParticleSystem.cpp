#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RunRegistry.h"

namespace kitout {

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

Gradient::Gradient(std::vector<Key> keys) : m_keys(std::move(keys)) {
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
  if (m_seed == 0) SetRandomSeed(static_cast<uint32_t>(InstanceId()) * 2654435761u + 1u);
}

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return RunRegistry<ParticleSystem>::All(); }

void ParticleSystem::OnEnable() {
  RunRegistry<ParticleSystem>::Add(this);
  if (m_main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { RunRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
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
  const_cast<ParticleSystem*>(this)->ForEachSystem(withChildren, [&](ParticleSystem& p) {
    alive = alive || p.m_playing || p.m_paused || !p.m_particles.empty();
  });
  return alive;
}

void ParticleSystem::Emit(int32_t count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int32_t count) {
  for (int32_t i = 0; i < count; ++i) EmitOne(params);
  if (count > 0) m_stopActionPending = true;
}

void ParticleSystem::EmitOne(const EmitParams& params) {
  if (static_cast<int32_t>(m_particles.size()) >= std::max(m_main.maxParticles, 0)) return;
  const float t = m_main.duration > 0.0f ? m_time / m_main.duration : 0.0f;
  const bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;
  const Transform* tr = GetTransform();

  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  glm::vec3 offset{0.0f};
  if (m_shape.enabled) {
    // A uniform direction on the sphere, from two random values (no rejection loop).
    float z = m_random.Range(-1.0f, 1.0f), a = m_random.Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    direction = {r * std::cos(a), r * std::sin(a), z};
    offset = direction * (m_shape.radius * m_random.Value());
  }
  Particle p;
  if (params.hasPosition) {
    p.position = params.position + (params.applyShapeToPosition ? offset : glm::vec3(0.0f));
  } else {
    p.position = world ? tr->TransformPoint(offset) : offset;
  }
  const glm::vec3 dirInSpace = world ? tr->TransformDirection(direction) : direction;
  p.velocity = dirInSpace * m_main.startSpeed.Evaluate(t, m_random.Value());
  p.startLifetime = std::max(m_main.startLifetime.Evaluate(t, m_random.Value()), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  p.startSize = m_main.startSize.Evaluate(t, m_random.Value());
  p.size = p.startSize;
  p.startColor = m_main.startColor.Evaluate(t, m_random.Value());
  p.color = p.startColor;
  p.randomValue = m_random.Value();
  m_particles.push_back(p);
}

void ParticleSystem::RunBursts(float from, float to) {
  if (!m_emission.enabled) return;
  for (const Burst& b : m_emission.bursts) {
    const int32_t cycles = b.cycleCount;
    const float interval = std::max(b.repeatInterval, 1e-4f);
    for (int32_t c = 0; cycles == 0 || c < cycles; ++c) {
      float at = b.time + interval * static_cast<float>(c);
      if (at > to) break;
      if (at <= from) continue;
      if (b.probability < 1.0f && m_random.Value() > b.probability) continue;
      const float t = m_main.duration > 0.0f ? at / m_main.duration : 0.0f;
      int32_t n = static_cast<int32_t>(std::lround(b.count.Evaluate(t, m_random.Value())));
      for (int32_t i = 0; i < n; ++i) EmitOne(EmitParams{});
    }
  }
}

void ParticleSystem::StepParticles(float dt) {
  const float gravity = -9.81f * m_main.gravityModifier.Evaluate(0.0f, 0.5f);
  size_t write = 0;
  for (size_t i = 0; i < m_particles.size(); ++i) {
    Particle p = m_particles[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) continue;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    p.size = p.startSize * (m_lifetime.sizeEnabled ? m_lifetime.size.Evaluate(age, p.randomValue) : 1.0f);
    p.color = m_lifetime.colorEnabled ? MultiplyColor(p.startColor, m_lifetime.color.Evaluate(age, p.randomValue))
                                      : p.startColor;
    m_particles[write++] = p;
  }
  m_particles.resize(write);  // shrinking keeps the capacity
}

void ParticleSystem::Simulate(float t) {
  if (t <= 0.0f) return;
  const float dt = t * std::max(m_main.simulationSpeed, 0.0f);
  if (m_playing && m_emitting) {
    float step = dt;
    if (m_delayLeft > 0.0f) {
      m_delayLeft -= step;
      if (m_delayLeft > 0.0f) step = 0.0f;
      else {
        step = -m_delayLeft;
        m_delayLeft = 0.0f;
        RunBursts(-1.0f, 0.0f);
      }
    }
    if (step > 0.0f) {
      float from = m_time, to = m_time + step;
      const float duration = std::max(m_main.duration, 1e-3f);
      if (m_emission.enabled) {
        m_rateAccumulator += m_emission.rateOverTime.Evaluate(from / duration, m_random.Value()) * step;
        int32_t n = static_cast<int32_t>(m_rateAccumulator);
        m_rateAccumulator -= static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i) EmitOne(EmitParams{});
      }
      if (to >= duration) {
        RunBursts(from, duration);
        if (m_main.loop) {
          to = std::fmod(to, duration);
          RunBursts(-1.0f, to);
        } else {
          to = duration;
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
  if (!m_playing && m_particles.empty() && !m_stopActionPending) return;
  if (m_paused) return;
  Simulate(Time::DeltaTime());
}

void ParticleSystem::CheckStopAction() {
  if (!m_stopActionPending || m_playing || m_paused || IsAlive(true)) return;
  m_stopActionPending = false;
  switch (m_main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: Owner()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Object::Destroy(Owner()); break;
    case ParticleSystemStopAction::Callback: m_onStopped.Invoke(); break;
  }
}

}  // namespace kitout
