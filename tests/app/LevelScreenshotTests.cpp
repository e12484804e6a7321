// The game's "Level" scene drawn offscreen on the software renderer, at the uniform choice, during the
// run, at the finish and after the mini-game: the road, a piece of the chosen uniform, the character and
// its blob shadow appear where the camera puts them (pixels checked loosely: flat shading changes the
// exact colours).
// The "Menu" with its settings window open, with the shop (rows greyed where the money does not cover
// the price) and with the rate pop-up in the full pop-up layout; the reward panel's salary payout
// after a win.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/CameraFinder.h"
#include "gameflow/RoadManager.h"
#include "gameflow/RunOverlays.h"
#include "platform/engine/SceneObject.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/engine/Find.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/storage/StorageSystem.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/script/ItemPickup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "GameShotFixture.h"
#include "support/GameContentFixture.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelScreenshotTest : public GameShotFixture {
 protected:
  // A shot with a copy kept as evidence under test-data/screenshots/level (or /game).
  void Shoot(uint64_t frame, const std::string& keepAs = "") { GameShotFixture::Shoot(frame, "level", keepAs); }
  void ShootAndKeep(uint64_t frame, const std::string& name) { GameShotFixture::Shoot(frame, "game", name); }

  Rgb At(int x, int y) const { return shot.At(x, y); }
  // Whether some pixel within `radius` of where `world` appears satisfies `wanted`.
  bool NearWorld(const glm::vec3& world, int radius, const std::function<bool(Rgb)>& wanted) const {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    const int cx = static_cast<int>(s.x), cy = static_cast<int>(960.0f - s.y);
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if (wanted(At(x, y))) return true;
    return false;
  }

  static bool Grey(Rgb c) {
    return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 60 && c.r < 180;
  }
  static bool Navy(Rgb c) { return c.b > c.r + 30 && c.b > c.g + 15 && c.r < 90; }
  static bool Skin(Rgb c) { return c.r > c.b + 40 && c.r > 120; }
  static bool FireRed(Rgb c) { return c.r > 180 && c.g < 140 && c.b < 100; }

  bool WinPanelShown() {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == "Win Panel") return true;
    return false;
  }

  void ClickNamed(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == name) return t->Owner()->GetComponent<Button>()->OnClick().Invoke();
    FAIL() << "no active button " << name;
  }
  // Whether some pixel of the rectangle satisfies `wanted`.
  bool InRect(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& wanted) const {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (wanted(At(x, y))) return true;
    return false;
  }
  static bool Blue(Rgb c) { return c.b > c.r + 80 && c.b > c.g + 40; }
  static bool Orange(Rgb c) { return c.r > 200 && c.g > 140 && c.g < 210 && c.b < 110; }

  void Click(const std::string& type) {
    for (UniformSelector* s : FindObjectsOfType<UniformSelector>())
      if (s->UniformType() == type) return s->GetComponent<Button>()->OnClick().Invoke();
    FAIL() << "no card for " << type;
  }

  // The reward window drawn whole over whatever the level showed before it: its "Payday!" title in navy
  // at the top of its white panel, and the panel white across where a mini-game's caller text and
  // outcome panel lie.
  void ExpectRewardWindowOnTop() {
    const auto titleNavy = [](Rgb c) { return c.b > c.r + 20 && c.r < 80 && c.g < 90; };
    const auto white = [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    EXPECT_TRUE(InRect(180, 250, 360, 290, titleNavy)) << "the reward window's title";
    EXPECT_TRUE(white(At(90, 330))) << "its panel";
    EXPECT_TRUE(white(At(450, 330)));
    EXPECT_TRUE(white(At(270, 240))) << "above its title";
  }

};

TEST_F(LevelScreenshotTest, TheChoiceTheRunAndTheFinishShowTheRoadAPieceAndTheCharacter) {
  LoadScene("Level");
  Step(3, kFrame);
  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  ASSERT_NE(hero, nullptr);

  // The choice: the firefighter card's jacket picture (top left card), the road below the cards.
  Shoot(1);
  EXPECT_TRUE(FireRed(At(150, 330))) << "the firefighter card";
  EXPECT_TRUE(Grey(At(270, 900))) << "the road in front of the character, below the overlay";

  // The run: pieces of the chosen uniform on the road ahead, the character on the road.
  Click("Police");
  Step(30, kFrame);
  Shoot(2);
  const glm::vec3 at = hero->GetTransform()->Position();
  EXPECT_TRUE(NearWorld(at, 6, Skin)) << "the character where the camera follows it";
  EXPECT_TRUE(NearWorld({at.x, 0.0f, at.z - 1.5f}, 2, Grey)) << "the road behind the character";
  // The blob shadow on the road under the character: darker than the road, which is plain beside it.
  const auto shadowed = [](Rgb c) { return Grey(Rgb{c.r + 60, c.g + 60, c.b + 60}) && c.r < 100; };
  EXPECT_TRUE(NearWorld({at.x, 0.0f, at.z}, 3, shadowed)) << "the blob shadow under the character";
  EXPECT_FALSE(NearWorld({at.x + 1.5f, 0.0f, at.z}, 3, shadowed)) << "no shadow beside it";
  const ItemPickup* police = nullptr;
  for (const ItemPickup* p : FindObjectsOfType<ItemPickup>()) {
    const glm::vec3 pos = p->GetTransform()->Position();
    if (p->item.uuid / 100 == 4 && pos.z > at.z - 1.0f &&
        (!police || pos.z < police->GetTransform()->Position().z))
      police = p;
  }
  ASSERT_NE(police, nullptr) << "a police piece ahead";
  EXPECT_TRUE(NearWorld(police->GetTransform()->Position() + glm::vec3(0.0f, 0.5f, 0.0f), 14, Navy))
      << "the nearest police piece in its navy blue";

  // The finish: the character runs over the finish line, whose chequered squares cross the road.
  hero->GetTransform()->SetPosition({0.0f, 1.01f, RoadManager::GetFinishPosition().z - 1.0f});
  Step(8, kFrame);
  Shoot(3);
  auto inLowerHalf = [&](const std::function<bool(Rgb)>& wanted) {
    for (int y = 480; y < 960; y += 2)
      for (int x = 0; x < 540; x += 2)
        if (wanted(At(x, y))) return true;
    return false;
  };
  EXPECT_TRUE(inLowerHalf([](Rgb c) { return c.r < 50 && c.g < 50 && c.b < 50; })) << "a black square";
  EXPECT_TRUE(inLowerHalf([](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; })) << "a white square";

  // The police's first mini-game, the door kick, is placed ahead; taps fill its bar, and its success
  // wins the level: the win panel shows, over the mini-game's caller text and success panel.
  Step(70, kFrame);
  for (int i = 0; i < 60 && !WinPanelShown(); ++i) {
    ScriptedInput::Of(engine()).Click({270, 400}, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    Step(10, kFrame);
  }
  for (int i = 0; i < 240 && !WinPanelShown(); ++i) Step(1, kFrame);
  ASSERT_TRUE(WinPanelShown());
  Step(20, kFrame);
  Shoot(4, "reward-over-the-mini-game");
  ExpectRewardWindowOnTop();
}

// A mini-game's failure loses the level: the lose panel's box covers the mini-game's caller text and
// failure panel.
TEST_F(LevelScreenshotTest, TheLosePanelIsDrawnOverTheMiniGamesFailure) {
  LoadScene("Level");
  Step(3, kFrame);
  Click("Police");
  Step(2, kFrame);
  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  hero->GetTransform()->SetPosition({0.0f, 1.01f, RoadManager::GetFinishPosition().z - 1.0f});
  for (int i = 0; i < 120 && !SceneObject::Find("Door Kick Mini Game"); ++i) Step(1, kFrame);
  ASSERT_NE(SceneObject::Find("Door Kick Mini Game"), nullptr);
  auto lost = [] {
    for (Transform* t : FindObjectsOfType<Transform>(false))
      if (t->Owner()->Name() == "Lose Panel") return true;
    return false;
  };
  for (int i = 0; i < 20 * 60 && !lost(); ++i) Step(1, kFrame);  // no taps: the countdown runs out
  ASSERT_TRUE(lost());
  Step(20, kFrame);
  Shoot(1, "lose-over-the-mini-game");
  // The box is the green button picture; the failure panel beneath it is red.
  const auto boxGreen = [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; };
  EXPECT_TRUE(boxGreen(At(90, 370))) << "the lose panel's box where the failure panel is";
  EXPECT_TRUE(boxGreen(At(450, 370)));
  EXPECT_TRUE(boxGreen(At(270, 240))) << "above its title";
}

TEST_F(LevelScreenshotTest, TheMenuShowsItsSettingsWindowAboveTheMenuWhenOpened) {
  LoadScene("Menu");
  Step(3, kFrame);
  Shoot(1);
  const Rgb unlock = At(140, 444);
  EXPECT_TRUE(unlock.r > 225 && unlock.g > 225 && unlock.b > 225) << "the next unlock's panel";
  EXPECT_FALSE(Blue(At(140, 440)));
  ClickNamed("Settings Button");
  Step(40, kFrame);
  Shoot(2);
  EXPECT_TRUE(Blue(At(140, 440))) << "the settings window's sound switch over the shop";
  const Rgb panel = At(75, 600);
  EXPECT_TRUE(panel.r > 225 && panel.g > 225 && panel.b > 225) << "its panel";
  EXPECT_TRUE(InRect(180, 305, 360, 335, Blue)) << "its title";
  ClickNamed("Settings Close Button");
  Step(40, kFrame);
  Shoot(3);
  EXPECT_FALSE(Blue(At(140, 440))) << "closed again";
}

// How many pixels of the rectangle in the last shot satisfy `wanted`.
int PixelCount(const OffscreenShot& shot, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& wanted) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += wanted(shot.At(x, y)) ? 1 : 0;
  return n;
}

bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool ButtonGreen(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
// The greyed tint darkens the green button.
bool Greyed(Rgb c) { return c.Brightness() < 200 && c.g > c.r && c.g > c.b; }
bool RowCream(Rgb c) { return c.r > 240 && c.g > 205 && c.g < 240 && c.b > 150 && c.b < 200; }
bool TitleBlue(Rgb c) { return c.b > 180 && c.r < 110 && c.g < 140; }
bool RateGreen(Rgb c) { return c.g > 170 && c.r < 130 && c.b < 140; }
bool LaterYellow(Rgb c) { return c.r > 220 && c.g > 170 && c.b < 90; }

// The shop over the menu: pictured rows, a greyed buy button for each price the money cannot pay.
TEST_F(LevelScreenshotTest, TheShopShowsItsRowsAndGreysWhatTheMoneyCannotPay) {
  StorageSystem::Current()->Store().SetInt("Money", 130);  // covers the steering (120) only
  LoadScene("Menu");
  Step(3, kFrame);
  ClickNamed("Shop Button");
  Step(10, kFrame);
  ShootAndKeep(1, "menu-shop");
  EXPECT_GT(PixelCount(shot, 60, 200, 480, 240, White), 2000) << "the shop's panel behind its title";
  // The rows top down: run speed ($150, greyed), steering ($120, affordable), salary bonus ($200, greyed).
  EXPECT_GT(PixelCount(shot, 360, 325, 470, 355, Greyed), 1000) << "the run speed's buy button, greyed";
  EXPECT_GT(PixelCount(shot, 360, 425, 470, 455, ButtonGreen), 1000) << "the steering's buy button";
  EXPECT_EQ(PixelCount(shot, 360, 425, 470, 455, Greyed), 0);
  EXPECT_GT(PixelCount(shot, 360, 525, 470, 555, Greyed), 1000) << "the salary bonus's buy button, greyed";
  EXPECT_GT(PixelCount(shot, 66, 312, 122, 368, [](Rgb c) { return c.r > 230 && c.g > 150 && c.g < 200 && c.b < 90; }), 500)
      << "the run speed's picture";
  EXPECT_GT(PixelCount(shot, 200, 300, 340, 580, RowCream), 15000) << "the three rows";
  ClickNamed("Shop Close Button");
  Step(3, kFrame);
  ShootAndKeep(2, "menu-shop-closed");
  EXPECT_EQ(PixelCount(shot, 200, 300, 340, 580, RowCream), 0) << "the menu again";
}

// The rate pop-up in the full layout: title bar, middle description, both buttons and the close button.
TEST_F(LevelScreenshotTest, TheRatePopupShowsWholeInTheFullLayout) {
  SetNumber("CurrentLevel", 1);
  LoadScene("Menu");
  Step(10, kFrame);
  ShootAndKeep(1, "menu-rate-popup");
  // Centred on the screen: the blue title bar, the two-line description, then the two buttons side by side.
  EXPECT_GT(PixelCount(shot, 60, 320, 420, 400, TitleBlue), 5000) << "the title bar";
  EXPECT_GT(PixelCount(shot, 60, 420, 480, 530, [](Rgb c) { return c.r < 120 && c.g < 120 && c.b < 120; }), 300)
      << "the middle description's letters";
  EXPECT_GT(PixelCount(shot, 110, 560, 290, 610, RateGreen), 1500) << "the first button, rate now";
  EXPECT_GT(PixelCount(shot, 315, 560, 430, 610, LaterYellow), 1500) << "the second button, later";
  EXPECT_GT(PixelCount(shot, 436, 340, 480, 382, [](Rgb c) { return c.r > 200 && c.g < 110 && c.b < 100; }), 300)
      << "the close button";
  EXPECT_GT(PixelCount(shot, 446, 350, 470, 372, White), 40) << "its cross";
}

TEST_F(LevelScreenshotTest, TheRewardPanelCountsTheSalaryAndNotesFlyToTheMoney) {
  LoadScene("Level");
  Step(3, kFrame);
  Click("Police");
  Step(2, kFrame);
  SetNumber("MiniGamesWon", 1);
  Step(2, kFrame);
  ASSERT_TRUE(WinPanelShown());
  Step(90, kFrame);  // the count-up, then the notes leave
  Shoot(1);
  auto figureGreen = [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 30 && c.g < 160; };
  auto noteGreen = [](Rgb c) { return c.g > c.r + 70 && c.g > c.b + 70 && c.g > 150; };
  auto titleNavy = [](Rgb c) { return c.b > c.r + 20 && c.r < 80 && c.g < 90; };
  EXPECT_TRUE(InRect(100, 420, 440, 460, figureGreen)) << "the weekly salary figure";
  EXPECT_TRUE(InRect(60, 350, 480, 490, noteGreen)) << "notes in the payout area";
  EXPECT_TRUE(InRect(180, 250, 360, 290, titleNavy)) << "the reward window's title";
  EXPECT_FALSE(InRect(60, 300, 480, 400, titleNavy)) << "the title only at the top";
}

// A pop-up raised during the run (the first police piece ever worn) is drawn once the level is decided:
// its orange title bar and the worn piece's navy picture over the dimmed reward window.
TEST_F(LevelScreenshotTest, APopupRaisedDuringTheRunIsDrawnOverTheRewardWindow) {
  LoadScene("Level");
  Step(3, kFrame);
  Click("Police");
  Step(2, kFrame);
  FindObjectOfType<PlayerCharacterCustom>()->GetComponent<CharacterEquipment>()->Equip(401);  // police head
  Step(30, kFrame);
  Shoot(1);
  EXPECT_FALSE(InRect(60, 210, 480, 280, Orange)) << "held back while running";
  SetNumber("MiniGamesWon", 1);
  Step(2, kFrame);
  ASSERT_TRUE(WinPanelShown());
  Step(static_cast<int>(2.2f / kFrame), kFrame);
  Shoot(2, "popup-after-the-run");
  EXPECT_TRUE(InRect(60, 210, 480, 280, Orange)) << "the pop-up's title bar";
  EXPECT_TRUE(InRect(200, 320, 340, 460, Navy)) << "the police cap's picture";
  const Rgb dim = At(20, 940);
  EXPECT_LT(dim.Brightness(), 3 * 140) << "the screen dimmed behind it";
}

// The checklist at the top: a worn firefighter helmet in the firefighter's red-orange, the pieces not
// worn in grey.
TEST_F(LevelScreenshotTest, TheChecklistShowsAWornPieceInItsUniformsColour) {
  LoadScene("Level");
  Step(3, kFrame);
  Click("FireFighter");
  Step(2, kFrame);
  Camera* ui = CameraFinder::UICamera();
  ASSERT_NE(ui, nullptr);
  const auto onScreen = [&](const char* name) {
    const glm::vec3 s = ui->WorldToScreenPoint(SceneObject::Find(name)->GetTransform()->Position());
    return glm::ivec2(static_cast<int>(s.x), static_cast<int>(960.0f - s.y));
  };
  ASSERT_NE(SceneObject::Find("FireFighter Checklist/FireFighter Checklist Head"), nullptr);
  const glm::ivec2 head = onScreen("FireFighter Checklist/FireFighter Checklist Head");
  const glm::ivec2 torso = onScreen("FireFighter Checklist/FireFighter Checklist Torso");
  const auto near = [&](glm::ivec2 p, const std::function<bool(Rgb)>& wanted) {
    return InRect(p.x - 12, p.y - 12, p.x + 12, p.y + 12, wanted);
  };
  Shoot(1);
  EXPECT_FALSE(near(head, FireRed)) << "grey before it is worn";
  FindObjectOfType<PlayerCharacterCustom>()->GetComponent<CharacterEquipment>()->Equip(101);  // helmet
  Step(30, kFrame);  // after the punch
  Shoot(2, "checklist-worn-piece");
  EXPECT_TRUE(near(head, FireRed)) << "the worn helmet in red-orange";
  EXPECT_FALSE(near(torso, FireRed)) << "the jacket not worn yet";
  EXPECT_TRUE(near(torso, [](Rgb c) { return std::abs(c.r - c.b) < 40 && c.r > 90; })) << "in grey";
}

// The finish marker reads from the start of the run: far away the finish lies near the horizon, behind
// the caller text at the top, so the marker waits just below that box; close by it sits on the finish.
TEST_F(LevelScreenshotTest, TheFinishMarkerShowsBelowTheCallerTextUntilTheFinishComesLower) {
  LoadScene("Level");
  Step(3, kFrame);
  PlayerCharacterCustom* hero = FindObjectOfType<PlayerCharacterCustom>();
  RunOverlays* overlays = FindObjectOfType<RunOverlays>();
  ASSERT_TRUE(hero && overlays);
  Click("Police");
  Step(30, kFrame);
  ASSERT_NE(overlays->Marker(), nullptr);
  const RectTransform* marker = RectTransform::Of(overlays->Marker());
  SceneObject* caller = nullptr;
  for (Transform* t : FindObjectsOfType<Transform>(false))
    if (t->Owner()->Name() == "Caller") caller = t->Owner();
  ASSERT_NE(caller, nullptr) << "the caller text shows";
  const auto callerCorners = RectTransform::Of(caller)->GetWorldCorners();
  const auto markerCorners = marker->GetWorldCorners();
  const float finishOnScreen = Camera::Main()->WorldToScreenPoint(RoadManager::GetFinishPosition()).y;
  EXPECT_GT(finishOnScreen, callerCorners[0].y) << "the finish itself is hidden behind the caller text";
  EXPECT_LT(markerCorners[1].y, callerCorners[0].y) << "the whole marker is below the caller text";
  ShootAndKeep(1, "run-finish-marker");
  const glm::vec2 centre = (glm::vec2(markerCorners[0]) + glm::vec2(markerCorners[2])) * 0.5f;
  const Rgb drawn = At(static_cast<int>(centre.x), static_cast<int>(960.0f - centre.y));
  const Rgb beside = At(static_cast<int>(centre.x) + 60, static_cast<int>(960.0f - centre.y));
  EXPECT_GT(std::abs(drawn.r - beside.r) + std::abs(drawn.g - beside.g) + std::abs(drawn.b - beside.b), 60)
      << "the marker's picture is drawn there";

  // Close to the finish it shows lower than the margin: the marker is exactly over it.
  hero->GetTransform()->SetPosition({0.0f, 1.01f, RoadManager::GetFinishPosition().z - 14.0f});
  Step(3, kFrame);
  const glm::vec3 finish = Camera::Main()->WorldToScreenPoint(RoadManager::GetFinishPosition());
  const auto near = marker->GetWorldCorners();
  const glm::vec2 nearCentre = (glm::vec2(near[0]) + glm::vec2(near[2])) * 0.5f;
  EXPECT_LT(finish.y, callerCorners[0].y - 40.0f);
  EXPECT_NEAR(nearCentre.x, finish.x, 1.0f);
  EXPECT_NEAR(nearCentre.y, finish.y, 1.0f);
  ShootAndKeep(2, "run-finish-marker-close");
}

}  // namespace
}  // namespace kitout::test
