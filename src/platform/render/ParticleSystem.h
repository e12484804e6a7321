#pragma once
// ParticleSystem: a CPU model of a particle effect. Settings are grouped as the designers see them
// (main, emission, shape, over-lifetime); the state is the list of live particles.
//
// Each frame while it plays (game time times simulationSpeed): the system time advances; emission
// adds particles at rateOverTime and at each burst whose time is crossed (bursts repeat cycleCount
// times every repeatInterval); a non-looping system stops emitting after `duration`. Every live
// particle ages, is pulled by gravity and moves by its velocity; its size and colour are its start
// values times the over-lifetime settings at its normalised age. Dead particles are dropped.
//
// Stop leaves live particles to finish (or clears them with StopEmittingAndClear). When a system has
// stopped and it and its child systems have no particles left, its stop action runs once: switch the
// object off, destroy it, or call the stopped listeners.
//
// Particles live in world space or in the object's local space (simulationSpace); in world space the
// particles already emitted stay where they were when the object moves. The system uses its own
// random source (seeded from randomSeed) so effects never shift the game's random sequence.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Random.h"
#include "platform/render/MinMaxCurve.h"

namespace kitout {

enum class ParticleSystemStopAction : int32_t { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;
  Color startColor = colors::kWhite;
  Color color = colors::kWhite;
  float randomValue = 0.0f;  // per-particle factor for two-bound settings over lifetime
};

class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxGradient startColor = colors::kWhite;
    MinMaxCurve gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    int32_t maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };

  struct Burst {
    float time = 0.0f;
    MinMaxCurve count = 30.0f;
    int32_t cycleCount = 1;      // 0: repeat forever
    float repeatInterval = 0.01f;
    float probability = 1.0f;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    int32_t BurstCount() const { return static_cast<int32_t>(bursts.size()); }
  };

  // Where particles start and which way they fly, in the object's space (up is +y):
  //   Sphere      inside the sphere, outwards in any direction;
  //   Hemisphere  the upper half of the sphere, outwards;
  //   Cone        on a disc across the up axis, tilted outwards by up to `angle` degrees at the rim;
  //   Circle      on a circle in the object's x-z plane, outwards in that plane;
  //   Box         inside a box of `boxSize` centred on the object, straight up.
  // radiusThickness is the part of the radius that emits, from the rim inwards: 0 the surface (or rim)
  // only, 1 the whole volume. With the shape off, particles start at the origin and fly straight up.
  enum class ShapeType : int32_t { Sphere = 0, Hemisphere = 1, Cone = 2, Circle = 3, Box = 4 };
  struct ShapeModule {
    bool enabled = true;
    ShapeType type = ShapeType::Sphere;
    float radius = 1.0f;
    float radiusThickness = 1.0f;
    float angle = 25.0f;
    glm::vec3 boxSize{1.0f};
  };

  struct LifetimeModules {
    bool sizeEnabled = false;
    MinMaxCurve size = 1.0f;
    bool colorEnabled = false;
    MinMaxGradient color = colors::kWhite;
  };

  struct EmitParams {
    bool hasPosition = false;
    glm::vec3 position{0.0f};  // in the simulation space
    bool applyShapeToPosition = false;
  };

  MainModule& Main() { return m_main; }
  const MainModule& Main() const { return m_main; }
  EmissionModule& Emission() { return m_emission; }
  const EmissionModule& Emission() const { return m_emission; }
  ShapeModule& Shape() { return m_shape; }
  const ShapeModule& Shape() const { return m_shape; }
  LifetimeModules& OverLifetime() { return m_lifetime; }
  const LifetimeModules& OverLifetime() const { return m_lifetime; }
  uint32_t RandomSeed() const { return m_seed; }
  void SetRandomSeed(uint32_t seed);

  // With children: also the particle systems of the object's descendants (active or not).
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits count particles now from the object's position (through the shape).
  void Emit(int32_t count);
  void Emit(const EmitParams& params, int32_t count);
  // Advances the simulation by t seconds (as Update does each frame).
  void Simulate(float t);

  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  bool IsEmitting() const { return m_playing && m_emitting; }
  bool IsStopped() const { return !m_playing && !m_paused; }
  // Playing, or with particles left; with children, any descendant system too.
  bool IsAlive(bool withChildren = true) const;
  int32_t ParticleCount() const { return static_cast<int32_t>(m_particles.size()); }
  const std::vector<Particle>& Particles() const { return m_particles; }
  // Seconds since Play, inside the current loop.
  float SystemTime() const { return m_time; }

  // Enabled particle systems on active objects (the front-end's draw list).
  static const std::vector<ParticleSystem*>& ActiveSystems();

  // Stop action "Callback".
  Delegate<void()>& OnParticleSystemStopped() { return m_onStopped; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F> void ForEachSystem(bool withChildren, F&& fn);
  void EmitOne(const EmitParams& params);
  // A start offset and a unit direction from the shape, in the object's space.
  void SampleShape(glm::vec3& offset, glm::vec3& direction);
  void ApplyOverLifetime(Particle& p, float age) const;
  void RunBursts(float from, float to);
  void StepParticles(float dt);
  void CheckStopAction();

  MainModule m_main;
  EmissionModule m_emission;
  ShapeModule m_shape;
  LifetimeModules m_lifetime;
  std::vector<Particle> m_particles;
  Delegate<void()> m_onStopped;
  RandomSource m_random;
  uint32_t m_seed = 0;
  float m_time = 0.0f;
  float m_delayLeft = 0.0f;
  float m_rateAccumulator = 0.0f;
  bool m_playing = false;
  bool m_paused = false;
  bool m_emitting = false;
  bool m_stopActionPending = false;
};

}  // namespace kitout
