/*
 * Generates pseudo-random numbers from four words of state and shapes them into ranges, directions
 * and points. A RandomSource carries its own state, while the static Random functions share the
 * one held by the current engine, so each draw shifts the results of later ones.
 */
#include "platform/engine/Random.h"

#include <cmath>

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"

namespace kitout {
namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
// splitmix32 spreads a small seed over the whole state.
uint32_t SplitMix(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
constexpr float kTwoPi = 6.28318530717958647692f;
}  // namespace

void RandomSource::Seed(uint32_t seed) {
  uint32_t x = seed;
  for (auto& s : m_s) s = SplitMix(x);
  // A state of all zeros would stay zero under the xors and rotation in NextU32 and yield nothing
  // but 0.
  if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

uint32_t RandomSource::NextU32() {
  const uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
  const uint32_t t = m_s[1] << 9;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 11);
  return result;
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 gives [0, 1] with both ends reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int32_t RandomSource::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Widened to 64 bits because the full int32 span, 4294967295, would overflow a signed 32-bit
  // subtraction.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the distribution uniform for any span.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // For a span of 10, limit is 4294967290: the six highest values are drawn again, as they would
  // favour remainders 0 to 5.
  uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int32_t>(min + static_cast<int64_t>(r % span));
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

static RandomSource& Src() {
  Engine* e = Engine::Current();
  KITOUT_ASSERT(e != nullptr, "Random needs a running engine");
  return e->RandomData();
}

RandomSource& Random::Source() { return Src(); }
void Random::InitState(uint32_t seed) { Src().Seed(seed); }
float Random::Value() { return Src().Value(); }
int32_t Random::Range(int32_t min, int32_t max) { return Src().Range(min, max); }
float Random::Range(float min, float max) { return Src().Range(min, max); }

glm::vec3 Random::OnUnitSphere() {
  // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
  const float z = Src().Range(-1.0f, 1.0f);
  const float a = Src().Range(0.0f, kTwoPi);
  // Rounding can push z * z slightly above 1, and the clamp keeps sqrt from returning NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
// 0.125 gives radius 0.5.
glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Src().Value()); }

glm::vec2 Random::OnUnitCircle() {
  const float a = Src().Range(0.0f, kTwoPi);
  return {std::cos(a), std::sin(a)};
}

// Area grows with the square of the radius, hence the square root: a draw of 0.25 gives radius
// 0.5.
glm::vec2 Random::InsideUnitCircle() { return OnUnitCircle() * std::sqrt(Src().Value()); }

}  // namespace kitout
