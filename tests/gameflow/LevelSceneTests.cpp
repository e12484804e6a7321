// The game's own "Level" and "Menu" scenes, headless on the game's content: the start script sets the
// road's level from the player's counter, a card starts the run, three wrong pieces lose (Retry
// reloads the level), reaching the finish places the mini-game, whose win advances "CurrentLevel",
// and Next reaches the next level behind the fade. A win pays the level's salary into the money, every
// button plays the click through the sound manager, and a level's analytics events reach the file. A
// wrong piece shakes the camera; the checklist colours (and punches) the pieces the character wears, in
// their uniform's colour, and the character wears them. Pop-ups raised during the run wait for the level
// to be decided; the run's overlays follow the pieces; a lost level is retried and levels go on past the
// levels database.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Constants.h"
#include "economy/CurrencyChangeController.h"
#include "effects/CameraShakeEnforcer.h"
#include "effects/GateType.h"
#include "economy/CurrencyController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/PlatformServices.h"

#include "gameflow/GameManager.h"
#include "localization/LocalizationManager.h"
#include "gameflow/LevelSceneComponents.h"
#include "gameflow/LevelsManager.h"
#include "gameflow/RoadManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "ads/AdsManager.h"
#include "platform/storage/StorageSystem.h"
#include "ui/GameplayWindows.h"
#include "ui/UIAtlasController.h"
#include "ui/WindowPopup.h"
#include "gameflow/LevelsDatabase.h"
#include "uniforms/UniformWornColors.h"
#include "platform/engine/Find.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/CharacterController.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/ItemPickup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/GameContentFixture.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformDisplayController.h"
#include "uniforms/UniformSelector.h"

namespace kitout::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LevelSceneTest : public GameContentFixture {
 protected:
  void SetUp() override {
    m_contentRoot = std::filesystem::path(KITOUT_SOURCE_DIR) / "content";
    GameContentFixture::SetUp();
    engine().Scenes().sceneLoaded.Add([this](Scene* s, LoadSceneMode) { loads.push_back(s->Name()); });
  }

  void StartLevel() {
    Step(2, kFrame);
    hero = FindObjectOfType<PlayerCharacterCustom>();
    ASSERT_NE(hero, nullptr);
  }

  SceneObject* Object(const std::string& name) {
    for (Transform* t : FindObjectsOfType<Transform>(true))
      if (t->Owner()->Name() == name) return t->Owner();
    return nullptr;
  }

  bool Active(const std::string& name) {
    SceneObject* o = Object(name);
    return o && o->ActiveInHierarchy();
  }

  // Taps a button as the pointer would.
  void Click(const std::string& name) {
    SceneObject* o = Object(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->ActiveInHierarchy()) << name;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << name;
    b->OnClick().Invoke();
  }

  std::string LabelText() {
    LevelNumberLabel* label = FindObjectOfType<LevelNumberLabel>();
    return label ? label->Owner()->GetComponent<Text>()->GetText() : "";
  }

  int Pieces() { return static_cast<int>(FindObjectsOfType<ItemPickup>().size()); }

  // Wins the run at once, as a mini-game's success does.
  void WinRun() {
    Click("Police Card");
    Step(1, kFrame);
    SetNumber("MiniGamesWon", Number("MiniGamesWon") + 1);
    Step(1, kFrame);
    ASSERT_TRUE(Active("Win Panel"));
  }

  std::string MoneyText() {
    CurrencyChangeController* label = FindObjectOfType<CurrencyChangeController>();
    return label ? label->Owner()->GetComponent<Text>()->GetText() : "";
  }

  // The clips started through the audio backend, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& v : audio->Voices()) out.push_back(v.clip);
    return out;
  }
  size_t PlayCount(const std::string& clip) const {
    const auto played = Played();
    return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
  }

  // Each run has its own storage, so the store is looked up afresh.
  KeyValueStore& Store() { return StorageSystem::Current()->Store(); }

  // The analytics event names written so far (waits, bounded, for the worker to write `count`).
  std::vector<std::string> AnalyticsEvents(size_t count) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000 && names.size() < count; ++i) {
      names.clear();
      std::ifstream in(tempDir() / JsonLinesAnalyticsSink::kFileName);
      for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"event\":\"");
        if (at != std::string::npos) names.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
      }
      if (names.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return names;
  }

  void InstallAudio() {
    audio = std::make_shared<SilentAudioBackend>();
    AudioOutput::SetBackend(audio);
  }

  // The next launch, still recording the scenes it loads.
  void Relaunch() {
    NextRun();
    loads.clear();
    engine().Scenes().sceneLoaded.Add([this](Scene* sc, LoadSceneMode) { loads.push_back(sc->Name()); });
  }

  PlayerCharacterCustom* hero = nullptr;
  std::vector<std::string> loads;
  std::shared_ptr<SilentAudioBackend> audio;
};

TEST_F(LevelSceneTest, TheStartScriptSetsTheLevelFromTheCounterAndLaysThatRoad) {
  SetNumber("CurrentLevel", 2);
  LoadScene("Level");
  StartLevel();
  EXPECT_EQ(Number("level"), 3.0f);
  EXPECT_EQ(LabelText(), "Level 3");
  ASSERT_NE(RoadManager::instance.Get(), nullptr);
  EXPECT_EQ(RoadManager::instance->levelChunks.size(), 8u + 1u) << "the third road (8 chunks) and the finish";
  EXPECT_TRUE(GameManager::GameLoopStarted());
  EXPECT_FALSE(hero->IsControllable());
  EXPECT_TRUE(Active("Start Overlay"));
  EXPECT_EQ(Pieces(), 0) << "nothing on the road before the choice";
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

TEST_F(LevelSceneTest, ThreeWrongPiecesLoseOnceAndRetryReloadsTheLevel) {
  LoadScene("Level");
  StartLevel();
  Click("Police Card");
  Step(1, kFrame);
  EXPECT_FALSE(Active("Start Overlay"));
  EXPECT_TRUE(Active("Police Checklist"));
  EXPECT_FALSE(Active("Militar Checklist"));
  EXPECT_GT(Pieces(), 0) << "the road is filled";
  EXPECT_TRUE(hero->IsControllable());
  const MiniGamesDataAsset::MiniGameData* game = MiniGamesDataAsset::Instance()->CurrentMiniGameData();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Object("Caller Text")->GetComponent<Text>()->GetText(), game->callerText);

  CharacterEquipment* equipment = hero->GetComponent<CharacterEquipment>();
  equipment->Equip(101);  // firefighter head
  equipment->Equip(202);  // soldier torso
  Step(1, kFrame);
  EXPECT_FALSE(Active("Lose Panel"));
  equipment->Equip(303);  // paramedic legs
  Step(1, kFrame);
  EXPECT_TRUE(Active("Lose Panel"));
  EXPECT_FALSE(hero->IsControllable());
  EXPECT_EQ(LevelsManager::CurrentLevel(), 0);

  Click("Retry Button");
  Step(150, kFrame);
  EXPECT_EQ(loads, (std::vector<std::string>{"Level", "Level"}));
  StartLevel();
  EXPECT_TRUE(Active("Start Overlay"));
  EXPECT_FALSE(Active("Lose Panel"));
  EXPECT_EQ(LabelText(), "Level 1");
}

TEST_F(LevelSceneTest, TheFinishPlacesTheMiniGameWhoseWinAdvancesTheLevelAndNextGoesOn) {
  LoadScene("Menu");
  Step(1, kFrame);
  Click("Play Button");
  Step(150, kFrame);
  ASSERT_EQ(loads, (std::vector<std::string>{"Menu", "Level"}));
  StartLevel();
  Click("FireFighter Card");
  Step(1, kFrame);
  ASSERT_TRUE(hero->IsControllable());

  // Just before the finish line, running on.
  const glm::vec3 finish = RoadManager::GetFinishPosition();
  hero->GetTransform()->SetPosition({0.0f, 1.01f, finish.z - 2.0f});
  for (int i = 0; i < 120 && !Object("Truck Fire Mini Game"); ++i) Step(1, kFrame);
  ASSERT_NE(Object("Truck Fire Mini Game"), nullptr) << "the firefighter's first mini-game, placed ahead";
  // Put the fire out: taps fill the tap bar, whose success the level turns into its win.
  Step(70, kFrame);  // the caller text, then the start
  for (int i = 0; i < 60 && !Active("Win Panel"); ++i) {
    ScriptedInput::Of(engine()).Click({270, 400}, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    Step(10, kFrame);
  }
  for (int i = 0; i < 240 && !Active("Win Panel"); ++i) Step(1, kFrame);
  EXPECT_TRUE(Active("Win Panel"));
  EXPECT_FALSE(hero->IsControllable());
  EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
  EXPECT_EQ(Number("FinishReached"), 1.0f);

  // Next shows once the win flow has found no video to offer and started the payout.
  for (int i = 0; i < 60 && !Active("Next Button"); ++i) Step(1, kFrame);
  Click("Next Button");
  Step(150, kFrame);
  EXPECT_EQ(loads, (std::vector<std::string>{"Menu", "Level", "Level"}));
  StartLevel();
  EXPECT_EQ(Number("level"), 2.0f);
  EXPECT_EQ(LabelText(), "Level 2");
  EXPECT_EQ(RoadManager::instance->levelChunks.size(), 7u + 1u);
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// Before a run begins the player can go back to the Menu (and its shop): by the Menu button or by
// Escape, a phone's back key, while the cards show; once a uniform is chosen Escape does nothing.
TEST_F(LevelSceneTest, TheCardsLeadBackToTheMenuByButtonOrBackKeyUntilTheRunBegins) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "Menu button");
    Relaunch();
    LoadScene("Level");
    StartLevel();
    if (byKey)
      ScriptedInput::Of(engine()).Tap(KeyCode::Escape, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
    else
      Click("Menu Button");
    Step(150, kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"Level", "Menu"}));
    EXPECT_TRUE(Active("Play Button"));
  }
  Relaunch();
  LoadScene("Level");
  StartLevel();
  Click("Police Card");
  Step(1, kFrame);
  ScriptedInput::Of(engine()).Tap(KeyCode::Escape, At::Frame(static_cast<int64_t>(Time::FrameCount()) + 1));
  Step(150, kFrame);
  EXPECT_EQ(loads, (std::vector<std::string>{"Level"}));
  EXPECT_TRUE(hero->IsControllable());
}

// The road's edges are walls: a runner held to one side for the length of several chunks stays on
// the road (it fell off the edge and fell for ever, a level that could never end).
TEST_F(LevelSceneTest, ARunnerSteeredHardToASideStaysOnTheRoad) {
  for (const KeyCode key : {KeyCode::LeftArrow, KeyCode::RightArrow}) {
    Relaunch();
    LoadScene("Level");
    StartLevel();
    Click("Police Card");
    const int64_t now = static_cast<int64_t>(Time::FrameCount());
    ScriptedInput::Of(engine()).Hold(key, At::Frame(now + 1), At::Frame(360));
    float lowest = 1e9f, widest = 0.0f;
    for (int i = 0; i < 360; ++i) {
      Step(1, kFrame);
      const glm::vec3 at = hero->GetTransform()->Position();
      lowest = std::min(lowest, at.y);
      widest = std::max(widest, std::abs(at.x));
    }
    EXPECT_GT(lowest, -0.5f) << "fell off the road";
    EXPECT_LT(widest, 3.0f) << "left the road's width";
    EXPECT_GT(hero->GetTransform()->Position().z, 20.0f) << "ran on along the edge";
  }
}

TEST_F(LevelSceneTest, AWinPaysTheLevelSalaryIntoTheMoneyThatTheMenuShowsNextRun) {
  LoadScene("Level");
  StartLevel();
  ASSERT_NE(CurrencyController::Instance(), nullptr);
  const int before = CurrencyController::Instance()->CurrentMoney();
  EXPECT_EQ(MoneyText(), "$" + std::to_string(before));
  WinRun();
  Step(2, kFrame);
  EXPECT_TRUE(Active("Coin Burst")) << "coins burst on the win";
  const int salary = static_cast<int>(Number("salary"));
  EXPECT_EQ(salary, 250) << "the level salary source: 200 + 50 per level reached";
  for (int i = 0; i < 900 && CurrencyController::Instance()->CurrentMoney() < before + salary; ++i) Step(1, kFrame);
  Step(60, kFrame);
  EXPECT_EQ(Object("Salary Figure")->GetComponent<Text>()->GetText(), "Weekly salary $250");
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), before + salary) << "paid once, in full";
  EXPECT_FALSE(Active("Triple Button")) << "no 3X offer without a rewarded video";
  EXPECT_FALSE(Active("No Thanks Button"));
  EXPECT_TRUE(Active("Next Button"));
  EXPECT_EQ(MoneyText(), "$" + std::to_string(before + salary));

  NextRun();
  LoadScene("Menu");
  Step(1, kFrame);
  EXPECT_EQ(MoneyText(), "$" + std::to_string(before + salary)) << "the money is stored";
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// With a rewarded video to show, the win waits for the choice: the 3X offer (the video, then three
// times the salary when it is watched, once when it is closed) or once at once.
TEST_F(LevelSceneTest, TheThreeTimesOfferPaysByTheRewardedVideosOutcome) {
  struct Case {
    const char* choice;
    const char* adButton;  // none: no video is shown
    int multiplier;
  };
  const Case cases[] = {{"Triple Button", "WatchedButton", 3}, {"Triple Button", "CloseButton", 1},
                        {"No Thanks Button", nullptr, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + (c.adButton ? std::string(" ") + c.adButton : ""));
    auto service = std::make_unique<SimulatedAdsService>();
    SimulatedAdsService* ads = service.get();
    PlatformServices::Instance()->SetAdsService(std::move(service));
    LoadScene("Level");
    StartLevel();
    const int before = CurrencyController::Instance()->CurrentMoney();
    WinRun();
    Step(30, kFrame);
    EXPECT_TRUE(Active("Triple Button"));
    EXPECT_TRUE(Active("No Thanks Button"));
    EXPECT_FALSE(Active("Next Button")) << "the choice comes first";
    Step(120, kFrame);
    EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), before) << "nothing paid before the choice";

    Click(c.choice);
    Step(2, kFrame);
    EXPECT_FALSE(Active("Triple Button"));
    EXPECT_TRUE(Active("Next Button"));
    if (c.adButton) {
      ASSERT_NE(ads->Panel(), nullptr) << "the rewarded video";
      Click(c.adButton);
    } else {
      EXPECT_EQ(ads->Panel(), nullptr);
    }
    const int salary = static_cast<int>(Number("salary"));
    const int paid = before + salary * c.multiplier;
    for (int i = 0; i < 900 && CurrencyController::Instance()->CurrentMoney() < paid; ++i) Step(1, kFrame);
    Step(60, kFrame);
    EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), paid);
    PlatformServices::Instance()->SetAdsService(std::make_unique<AdsServiceOff>());
  }
}

TEST_F(LevelSceneTest, AnUpgradeBoughtOnTheMenuSpeedsUpTheRunner) {
  LoadScene("Level");
  StartLevel();
  const float baseSpeed = hero->speed;
  NextRun();
  LoadScene("Menu");
  Step(2, kFrame);
  ASSERT_NE(CurrencyController::Instance(), nullptr);
  const int before = CurrencyController::Instance()->CurrentMoney();
  Click("Run speed Buy Button");
  Step(1, kFrame);
  EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), before - 150) << "the first level's price";
  NextRun();
  LoadScene("Level");
  StartLevel();
  EXPECT_GT(hero->speed, baseSpeed) << "the bought level reaches the runner when the level starts";
}

// Each button of the two scenes plays the click through the sound manager before its own work.
TEST_F(LevelSceneTest, ButtonsPlayTheClickThroughTheSoundManager) {
  struct Case {
    const char* scene;
    const char* button;
  };
  const Case cases[] = {{"Menu", "Play Button"},        {"Menu", "Settings Button"}, {"Menu", "Language Button"},
                        {"Menu", "Run speed Buy Button"}, {"Level", "Police Card"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.button);
    NextRun();
    InstallAudio();
    LoadScene(c.scene);
    Step(2, kFrame);
    const size_t before = PlayCount("Click");
    Click(c.button);
    EXPECT_EQ(PlayCount("Click"), before + 1);
  }
}

TEST_F(LevelSceneTest, PiecesThePanelsAndTheMusicAreHeard) {
  InstallAudio();
  LoadScene("Level");
  StartLevel();
  EXPECT_EQ(PlayCount("MusicLoop"), 1u) << "the music loop of the run";
  Click("Police Card");
  Step(1, kFrame);
  CharacterEquipment* equipment = hero->GetComponent<CharacterEquipment>();
  equipment->Equip(401);  // police head: right
  Step(1, kFrame);
  EXPECT_EQ(PlayCount("PickUp"), 1u);
  for (int id : {101, 202, 303}) {  // three wrong pieces lose
    equipment->Equip(id);
    Step(1, kFrame);
  }
  EXPECT_EQ(PlayCount("WrongPickUp"), 3u);
  ASSERT_TRUE(Active("Lose Panel"));
  EXPECT_EQ(PlayCount("Lose"), 1u);
  EXPECT_EQ(PlayCount("Win"), 0u);
}

TEST_F(LevelSceneTest, ALevelsAnalyticsEventsReachTheJsonLinesFile) {
  LoadScene("Level");
  StartLevel();
  WinRun();
  Step(2, kFrame);
  EXPECT_EQ(AnalyticsEvents(3), (std::vector<std::string>{"level_start", "level_won", "minigame_won"}));

  NextRun();
  LoadScene("Level");
  StartLevel();
  Click("Police Card");
  Step(1, kFrame);
  SetNumber("MiniGamesLost", Number("MiniGamesLost") + 1);
  Step(2, kFrame);
  EXPECT_TRUE(Active("Lose Panel"));
  EXPECT_EQ(AnalyticsEvents(6), (std::vector<std::string>{"level_start", "level_won", "minigame_won", "level_start",
                                                          "level_lost", "minigame_lost"}));

  // A loss by wrong pieces never reaches the mini-game: no mini-game outcome is sent.
  NextRun();
  LoadScene("Level");
  StartLevel();
  Click("Police Card");
  Step(1, kFrame);
  CharacterEquipment* equipment = hero->GetComponent<CharacterEquipment>();
  for (int id : {101, 202, 303}) {
    equipment->Equip(id);
    Step(1, kFrame);
  }
  Step(2, kFrame);
  EXPECT_TRUE(Active("Lose Panel"));
  const auto events = AnalyticsEvents(8);
  EXPECT_EQ(events, (std::vector<std::string>{"level_start", "level_won", "minigame_won", "level_start", "level_lost",
                                              "minigame_lost", "level_start", "level_lost"}));
}

// The menu's no-ads button removes ads for good: the key is kept, the manager honours it, and the button
// stays hidden on every later visit.
TEST_F(LevelSceneTest, TheMenusNoAdsButtonRemovesAdsForGood) {
  LoadScene("Menu");
  Step(2, kFrame);
  ASSERT_NE(AdsManager::Instance(), nullptr);
  EXPECT_FALSE(AdsManager::Instance()->IsAdRemoved());
  EXPECT_FALSE(Store().HasKey("NoAds"));
  Click("No Ads Button");
  Step(1, kFrame);
  EXPECT_EQ(Store().GetInt("NoAds", 0), 1);
  EXPECT_TRUE(AdsManager::Instance()->IsAdRemoved());
  EXPECT_FALSE(Active("No Ads Button")) << "nothing left to remove";

  NextRun();
  LoadScene("Menu");
  Step(2, kFrame);
  ASSERT_NE(AdsManager::Instance(), nullptr);
  EXPECT_TRUE(AdsManager::Instance()->IsAdRemoved()) << "kept across runs";
  EXPECT_FALSE(Active("No Ads Button"));
}

// The rate pop-up: not before a level is won, then once on the menu, and never again.
TEST_F(LevelSceneTest, TheMenuOffersTheRatePopupOnceAfterTheFirstWin) {
  auto popupOpen = [this] {
    WindowPopup* popup = FindObjectOfType<WindowPopup>(true);
    return popup && popup->IsOpen();
  };
  LoadScene("Menu");
  Step(3, kFrame);
  EXPECT_FALSE(popupOpen()) << "nothing won yet";
  EXPECT_FALSE(Store().HasKey("RatePopupShown"));

  SetNumber("CurrentLevel", 1);
  NextRun();
  LoadScene("Menu");
  Step(3, kFrame);
  EXPECT_TRUE(popupOpen()) << "offered after the first win";
  EXPECT_TRUE(Store().HasKey("RatePopupShown"));
  bool titled = false;
  for (RichText* t : FindObjectsOfType<RichText>()) titled = titled || t->GetText() == "Enjoying Kitout?";
  EXPECT_TRUE(titled) << "the rate pop-up's own title";
  Click("Popup Close Button");  // not now
  Step(60, kFrame);
  EXPECT_FALSE(popupOpen());

  for (int visit = 0; visit < 2; ++visit) {
    NextRun();
    LoadScene("Menu");
    Step(3, kFrame);
    EXPECT_FALSE(popupOpen()) << "offered once only, visit " << visit;
  }
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// A wrong piece shakes the follow camera for the preset's time; a right piece does not.
TEST_F(LevelSceneTest, AWrongPieceShakesTheCameraForAMoment) {
  LoadScene("Level");
  StartLevel();
  Click("Police Card");
  Step(1, kFrame);
  CameraShakeEnforcer* shake = FindObjectOfType<CameraShakeEnforcer>();
  ASSERT_NE(shake, nullptr);
  VirtualCamera* camera = shake->GetComponent<VirtualCamera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->Follow(), hero->GetTransform()) << "the shaken camera is the one following the runner";
  const auto gain = [&] { return camera->GetNoise() ? camera->GetNoise()->amplitudeGain : 0.0f; };

  CharacterEquipment* equipment = hero->GetComponent<CharacterEquipment>();
  equipment->Equip(401);  // police head: right
  Step(1, kFrame);
  EXPECT_EQ(gain(), 0.0f) << "a right piece does not shake";
  equipment->Equip(104);  // firefighter feet: wrong
  Step(1, kFrame);
  EXPECT_EQ(gain(), shake->f_intensity);
  EXPECT_GT(shake->shaketimer, 0.0f);
  Step(static_cast<int>(shake->f_time / kFrame) + 2, kFrame);
  EXPECT_EQ(gain(), 0.0f) << "the shake ends after its time";
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// The checklist shows the chosen uniform's pieces, greyed until the character wears each; a worn piece
// takes the worn colour with a punch of its scale, the others stay grey.
TEST_F(LevelSceneTest, AWornPieceColoursItsChecklistSlotWithAPunch) {
  LoadScene("Level");
  StartLevel();
  UniformDisplayController* display = FindObjectOfType<UniformDisplayController>();
  ASSERT_NE(display, nullptr);
  Click("Police Card");
  Step(1, kFrame);
  EXPECT_TRUE(Active("Police Checklist"));
  EXPECT_FALSE(Active("FireFighter Checklist"));
  EXPECT_FALSE(Active("Checklist Hint"));
  const auto colour = [&](const std::string& name) {
    SceneObject* o = Object(name);
    EXPECT_NE(o, nullptr) << name;
    MeshRenderer* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->PropertyBlock().GetColor("_BaseColor") : Color{};
  };
  ASSERT_NE(display->disabledColor, display->enabledColor);
  EXPECT_EQ(colour("Police Checklist Head"), display->disabledColor);
  EXPECT_EQ(colour("Police Checklist Torso"), display->disabledColor);
  const glm::vec3 scale = Object("Police Checklist Head")->GetTransform()->LocalScale();

  hero->GetComponent<CharacterEquipment>()->Equip(401);  // police head
  Step(3, kFrame);
  EXPECT_EQ(colour("Police Checklist Head"), display->enabledColor);
  EXPECT_EQ(colour("Police Checklist Torso"), display->disabledColor) << "only the worn piece changes";
  EXPECT_NE(Object("Police Checklist Head")->GetTransform()->LocalScale(), scale) << "the punch";
  Step(30, kFrame);
  const glm::vec3 after = Object("Police Checklist Head")->GetTransform()->LocalScale();
  EXPECT_NEAR(after.x, scale.x, 1e-3f) << "back to its size after the punch";
  EXPECT_NEAR(after.y, scale.y, 1e-3f);
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// The road's gate takes the look of the chosen job: its gate (icon, sign and portal colours) turns on,
// the other jobs' stay off.
TEST_F(LevelSceneTest, TheRoadsGateShowsTheChosenJob) {
  SetNumber("CurrentLevel", 1);  // the second road has a gate
  LoadScene("Level");
  StartLevel();
  EXPECT_FALSE(Active("Police Job Gate"));
  Click("Police Card");
  Step(2, kFrame);
  ASSERT_TRUE(Active("Police Job Gate"));
  for (const char* other : {"FireFighter Job Gate", "Militar Job Gate", "Paramedic Job Gate"})
    EXPECT_FALSE(Active(other)) << other;
  const GateType* gate = Object("Police Job Gate")->GetComponent<GateType>();
  ASSERT_NE(gate, nullptr);
  const MeshRenderer* sign = gate->meshProperties.meshRenderer.Get();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->PropertyBlock().GetColor("_BaseColor"), gate->meshProperties.color) << "the sign in the job's colour";
  const SpriteRenderer* icon = gate->jobSpriteRenderer.Get();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(gate->jobSprite, nullptr);
  EXPECT_EQ(icon->GetSprite(), gate->jobSprite) << "the job's icon";
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// Pop-ups raised during the run wait in the pop-up queue: the first worn piece of a uniform while the
// character runs, the place the win unlocks. Neither shows while the run goes on; once the level is
// decided the interface closes and the queue shows its front two seconds later (the unlock first, by
// priority), then the next one two seconds after each close. A uniform greets only once across runs.
TEST_F(LevelSceneTest, PopupsRaisedDuringTheRunWaitAndShowInPriorityOrderOnceTheLevelIsDecided) {
  SetNumber("CurrentLevel", 1);  // the win reaches level 2, where the fire station unlocks
  LoadScene("Level");
  StartLevel();
  WindowPopup* popup = FindObjectOfType<WindowPopup>(true);
  ASSERT_NE(popup, nullptr);
  const auto shown = [&] { return popup->IsOpen() && popup->_currentPopupData.has_value(); };
  const auto title = [&] { return popup->titleText.text->GetText(); };
  const auto middle = [&] { return popup->middleDescriptionText.text->GetText(); };

  Click("Police Card");
  Step(1, kFrame);
  hero->GetComponent<CharacterEquipment>()->Equip(401);  // the first police piece ever worn
  Step(1, kFrame);
  EXPECT_EQ(popup->_popupQueue.Count(), 1) << "raised mid-run, waiting";
  Step(300, kFrame);
  EXPECT_FALSE(shown()) << "the run holds pop-ups back";
  EXPECT_TRUE(hero->IsControllable());

  SetNumber("MiniGamesWon", Number("MiniGamesWon") + 1);
  Step(1, kFrame);
  ASSERT_TRUE(Active("Win Panel"));
  EXPECT_EQ(popup->_popupQueue.Count(), 2) << "the unlock joins the queue";
  Step(static_cast<int>(1.9f / kFrame), kFrame);
  EXPECT_FALSE(shown()) << "not at once after the level is decided";
  Step(static_cast<int>(0.2f / kFrame), kFrame);
  ASSERT_TRUE(shown());
  EXPECT_EQ(title(), "New place unlocked!") << "the lower priority first, though raised later";
  EXPECT_EQ(middle(), "Fire Station");
  EXPECT_TRUE(popup->popupImage.image->Owner()->GetTransform()->Parent()->Owner()->ActiveSelf()) << "its picture";
  EXPECT_EQ(popup->popupImage.image->GetSprite(), UIAtlasController::Instance()->GetSprite("Fire Station"));
  EXPECT_TRUE(Active("Win Panel")) << "over the reward window";

  Click("Popup Button 1");  // OK closes it
  Step(1, kFrame);
  EXPECT_FALSE(shown());
  Step(static_cast<int>(1.9f / kFrame), kFrame);
  EXPECT_FALSE(shown()) << "the next one waits its two seconds";
  Step(static_cast<int>(0.2f / kFrame), kFrame);
  ASSERT_TRUE(shown());
  EXPECT_EQ(title(), "New uniform!");
  EXPECT_EQ(popup->popupImage.image->GetSprite(), UIAtlasController::Instance()->GetSprite("Police_Head"));
  Click("Popup Close Button");
  Step(200, kFrame);
  EXPECT_FALSE(shown());
  EXPECT_EQ(popup->_popupQueue.Count(), 0);
  EXPECT_TRUE(Active("Next Button") || Active("Triple Button")) << "the reward window leads on";

  // Next run, the same uniform's first piece again: it was greeted already.
  NextRun();
  LoadScene("Level");
  StartLevel();
  popup = FindObjectOfType<WindowPopup>(true);
  Click("Police Card");
  Step(1, kFrame);
  hero->GetComponent<CharacterEquipment>()->Equip(401);
  Step(1, kFrame);
  EXPECT_EQ(popup->_popupQueue.Count(), 0);
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// A lost level, by wrong pieces or by the mini-game, offers Retry, which plays the same level again.
TEST_F(LevelSceneTest, ALostLevelIsRetriedWhicheverWayItWasLost) {
  struct Case {
    const char* how;
    bool byMiniGame;
  };
  for (const Case& c : {Case{"wrong pieces", false}, Case{"mini-game failed", true}}) {
    SCOPED_TRACE(c.how);
    Relaunch();
    SetNumber("CurrentLevel", 3);
    LoadScene("Level");
    StartLevel();
    Click("Paramedic Card");
    Step(1, kFrame);
    if (c.byMiniGame) {
      SetNumber("MiniGamesLost", Number("MiniGamesLost") + 1);
    } else {
      for (int id : {101, 202, 404}) hero->GetComponent<CharacterEquipment>()->Equip(id);  // head, torso, feet
    }
    Step(1, kFrame);
    ASSERT_TRUE(Active("Lose Panel"));
    EXPECT_FALSE(Active("Win Panel"));
    Step(200, kFrame);  // the pop-ups of the run, if any, have had their chance
    Click("Retry Button");
    Step(150, kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"Level", "Level"}));
    StartLevel();
    EXPECT_EQ(LevelsManager::CurrentLevel(), 3) << "a loss does not advance";
    EXPECT_EQ(LabelText(), "Level 4");
    EXPECT_TRUE(Active("Start Overlay"));
    EXPECT_FALSE(Active("Lose Panel"));
  }
}

// The runner gets room to steer before the first pieces, on every road the levels lay: none lies
// closer ahead when the run starts than the runner covers while a player sees it (three quarters of a
// second) and steers a lane aside (as far forward as aside, at 45 degrees), plus a piece's reach.
TEST_F(LevelSceneTest, NoPieceLiesWithinReachWhenTheRunStarts) {
  constexpr float kSeeing = 0.75f, kLane = 2.0f, kReach = 1.35f;
  const size_t laid = LevelsDatabase::Instance()->levels.size() - 1;  // the last entry is never laid
  for (size_t level = 1; level <= laid; ++level) {
    SCOPED_TRACE(level);
    SetNumber("CurrentLevel", static_cast<float>(level - 1));
    LoadScene("Level");
    StartLevel();
    ASSERT_EQ(Number("level"), static_cast<float>(level));
    Click("Police Card");
    Step(1, kFrame);
    ASSERT_TRUE(hero->IsControllable());
    const glm::vec3 at = hero->GetTransform()->Position();
    float nearest = 1e9f;
    for (const ItemPickup* p : FindObjectsOfType<ItemPickup>())
      nearest = std::min(nearest, p->GetTransform()->Position().z - at.z);
    ASSERT_LT(nearest, 1e9f) << "the road is filled";
    EXPECT_GE(nearest, kSeeing * hero->speed + kLane + kReach);
  }
}

// Past the levels database (11 entries, the last never laid) a random earlier level is laid, and the
// level can still be won and left for the next one.
TEST_F(LevelSceneTest, LevelsGoOnPastTheDatabase) {
  for (int current : {10, 11, 30}) {
    SCOPED_TRACE(current);
    Relaunch();
    SetNumber("CurrentLevel", static_cast<float>(current));
    LoadScene("Level");
    StartLevel();
    EXPECT_EQ(LabelText(), "Level " + std::to_string(current + 1));
    const RoadManager* road = RoadManager::instance.Get();
    ASSERT_NE(road, nullptr);
    const auto& levels = LevelsDatabase::Instance()->levels;
    ASSERT_EQ(levels.size(), 11u);
    bool earlier = false;
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
      const auto& chunks = levels[i].chunks;
      if (road->levelChunks.size() != chunks.size() + 1) continue;
      earlier = earlier || std::equal(chunks.begin(), chunks.end(), road->levelChunks.begin());
    }
    EXPECT_TRUE(earlier) << "the road is one of levels 1 to 10, then the finish";

    WinRun();
    EXPECT_EQ(LevelsManager::CurrentLevel(), current + 1);
    for (int i = 0; i < 900 && !Active("Next Button"); ++i) Step(1, kFrame);
    Step(300, kFrame);
    for (WindowPopup* popup = FindObjectOfType<WindowPopup>(true); popup && popup->IsOpen(); Step(150, kFrame))
      Click("Popup Close Button");
    Click("Next Button");
    Step(150, kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"Level", "Level"}));
    StartLevel();
    EXPECT_EQ(LabelText(), "Level " + std::to_string(current + 2));
    EXPECT_GE(RoadManager::instance->levelChunks.size(), 2u);
    EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
  }
}

// The checklist colours a worn piece in its own uniform's colour, and the character puts the piece on:
// each slot shows the last piece worn in it, whichever uniform it came from.
TEST_F(LevelSceneTest, AWornPieceTakesItsUniformsColourAndTheCharacterWearsIt) {
  struct Case {
    const char* card;
    const char* type;
    int head;
  };
  const Case cases[] = {{"FireFighter Card", "FireFighter", 101}, {"Militar Card", "Militar", 201},
                        {"Paramedic Card", "Paramedic", 301}, {"Police Card", "Police", 401}};
  std::vector<Color> worn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    NextRun();
    LoadScene("Level");
    StartLevel();
    const UniformWornColors* colours = FindObjectOfType<UniformWornColors>();
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(colours->ColorOf(c.type), nullptr);
    Click(c.card);
    Step(1, kFrame);
    const auto piece = [&](const std::string& type, const char* slot) {
      Transform* t = hero->GetTransform()->Find(std::string("Model/") + type + "/" + type + " " + slot);
      EXPECT_NE(t, nullptr) << type << " " << slot;
      return t ? t->Owner() : nullptr;
    };
    ASSERT_NE(piece(c.type, "Head"), nullptr);
    EXPECT_FALSE(piece(c.type, "Head")->ActiveSelf()) << "nothing worn yet";
    hero->GetComponent<CharacterEquipment>()->Equip(c.head);
    Step(1, kFrame);
    MeshRenderer* slot = Object(std::string(c.type) + " Checklist Head")->GetComponent<MeshRenderer>();
    EXPECT_EQ(slot->PropertyBlock().GetColor("_BaseColor"), *colours->ColorOf(c.type));
    EXPECT_EQ(Object(std::string(c.type) + " Checklist Torso")->GetComponent<MeshRenderer>()->PropertyBlock().GetColor(
                  "_BaseColor"),
              FindObjectOfType<UniformDisplayController>()->disabledColor);
    worn.push_back(*colours->ColorOf(c.type));
    EXPECT_TRUE(piece(c.type, "Head")->ActiveSelf()) << "the character wears it";

    // Another uniform's helmet replaces it on the head; the rest of the outfit stays.
    hero->GetComponent<CharacterEquipment>()->Equip(c.head + 2);  // legs of the same uniform
    const int otherHead = c.head == 401 ? 101 : c.head + 100;
    hero->GetComponent<CharacterEquipment>()->Equip(otherHead);
    Step(1, kFrame);
    const std::string otherType = otherHead / 100 == 1 ? "FireFighter" : otherHead / 100 == 2 ? "Militar"
                                                     : otherHead / 100 == 3 ? "Paramedic" : "Police";
    EXPECT_FALSE(piece(c.type, "Head")->ActiveSelf());
    EXPECT_TRUE(piece(otherType, "Head")->ActiveSelf());
    EXPECT_TRUE(piece(c.type, "Legs")->ActiveSelf());
  }
  for (size_t i = 0; i < worn.size(); ++i)
    for (size_t j = i + 1; j < worn.size(); ++j) EXPECT_NE(worn[i], worn[j]) << i << " " << j;
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// The run's overlays: from the choice a bar over the runner counts the uniform's pieces worn and a
// marker shows the finish; each piece picked up pops a bubble with its picture, crossed out when wrong;
// the bubbles go back to their pool after their moment (as the wrong piece's message closes), the bar
// and the marker when the run ends.
TEST_F(LevelSceneTest, TheRunsOverlaysFollowThePiecesAndEndWithTheRun) {
  LoadScene("Level");
  StartLevel();
  WindowBubbleImages* bubbles = FindObjectOfType<WindowBubbleImages>(true);
  WindowCircularBars* bars = FindObjectOfType<WindowCircularBars>(true);
  WindowUISprites* markers = FindObjectOfType<WindowUISprites>(true);
  ASSERT_TRUE(bubbles && bars && markers);
  EXPECT_TRUE(bubbles->IsOpen() && bars->IsOpen() && markers->IsOpen()) << "opened when the level starts";
  const auto activeChildren = [](const Component* window) {
    std::vector<SceneObject*> out;
    for (Transform* child : window->GetTransform()->Children())
      if (child->Owner()->ActiveSelf()) out.push_back(child->Owner());
    return out;
  };
  EXPECT_TRUE(activeChildren(bars).empty() && activeChildren(markers).empty());

  Click("Police Card");
  hero->SetControllable(false);  // standing still: only the pieces given here are worn
  Step(2, kFrame);
  ASSERT_EQ(activeChildren(bars).size(), 1u);
  RichText* barText = activeChildren(bars)[0]->GetComponentInChildren<RichText>(true);
  ASSERT_NE(barText, nullptr);
  EXPECT_EQ(barText->GetText(), "0/4");
  ASSERT_EQ(activeChildren(markers).size(), 1u);
  const ImageAtWorldPosition* marker = activeChildren(markers)[0]->GetComponent<ImageAtWorldPosition>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->_target->Position().z, RoadManager::GetFinishPosition().z) << "over the finish";

  CharacterEquipment* equipment = hero->GetComponent<CharacterEquipment>();
  equipment->Equip(401);  // right
  equipment->Equip(102);  // wrong
  Step(1, kFrame);
  const auto shown = activeChildren(bubbles);
  ASSERT_EQ(shown.size(), 2u) << "one bubble per piece, the pool grown by one";
  const auto cross = [](SceneObject* bubble) {
    return bubble->GetComponent<UI_BubleImageController>()->crossOutImage->Owner()->ActiveSelf();
  };
  EXPECT_FALSE(cross(shown[0]));
  EXPECT_TRUE(cross(shown[1]));
  EXPECT_EQ(shown[0]->GetComponent<UI_BubleImageController>()->targetImage->GetSprite(),
            UIAtlasController::Instance()->GetSprite("Police_Head"));
  EXPECT_EQ(shown[1]->GetComponent<UI_BubleImageController>()->targetImage->GetSprite(),
            UIAtlasController::Instance()->GetSprite("FireFighter_Torso"));
  WindowMessage* message = FindObjectOfType<WindowMessage>(true);
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsOpen()) << "the wrong piece is said";
  EXPECT_EQ(message->messageText->GetText(), "Wrong piece!");
  Step(30, kFrame);
  EXPECT_EQ(barText->GetText(), "1/4");
  Step(150, kFrame);
  EXPECT_FALSE(message->IsOpen()) << "the message closes by itself";
  EXPECT_TRUE(activeChildren(bubbles).empty()) << "back in their pool";
  // The Level makes its eight bubbles up front: both came back, and none was made during the run.
  EXPECT_EQ(bubbles->_bubbleElements.size(), 8u);
  EXPECT_EQ(bubbles->GetTransform()->ChildCount(), 8u);

  SetNumber("FinishReached", Number("FinishReached") + 1);  // the finish ends the run
  Step(30, kFrame);
  EXPECT_TRUE(activeChildren(bars).empty()) << "the bar completes with the run";
  EXPECT_TRUE(activeChildren(markers).empty()) << "the marker is taken back";
  EXPECT_EQ(bars->_barControllersQueue.size(), 1u);
  EXPECT_EQ(markers->_spritesQueue.size(), 2u);
  EXPECT_TRUE(log().Messages(LogLevel::Error).empty());
}

// A win announces the place of the catalogue that unlocks at the level it reaches, and only then.
TEST_F(LevelSceneTest, AWinAnnouncesThePlaceItUnlocks) {
  struct Case {
    int current;        // "CurrentLevel" before the win
    const char* place;  // none: nothing unlocks at the next level
  };
  const Case cases[] = {{0, nullptr}, {1, "Fire Station"}, {2, nullptr}, {4, "Army Base"}, {8, "Hospital"}, {9, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Relaunch();
    SetNumber("CurrentLevel", static_cast<float>(c.current));
    LoadScene("Level");
    StartLevel();
    WinRun();
    WindowPopup* popup = FindObjectOfType<WindowPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->_popupQueue.Count(), c.place ? 1 : 0);
    if (c.place) {
      EXPECT_EQ(popup->_popupQueue.Peek().middleDescriptionSettings.text, std::optional<std::string>(c.place));
      EXPECT_EQ(popup->_popupQueue.Peek().imageSettings.spriteName, std::optional<std::string>(c.place));
    }
  }
}

// The announced place is named in the player's language; its picture is still found by its plain name.
TEST_F(LevelSceneTest, AWinAnnouncesThePlaceInThePlayersLanguage) {
  Store().SetInt(Constants::UserKeys::UserLanguage, LocalizationManager::esES);
  SetNumber("CurrentLevel", 4.0f);
  LoadScene("Level");
  StartLevel();
  WinRun();
  WindowPopup* popup = FindObjectOfType<WindowPopup>(true);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->_popupQueue.Count(), 1);
  EXPECT_EQ(popup->_popupQueue.Peek().middleDescriptionSettings.text, std::optional<std::string>("Base Militar"));
  EXPECT_EQ(popup->_popupQueue.Peek().imageSettings.spriteName, std::optional<std::string>("Army Base"));
}

}  // namespace
}  // namespace kitout::test
