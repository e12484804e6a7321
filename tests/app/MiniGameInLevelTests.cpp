// The mini-games as a player meets them inside a level: the Level scene played to a long level's finish
// (where the camera stands far along the road), the uniform's mini-game placed ahead, drawn offscreen
// on the software renderer. Its own pieces show in their colours where its camera puts them, and the
// run's caller box and checklist have made way for the mini-game's caller text, timer and scoreboard.
// Before it, near that finish, the runner and the road show in front of the ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gameflow/LevelSceneComponents.h"
#include "gameflow/RoadManager.h"
#include "platform/engine/Find.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/Button.h"
#include "GameShotFixture.h"
#include "support/GameContentFixture.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool Olive(Rgb c) { return c.g > c.b + 30 && c.r > c.b && c.g >= c.r && c.g < 170; }
bool RingRed(Rgb c) { return c.r > 170 && c.g < 110 && c.b < 100; }
bool CaseGrey(Rgb c) { return c.Brightness() < 240 && c.Brightness() > 90 && std::abs(c.r - c.b) < 25; }
bool TableBrown(Rgb c) { return c.r > c.b + 25 && c.r > 100 && c.g < c.r; }
bool StripeGreen(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 30; }
bool BedWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190; }
bool Skin(Rgb c) { return c.r > c.b + 40 && c.r > 120; }
bool Sky(Rgb c) { return std::abs(c.r - 0x8F) < 12 && std::abs(c.g - 0xD3) < 12 && std::abs(c.b - 0xF4) < 12; }

struct Probe {
  const char* object;  // a piece of the mini-game, by name (every one of that name is checked)
  bool (*colour)(Rgb);
  int radius;  // pixels around where its position appears
  const char* what;
};

struct InLevelCase {
  const char* name;
  const char* uniform;
  int rotation;  // the uniform's mini-game to play: its place in the rotation
  const char* root;
  bool skyAbove;  // its camera looks level: the sky shows above the horizon, beside the timer
  std::vector<Probe> probes;
};

class InLevelFixture : public GameShotFixture {
 protected:
  void ChooseUniform(const std::string& type) {
    for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
      if (s->UniformType() == type) return s->GetComponent<Button>()->OnClick().Invoke();
    FAIL() << "no card for " << type;
  }
  // The run's own caller box: the parent of the label that shows the announced caller text.
  static SceneObject* RunCaller() {
    for (EventText* t : FindObjectsOfType<EventText>(true))
      if (Transform* parent = t->GetTransform()->Parent()) return parent->Owner();
    return nullptr;
  }
  static void CollectNamed(Transform* t, const std::string& name, std::vector<Transform*>& out) {
    if (t->Owner()->Name() == name) out.push_back(t);
    for (size_t i = 0; i < t->ChildCount(); ++i) CollectNamed(t->GetChild(i), name, out);
  }
  // Whether some pixel within `radius` of where `world` appears on the screen has the colour.
  bool NearWorld(const glm::vec3& world, int radius, bool (*colour)(Rgb)) const {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    if (s.z <= 0.0f) return false;
    const int cx = static_cast<int>(s.x), cy = static_cast<int>(OffscreenShot::kHeight - s.y);
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if (colour(shot.At(x, y))) return true;
    return false;
  }
};

class MiniGameInLevelTest : public InLevelFixture, public ::testing::WithParamInterface<InLevelCase> {};

// Late in a long level the follow camera passes the middle of the ground's one big face: the runner
// and the road still show in front of it.
TEST_F(InLevelFixture, TheRunnerShowsNearTheFinishOfALongLevel) {
  SetNumber("CurrentLevel", 2);
  LoadScene("Level");
  Step(3, kFrame);
  ChooseUniform("Police");
  Step(30, kFrame);
  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  ASSERT_NE(hero, nullptr);
  const float finish = RoadManager::GetFinishPosition().z;
  hero->GetTransform()->SetPosition({0.0f, 1.01f, finish - 2.0f});
  Step(1, kFrame);
  ASSERT_GT(Camera::Main()->GetTransform()->Position().z, 150.0f) << "the camera past the ground's middle";
  Shoot(1, "level", "long-level-finish");
  EXPECT_TRUE(NearWorld(hero->GetTransform()->Position(), 6, Skin)) << "the runner";
  EXPECT_TRUE(NearWorld({-1.5f, 0.0f, finish + 6.0f}, 2, [](Rgb c) {
    return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 60 && c.r < 180;
  })) << "the grey road ahead";
}

TEST_P(MiniGameInLevelTest, ItsPiecesShowAndTheRunsCallerAndChecklistMakeWay) {
  const InLevelCase& c = GetParam();
  // The third level: its road is long enough for the camera to pass the middle of the ground.
  SetNumber("CurrentLevel", 2);
  StorageSystem::Current()->Store().SetInt(std::string("MiniGameIndex-") + c.uniform, c.rotation);
  LoadScene("Level");
  Step(3, kFrame);
  ASSERT_TRUE(ActiveNamed("Checklist Strip"));
  ChooseUniform(c.uniform);
  Step(30, kFrame);
  SceneObject* caller = RunCaller();
  ASSERT_NE(caller, nullptr);
  EXPECT_TRUE(caller->ActiveInHierarchy()) << "the run announces the mini-game";

  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  ASSERT_NE(hero, nullptr);
  hero->GetTransform()->SetPosition({0.0f, 1.01f, RoadManager::GetFinishPosition().z - 1.0f});
  Step(90, kFrame);
  SceneObject* root = FindNamed(c.root);
  ASSERT_NE(root, nullptr) << c.root << " placed at the finish";
  ASSERT_GT(root->GetTransform()->Position().z, 100.0f) << "far along the road";

  Shoot(1, "minigames", std::string("in-level-") + c.name);
  for (const Probe& p : c.probes) {
    std::vector<Transform*> pieces;
    CollectNamed(root->GetTransform(), p.object, pieces);
    ASSERT_FALSE(pieces.empty()) << p.object;
    for (Transform* piece : pieces)
      EXPECT_TRUE(NearWorld(piece->Position(), p.radius, p.colour)) << p.what << " at " << piece->Position().x;
  }
  if (c.skyAbove) {
    EXPECT_TRUE(Sky(shot.At(40, 230))) << "the sky above the horizon";
  }
  EXPECT_FALSE(caller->ActiveInHierarchy()) << "the run's caller box";
  EXPECT_FALSE(ActiveNamed("Checklist Strip")) << "the run's checklist";

  // The next level brings the run's interface back.
  LoadScene("Level");
  Step(3, kFrame);
  EXPECT_TRUE(ActiveNamed("Checklist Strip"));
  ChooseUniform(c.uniform);
  Step(3, kFrame);
  ASSERT_NE(RunCaller(), nullptr);
  EXPECT_TRUE(RunCaller()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Games, MiniGameInLevelTest,
    ::testing::Values(InLevelCase{"TankTargets", "Militar", 0, "Tank Targets Mini Game", true,
                                  {{"Hull", Olive, 3, "the tank's olive hull"},
                                   {"Board", RingRed, 18, "each target's red ring"}}},
                      InLevelCase{"BombDefusal", "Militar", 1, "Bomb Defusal Mini Game", false,
                                  {{"Case", CaseGrey, 3, "the bomb's grey case"},
                                   {"Table", TableBrown, 3, "the brown table under it"}}},
                      InLevelCase{"StretcherDrag", "Paramedic", 0, "Stretcher Drag Mini Game", true,
                                  {{"Stripe", StripeGreen, 3, "the ambulance's green stripe"},
                                   {"Bed", BedWhite, 3, "the stretcher's white bed"}}}),
    [](const ::testing::TestParamInfo<InLevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kitout::test
