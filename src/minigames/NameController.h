#pragma once
// NameController: names and colours of computer opponents. The names come from a text asset, split
// at every ';' (empty pieces stay), read when the component wakes (and again if the list is empty
// when a name is asked for). Opponent k of n draws from its own slice of the list, so two opponents
// never share a name. One per scene, found on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LazySingleton.h"
#include "platform/data/Color.h"
#include "platform/data/TextAsset.h"

namespace kitout {

class NameController : public LazySingleton<NameController> {
 public:
  std::vector<std::string> enemyNames;
  TextAssetPtr enemyNamesTextAsset;
  std::vector<Color> nameColors;

  // A random name from slice enemyIndex of totalEnemies equal slices (the rest of the list is never
  // used); "" when there are no names or the slice lies outside the list.
  std::string GetRandomName(int32_t enemyIndex, int32_t totalEnemies);
  // A random entry of nameColors (white when there are none).
  Color GetRandomColor() const;
  void ReadNames();

 protected:
  void Awake() override { ReadNames(); }
};

}  // namespace kitout
