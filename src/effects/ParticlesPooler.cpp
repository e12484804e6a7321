#include "effects/ParticlesPooler.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

void ParticleQueue::Enqueue(Ref<SimpleParticle> item) {
  if (m_count == m_items.size()) {
    // Full: unroll the ring into a larger buffer (only while the pool grows).
    std::vector<Ref<SimpleParticle>> grown;
    grown.reserve(m_items.empty() ? 4 : m_items.size() * 2);
    for (size_t i = 0; i < m_count; ++i) grown.push_back(m_items[(m_head + i) % m_items.size()]);
    grown.resize(grown.capacity());
    m_items = std::move(grown);
    m_head = 0;
  }
  m_items[(m_head + m_count) % m_items.size()] = item;
  ++m_count;
}

Ref<SimpleParticle> ParticleQueue::Dequeue() {
  if (m_count == 0) return nullptr;
  Ref<SimpleParticle> item = m_items[m_head];
  m_items[m_head].Reset();
  m_head = (m_head + 1) % m_items.size();
  --m_count;
  return item;
}

void ParticlesPooler::Awake() {
  // The stored form (two arrays) becomes the map once; a map filled in code is kept.
  if (!particlesDictionary.keys.empty()) particlesDictionary.OnAfterDeserialize();
  for (const auto& [id, effect] : particlesDictionary.dictionary) {
    particlesPool.try_emplace(id);
    for (int32_t i = 0; i < minPoolSizePerParticle; ++i) AddParticleToPool(id, effect);
  }
}

void ParticlesPooler::AddParticleToPool(const std::string& id, const TemplateOf<SimpleParticle>& particle) {
  SimpleParticle* copy = particle.Instantiate(GetTransform());
  if (!copy) return;
  ParticleQueue& queue = particlesPool[id];
  queue.Enqueue(copy);
  m_homes[copy] = &queue;  // map nodes never move, so the queue's address stays valid
}

ParticleQueue* ParticlesPooler::QueueWithCopy(std::string_view particleId) {
  // Heterogeneous look-up is C++20 for unordered maps with a transparent hash; a short key copy is
  // cheaper than that machinery and stays within the small-string buffer for effect ids.
  const std::string key(particleId);
  auto it = particlesPool.find(key);
  if (it == particlesPool.end()) return nullptr;
  // Copies destroyed by someone else are dropped from the front.
  while (!it->second.Empty() && !it->second.Peek()) it->second.Dequeue();
  if (it->second.Empty()) {
    auto effect = particlesDictionary.dictionary.find(key);
    if (effect != particlesDictionary.dictionary.end()) AddParticleToPool(key, effect->second);
    if (it->second.Empty()) return nullptr;
  }
  return &it->second;
}

void ParticlesPooler::Return(const Ref<SimpleParticle>& copy) {
  SimpleParticle* effect = copy.Get();
  if (!effect) return;
  auto home = m_homes.find(effect);
  if (home != m_homes.end()) home->second->Enqueue(copy);
}

void ParticlesPooler::PlayParticle(std::string_view particleId, const glm::vec3& worldPosition) {
  ParticleQueue* queue = QueueWithCopy(particleId);
  if (!queue) return;
  SimpleParticle* effect = queue->Peek().Get();
  effect->Owner()->SetActive(true);
  effect->GetTransform()->SetPosition(worldPosition);
  ParticleSystem* main = effect->mainParticle();
  if (!main) return;
  main->Play(true);
  ParticleSystem::EmitParams params;
  params.hasPosition = true;
  params.position = main->Main().simulationSpace == ParticleSystemSimulationSpace::World
                        ? worldPosition
                        : main->GetTransform()->InverseTransformPoint(worldPosition);
  main->Emit(params, main->Emission().BurstCount());
}

void ParticlesPooler::PlayParticle(std::string_view particleId, const glm::vec3& worldPosition,
                                   const Color& targetColor, float uniformScale) {
  ParticleQueue* queue = QueueWithCopy(particleId);
  if (!queue) return;
  Ref<SimpleParticle> taken = queue->Dequeue();
  SimpleParticle* effect = taken.Get();
  effect->Owner()->SetActive(true);
  effect->GetTransform()->SetPosition(worldPosition);
  // Small enough for std::function's inline buffer (two ids): a play allocates nothing. The pooler
  // is held weakly, since a playing copy may outlive it.
  const bool ready = effect->Setup(uniformScale, targetColor, [pooler = Ref<ParticlesPooler>(this), taken] {
    if (ParticlesPooler* self = pooler.Get()) self->Return(taken);
  });
  if (!ready) return;
  if (ParticleSystem* main = effect->mainParticle()) main->Play(true);
}

}  // namespace kitout
