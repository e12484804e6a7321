#pragma once
// Random: the one seeded source of the run (xoshiro128**), the same sequence on every platform.
// Range(int, int) excludes the upper bound; Range(float, float) includes it.
#include <cstdint>
#include <glm/glm.hpp>

namespace kitout {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextU32();
  float Value();                   // [0, 1]
  int32_t Range(int32_t min, int32_t max);  // [min, max), or min when max <= min
  float Range(float min, float max);        // [min, max]

 private:
  uint32_t m_s[4];
};

class Random {
 public:
  static void InitState(uint32_t seed);
  static float Value();
  static int32_t Range(int32_t min, int32_t max);
  static float Range(float min, float max);
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();
  static glm::vec2 InsideUnitCircle();
  static glm::vec2 OnUnitCircle();
  static RandomSource& Source();
};

}  // namespace kitout
