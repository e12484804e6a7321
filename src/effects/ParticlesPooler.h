#pragma once
// ParticlesPooler: per effect id, a first-in-first-out queue of copies of a SimpleParticle template,
// played at a world position in two ways:
//   PlayParticle(id, position)                  the copy at the front, left in the queue: every such
//                                               call shares that one emitter (particles already
//                                               emitted in world space stay where they were);
//   PlayParticle(id, position, colour, scale)   the front copy taken out, tinted and scaled; it goes
//                                               back to the end of the queue when it switches itself
//                                               off (as its particle system's stop action decides).
// An empty queue gets one more copy of its template; an id without a queue plays nothing.
// Once warmed, plays allocate nothing. The one pooler is found on first use (Instance).
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "core/LazySingleton.h"
#include "core/SerializableDictionary.h"
#include "effects/SimpleParticle.h"
#include "platform/data/Color.h"

namespace kitout {

// A first-in-first-out queue on a ring buffer: it keeps its capacity, so cycling copies through it
// allocates nothing.
class ParticleQueue {
 public:
  size_t Count() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  void Enqueue(Ref<SimpleParticle> item);
  Ref<SimpleParticle> Dequeue();
  const Ref<SimpleParticle>& Peek() const { return m_items[m_head]; }

 private:
  std::vector<Ref<SimpleParticle>> m_items;
  size_t m_head = 0;
  size_t m_count = 0;
};

class ParticlesPooler : public LazySingleton<ParticlesPooler> {
 public:
  int32_t minPoolSizePerParticle = 5;
  SimpleParticleDisctionary particlesDictionary;
  std::unordered_map<std::string, ParticleQueue> particlesPool;

  // A copy of `particle` under the pooler, appended to the id's queue (made when missing). The copy
  // keeps the template's on/off state.
  void AddParticleToPool(const std::string& id, const TemplateOf<SimpleParticle>& particle);
  void PlayParticle(std::string_view particleId, const glm::vec3& worldPosition);
  void PlayParticle(std::string_view particleId, const glm::vec3& worldPosition, const Color& targetColor,
                    float uniformScale);

 protected:
  void Awake() override;

 private:
  // The id's queue with at least one copy in it; nullptr when the id has no queue.
  ParticleQueue* QueueWithCopy(std::string_view particleId);
  // Puts an own-copy effect back at the end of its queue.
  void Return(const Ref<SimpleParticle>& copy);

  std::unordered_map<const SimpleParticle*, ParticleQueue*> m_homes;  // the queue each copy belongs to
};

}  // namespace kitout
