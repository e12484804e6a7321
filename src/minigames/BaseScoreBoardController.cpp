/*
 * Passes the player and then the opponents to the scoreboard manager, taking the opponents' names
 * and colours from the name controller. Without a manager neither method adds anything.
 */
#include "minigames/BaseScoreBoardController.h"

#include "minigames/NameController.h"
#include "minigames/ScoreBoardManager.h"

namespace kitout {

void BaseScoreBoardController::AddPlayerToScoreBoard(int32_t playerID, int32_t totalPlayers) {
  ScoreBoardManager* manager = ScoreBoardManager::Instance();
  if (!manager) return;
  manager->Initialize(totalPlayers);
  manager->AddCompetitor(playerID, playerName, playerNameColor, true);
}

void BaseScoreBoardController::AddEnemies(const std::vector<int32_t>& enemies) {
  ScoreBoardManager* manager = ScoreBoardManager::Instance();
  NameController* names = NameController::Instance();
  if (!manager) return;
  const auto n = static_cast<int32_t>(enemies.size());
  for (int32_t k = 0; k < n; ++k) {
    // Colour before name: both draw from the one random source, in this order.
    const Color color = names ? names->GetRandomColor() : Color{1.0f, 1.0f, 1.0f, 1.0f};
    // With three enemies the calls use (0, 3), (1, 3) and (2, 3). Without a name controller the
    // opponents are still added, white and with empty names.
    std::string name = names ? names->GetRandomName(k, n) : std::string();
    manager->AddCompetitor(enemies[static_cast<size_t>(k)], std::move(name), color, false);
  }
}

}  // namespace kitout
