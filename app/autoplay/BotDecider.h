#pragma once
// BotDecider: the autoplay bot's seeded choices. A Mersenne twister (its sequence is fixed by the C++
// standard) with our own conversions, so one seed gives the same decisions with every standard
// library. It is the bot's own source: the game's random source is never drawn from.
#include <cstdint>
#include <random>

namespace kitout::autoplay {

class BotDecider {
 public:
  BotDecider(uint32_t seed, double errorRate) : m_engine(seed), m_errorRate(errorRate) {}

  // A number in [0, 1).
  double Unit() { return static_cast<double>(m_engine() >> 8) * (1.0 / 16777216.0); }
  // An integer in [0, n); 0 when n is 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Unit() * n); }
  // Whether this decision goes wrong: true with the error rate's chance.
  bool Mistake() { return Unit() < m_errorRate; }
  double ErrorRate() const { return m_errorRate; }

 private:
  std::mt19937 m_engine;
  double m_errorRate;
};

}  // namespace kitout::autoplay
