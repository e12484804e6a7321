#pragma once
// BaseScoreBoardController: base of a mini-game controller that fills the scoreboard. Add the player
// first (it creates the table, and the table's completeness is judged by slot 0), then the opponents,
// each with a random colour and a name from its own slice of the name list.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Color.h"
#include "platform/engine/Component.h"

namespace kitout {

class BaseScoreBoardController : public Component {
 public:
  std::string playerName;
  Color playerNameColor{1.0f, 1.0f, 1.0f, 1.0f};

  virtual void AddPlayerToScoreBoard(int32_t playerID, int32_t totalPlayers);
  virtual void AddEnemies(const std::vector<int32_t>& enemies);
};

}  // namespace kitout
