/*
 * Splits a text of names at semicolons and hands out random names and colours. GetRandomName loads
 * the list itself when it is still empty, so it also works before the component wakes.
 */
#include "minigames/NameController.h"

#include <cmath>

#include "platform/engine/Random.h"

namespace kitout {

void NameController::ReadNames() {
  if (!enemyNamesTextAsset) return;
  // Cleared only once an asset is known, so without one a list filled by other means survives.
  enemyNames.clear();
  const std::string& text = enemyNamesTextAsset->Text();
  size_t start = 0;
  while (true) {
    const size_t end = text.find(';', start);
    // The piece is stored before the end test, so the text after the last ';' counts too: "A;B"
    // gives two names.
    enemyNames.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string NameController::GetRandomName(int32_t enemyIndex, int32_t totalEnemies) {
  if (enemyNames.empty()) ReadNames();
  if (enemyNames.empty() || totalEnemies <= 0 || enemyIndex < 0) return {};
  // With 10 names and 3 opponents a is 3: opponent 1 draws from indices 3 to 5, and index 9 is
  // left over.
  const auto a = static_cast<int32_t>(std::floor(static_cast<float>(enemyNames.size()) / static_cast<float>(totalEnemies)));
  const int32_t first = enemyIndex * a;
  const int32_t index = a > 0 ? Random::Range(first, first + a) : first;
  if (index < 0 || index >= static_cast<int32_t>(enemyNames.size())) return {};
  return enemyNames[static_cast<size_t>(index)];
}

Color NameController::GetRandomColor() const {
  if (nameColors.empty()) return Color{1.0f, 1.0f, 1.0f, 1.0f};
  return nameColors[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(nameColors.size())))];
}

}  // namespace kitout
