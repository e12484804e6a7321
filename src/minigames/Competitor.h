#pragma once
// Competitor: one entry of the scoreboard's table. A plain record; id −1 marks an empty slot.
#include <cstdint>
#include <string>

#include "platform/data/Color.h"

namespace kitout {

struct Competitor {
  int32_t competitorId = -1;
  std::string competitorName;
  Color nameColor{1.0f, 1.0f, 1.0f, 1.0f};
  int32_t score = 0;
  bool isThePlayer = false;

  Competitor() = default;
  Competitor(int32_t id, std::string name, Color color, bool player)
      : competitorId(id), competitorName(std::move(name)), nameColor(color), isThePlayer(player) {}
  friend bool operator==(const Competitor&, const Competitor&) = default;
};

}  // namespace kitout
