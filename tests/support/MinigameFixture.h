#pragma once
// Test fixture for the mini-game session and the mini-games: GameContentFixture on the small content
// of tests/data/minigames (a rotation asset, three plain templates, an animation controller with the
// states the tap bars play), plus helpers that build components with their fields set before Awake.
#include <string>

#include "support/GameContentFixture.h"

namespace kitout::test {

class MinigameFixture : public GameContentFixture {
 protected:
  MinigameFixture() { m_contentRoot = std::filesystem::path(KITOUT_TEST_DATA_DIR) / "minigames"; }

  // An inactive object; activate it (SetActive(true)) once its components' fields are set.
  static SceneObject* Inactive(const std::string& name, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetActive(false);
    return o;
  }
};

}  // namespace kitout::test
