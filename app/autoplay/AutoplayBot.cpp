#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "economy/CurrencyController.h"
#include "economy/UpgradeUIController.h"
#include "economy/UpgradesData.h"
#include "platform/data/Resources.h"
#include "gameflow/LevelSceneComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/script/ItemPickup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformSelector.h"
#include "uniforms/UniformsData.h"

namespace kitout::autoplay {
namespace {

constexpr const char* kLevelScene = "Level";
// After a button that leaves the scene (Play, Next, Retry) the fade runs: no second tap meanwhile.
constexpr int64_t kLeaveSpacing = 150;
// Frames between two walks over the scene.
constexpr int64_t kIndexSpacing = 10;
// Frames without a screen the bot knows before the fallback looks for a way out; longer than a fade.
constexpr int64_t kFallbackAfter = 180;
constexpr int64_t kFallbackSpacing = 60;
// How far ahead the runner looks (world units along the road) and how wide a contact is.
constexpr float kLookAhead = 14.0f;
// A piece is taken within about 1.2 of the runner (its trigger and the runner's capsule): wrong ones
// are kept further than kContact, right ones are aimed at within kReachWidth.
constexpr float kContact = 1.35f;
constexpr float kReachWidth = 0.7f;
// Sideways movement per unit forward while a key is held (the runner heads off at 45 degrees).
constexpr float kSideways = 1.0f;
// The road's three lanes.
constexpr std::array<float, 3> kLanes{-2.0f, 0.0f, 2.0f};
constexpr float kSteerDeadZone = 0.12f;
// How much better another lane must look before the runner changes its mind.
constexpr float kKeepLane = 0.5f;
// The runner's half width, for contacts with obstacles.
constexpr float kRunnerRadius = 0.55f;  // the capsule's 0.4 and a margin
// Frames without moving along the road before the runner counts as blocked, and how long it then
// steers sideways.
constexpr int64_t kBlockedFrames = 45;
constexpr int64_t kUnstickFrames = 40;
constexpr int64_t kNotRunningFrames = 300;
// The salary's notes fly to the money counter before Next: the money must stay the same this long.
constexpr int64_t kPayoutSettled = 60;
constexpr int64_t kPayoutLongest = 600;
constexpr int64_t kReactionFrames = 40;
// Screenshot moments, each once per level.
constexpr std::array<const char*, 4> kMoments{"card", "run", "minigame", "reward"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Buttons that lead away from a pop-up or window, best first.
int WayOutRank(const std::string& name) {
  static constexpr std::array<const char*, 12> kWords{"close",  "no thanks", "not now", "later", "skip", "ok",
                                                      "continue", "done",   "back",    "next",  "claim", "collect"};
  const std::string lower = Lower(name);
  for (size_t i = 0; i < kWords.size(); ++i)
    if (lower.find(kWords[i]) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// Buttons the fallback never taps: they open things, spend money or change settings.
bool OpensSomething(const std::string& name) {
  static constexpr std::array<const char*, 8> kWords{"settings", "language", "sound", "no ads",
                                                     "free coins", "row",     "shop",  "rate"};
  const std::string lower = Lower(name);
  for (const char* w : kWords)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

int LevelNumberShown() {
  LevelNumberLabel* label = FindObjectOfType<LevelNumberLabel>();
  Text* text = label ? label->Owner()->GetComponent<Text>() : nullptr;
  if (!text) return 0;
  // The number is the label's last run of digits, whatever the language's words around it.
  const std::string& s = text->GetText();
  size_t end = s.find_last_of("0123456789");
  if (end == std::string::npos) return 0;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
  if (end - begin > 9) return 0;
  return std::stoi(s.substr(begin, end - begin + 1));
}

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, Settings settings)
    : m_engine(engine),
      m_input(ScriptedInput::Of(engine)),
      m_decide(settings.seed, settings.errorRate),
      m_shopEnabled(settings.shop) {
  if (m_shopEnabled) m_upgrades = Resources::Current().Load<UpgradesData>("Economy/Upgrades");
  m_loadListener = engine.Scenes().sceneLoaded.Add([this](Scene* scene, LoadSceneMode) {
    ++m_loads;
    if (scene && scene->Name() == kLevelScene) m_levelLoaded = true;
  });
}

AutoplayBot::~AutoplayBot() { m_engine.Scenes().sceneLoaded.Remove(m_loadListener); }

bool AutoplayBot::TakeFinished(LevelRecord& record) {
  if (m_finished.empty()) return false;
  record = std::move(m_finished.front());
  m_finished.pop_front();
  return true;
}

const char* AutoplayBot::TakeShotMoment() {
  if (!m_shot || m_frame < m_shotFrame) return nullptr;
  const char* shot = m_shot;
  m_shot = m_nextShot;
  m_shotFrame = m_nextShotFrame;
  m_nextShot = nullptr;
  return shot;
}

void AutoplayBot::SetShot(const char* moment, int64_t atFrame) {
  for (size_t i = 0; i < kMoments.size(); ++i)
    if (std::string_view(kMoments[i]) == moment) {
      if (m_shotsTaken & (1u << i)) return;
      m_shotsTaken |= 1u << i;
    }
  if (m_shot) {
    m_shotFrame = std::min(m_shotFrame, m_frame);
    m_nextShot = moment;
    m_nextShotFrame = atFrame;
    return;
  }
  m_shot = moment;
  m_shotFrame = atFrame;
}

void AutoplayBot::Think() {
  m_frame = static_cast<int64_t>(Time::FrameCount());
  if (m_loads != m_seenLoads) {
    m_seenLoads = m_loads;
    m_index.Rebuild(m_engine);
    m_indexFrame = m_frame;
    if (m_levelLoaded) {
      m_levelLoaded = false;
      OnLevelLoaded();
    }
  } else if (m_frame - m_indexFrame >= kIndexSpacing) {
    m_index.Rebuild(m_engine);
    m_indexFrame = m_frame;
  }

  // One screen at a time, the ones on top first.
  const bool known = HandleAd() || HandleEndPanels() || HandleMiniGame() || HandleRun() || HandleCards() || HandleMenu();
  if (known) {
    m_lastProgress = m_frame;
    return;
  }
  if (m_heldKey != KeyCode::None) HoldKey(KeyCode::None);
  if (m_frame - m_lastProgress >= kFallbackAfter) Fallback();
}

void AutoplayBot::OnLevelLoaded() {
  // A level left for the shop before a uniform was chosen was not played: its number is used again.
  if (m_levelOpen && m_uniform.empty() && !m_outcomeSeen) {
    m_levelOpen = false;
    --m_levelsStarted;
  }
  if (m_levelOpen) FinishLevel();
  ++m_levelsStarted;
  m_levelOpen = true;
  m_level = LevelRecord{};
  m_level.index = m_levelsStarted;
  m_uniform.clear();
  m_runStarted = false;
  m_outcomeSeen = false;
  m_pieces.clear();
  m_blocks.clear();
  m_unstickUntil = -1;
  m_targetLane = 0.0f;
  m_movedAt = m_frame;
  m_progressZ = -1e9f;
  m_panelSeen = -1;
  m_miniGame.Stop();
  m_shotsTaken = 0;
  m_shot = nullptr;
  m_nextShot = nullptr;
  m_lastProgress = m_frame;
  // Whatever was tapped before belongs to the scene that is gone.
  m_pointerFreeAt = std::min(m_pointerFreeAt, m_frame + 2);
}

void AutoplayBot::FinishLevel() {
  // The money as the next level shows it: the level's windows are closed and everything is paid.
  if (CurrencyController* money = CurrencyController::Instance()) m_money = money->CurrentMoney();
  m_level.moneyAfter = m_money;
  m_finished.push_back(m_level);
  m_levelOpen = false;
  ++m_levelsFinished;
}

bool AutoplayBot::TapButton(Button* button, int64_t spacing) {
  if (m_frame < m_pointerFreeAt) return true;  // the last tap is still on its way
  glm::vec2 point;
  if (!ButtonTapPoint(button, point)) return false;
  m_input.Click(point, At::Frame(m_frame + 1));
  m_pointerFreeAt = m_frame + spacing;
  return true;
}

bool AutoplayBot::TapNamed(const char* name, int64_t spacing) {
  SceneObject* o = m_index.FindActive(name);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  return b && TapButton(b, spacing);
}

bool AutoplayBot::HandleAd() {
  // The simulated ad's panel: the video is watched to its end.
  return TapNamed("WatchedButton") || TapNamed("CloseButton");
}

bool AutoplayBot::HandleEndPanels() {
  // The level's windows are all switched on while the window manager registers them, before the
  // level's start hides them again: only a run that has begun can end.
  if (!m_runStarted) return false;
  const bool lost = m_index.FindActive("Lose Panel") != nullptr;
  const bool won = !lost && m_index.FindActive("Win Panel") != nullptr;
  if (!lost && !won) return false;
  if (m_heldKey != KeyCode::None) HoldKey(KeyCode::None);
  if (!m_outcomeSeen) {
    m_outcomeSeen = true;
    m_level.won = won;
    if (won) SetShot("reward", m_frame + 60);
  }
  m_miniGame.Stop();
  const CurrencyController* money = CurrencyController::Instance();
  const int64_t shown = money ? money->CurrentMoney() : 0;
  if (m_panelSeen < 0 || shown != m_moneySeen) {
    if (m_panelSeen < 0) m_panelSeen = m_frame;
    m_moneySeen = shown;
    m_moneyChanged = m_frame;
  }
  // A player reads the panel before tapping (the offer buttons also settle in its first moments).
  if (m_frame - m_panelSeen < kReactionFrames) return true;
  if (lost) return TapNamed("Retry Button", kLeaveSpacing);
  // The 3X offer when a video is offered; Next once the salary's notes have reached the money.
  if (TapNamed("Triple Button")) return true;
  const bool paid = m_frame - m_moneyChanged >= kPayoutSettled && m_moneyChanged > m_panelSeen;
  const bool waited = m_frame - m_panelSeen >= kPayoutLongest;
  if (paid || waited) return TapNamed("Next Button", kLeaveSpacing);
  return true;  // the count-up and the notes: waiting is what a player does
}

bool AutoplayBot::HandleMiniGame() {
  if (m_outcomeSeen) return false;  // the level is decided: its panels are what is left
  if (!m_miniGame.Playing()) {
    for (const Ref<SceneObject>& r : m_index.MiniGames()) {
      SceneObject* root = r.Get();
      if (!root || !root->ActiveInHierarchy()) continue;
      m_miniGame.Start(root, m_frame);
      if (m_levelOpen) m_level.minigame = m_miniGame.Name();
      // Once its camera has settled, before the quickest of them (the stretcher) is decided.
      SetShot("minigame", m_frame + 90);
      break;
    }
    if (!m_miniGame.Playing()) return false;
  }
  if (m_heldKey != KeyCode::None) HoldKey(KeyCode::None);
  if (m_miniGame.Outcome()) return true;  // its panel shows; the level's end panel follows
  m_miniGame.Play(m_input, m_frame, m_decide);
  return true;
}

bool AutoplayBot::HandleRun() {
  if (m_uniform.empty()) return false;
  PlayerCharacterCustom* hero = m_index.Runner();
  if (!hero || !hero->IsControllable()) {
    if (m_heldKey != KeyCode::None) HoldKey(KeyCode::None);
    return false;
  }
  if (!m_runStarted) {
    m_runStarted = true;
    m_level.level = LevelNumberShown();  // written by the level's start script by now
    SetShot("run", m_frame + 180);
  }
  const glm::vec3 at = hero->GetTransform()->Position();
  if (m_indexFrame == m_frame) AddNewPieces();  // pieces only show up in a new walk
  TrackPieces(at);
  if (m_blocks.empty())
    for (const Ref<SceneObject>& r : m_index.All("Obstacle"))
      if (SceneObject* o = r.Get(); o && o->ActiveInHierarchy()) {
        const glm::vec3 c = o->GetTransform()->Position();
        const glm::vec3 size = o->GetTransform()->LossyScale();
        m_blocks.push_back({c.x, c.z, std::abs(size.x) * 0.5f, std::abs(size.z) * 0.5f});
      }
  if (at.z > m_progressZ + 0.05f) {
    m_progressZ = at.z;
    m_movedAt = m_frame;
  } else if (m_frame - m_movedAt >= kNotRunningFrames) {
    // Steerable but going nowhere for long (held by something on the screen): not a run to steer.
    HoldKey(KeyCode::None);
    return false;
  } else if (m_frame - m_movedAt >= kBlockedFrames && m_frame >= m_unstickUntil + kBlockedFrames) {
    // Stuck against something: steer toward the roomier side for a while.
    m_unstickKey = at.x > 0.0f ? KeyCode::LeftArrow : KeyCode::RightArrow;
    m_unstickUntil = m_frame + kUnstickFrames;
  }
  if (m_frame < m_unstickUntil)
    HoldKey(m_unstickKey);
  else
    Steer(at);
  return true;
}

bool AutoplayBot::HandleCards() {
  std::vector<Button*> cards;
  for (const Ref<Button>& r : m_index.Buttons()) {
    Button* b = r.Get();
    if (b && b->Owner()->ActiveInHierarchy() && b->GetComponent<UniformSelector>()) cards.push_back(b);
  }
  if (cards.empty()) return false;
  // Money that covers an upgrade: to the Menu's shop first (once for each level played).
  if (m_uniform.empty() && m_index.FindActive("Menu Button")) StartShoppingIfWorthIt();
  if (m_shopping && m_uniform.empty()) return TapNamed("Menu Button", kLeaveSpacing);
  if (m_uniform.empty()) {
    // A new choice: any of the cards shown, evenly.
    Button* card = cards[m_decide.Below(static_cast<uint32_t>(cards.size()))];
    m_uniform = card->GetComponent<UniformSelector>()->UniformType();
    m_level.uniform = m_uniform;
    SetShot("card", m_frame);
  }
  // Tapped again (after the usual spacing) while the cards stay up; a covered card is for the
  // fallback to uncover.
  for (Button* card : cards)
    if (card->GetComponent<UniformSelector>()->UniformType() == m_uniform) return TapButton(card);
  return false;
}

bool AutoplayBot::HandleMenu() {
  if (!m_index.FindActive("Play Button")) return false;
  StartShoppingIfWorthIt();
  if (m_shopping) return Shop();
  return TapNamed("Play Button", kLeaveSpacing);
}

bool AutoplayBot::Shop() {
  // Registered windows stay switched on while closed: the shop is open when its close button takes a tap.
  SceneObject* closeObject = m_index.FindActive("Shop Close Button");
  Button* close = closeObject ? closeObject->GetComponent<Button>() : nullptr;
  glm::vec2 at;
  if (!close || !ButtonTapPoint(close, at)) {
    if (!m_shopDone) return TapNamed("Shop Button");
    m_shopping = false;
    m_shopDone = false;
    return TapNamed("Play Button", kLeaveSpacing);
  }
  if (!m_shopDone) {
    if (Button* buy = AffordableBuyButton()) return TapButton(buy);
    if (m_frame < m_pointerFreeAt) return true;  // the last purchase is on its way
    m_shopDone = true;
  }
  return TapButton(close);
}

void AutoplayBot::StartShoppingIfWorthIt() {
  if (!m_shopEnabled || m_shopping || m_shopTripAt >= m_levelsFinished || !AnyUpgradeAffordable()) return;
  m_shopTripAt = m_levelsFinished;
  m_shopping = true;
}

bool AutoplayBot::AnyUpgradeAffordable() const {
  const UpgradesData* data = m_upgrades.Get();
  const CurrencyController* money = CurrencyController::Instance();
  if (!data || !money) return false;
  for (const UpgradesData::UpgradeTypeData& u : data->upgradeDataList) {
    const int32_t price = u.GetCurrentUpgradePrice();
    if (price > 0 && u.CurrentLevel() < u.maxUpgradeLevels && money->CurrentMoney() >= price) return true;
  }
  return false;
}

Button* AutoplayBot::AffordableBuyButton() const {
  const UpgradesData* data = m_upgrades.Get();
  const CurrencyController* money = CurrencyController::Instance();
  if (!data || !money) return nullptr;
  Button* best = nullptr;
  int32_t bestPrice = 0;
  for (const Ref<Button>& r : m_index.Buttons()) {
    Button* b = r.Get();
    const UpgradeUIController* row = b ? b->GetComponent<UpgradeUIController>() : nullptr;
    if (!row || !b->Owner()->ActiveInHierarchy()) continue;
    const UpgradesData::UpgradeTypeData* u = data->GetUpgrade(row->upgradeName);
    if (!u || u->CurrentLevel() >= u->maxUpgradeLevels) continue;
    const int32_t price = u->GetCurrentUpgradePrice();
    if (price <= 0 || money->CurrentMoney() < price) continue;
    if (!best || price < bestPrice) {
      best = b;
      bestPrice = price;
    }
  }
  return best;
}

void AutoplayBot::Fallback() {
  if (m_frame - m_lastFallback < kFallbackSpacing || m_frame < m_pointerFreeAt) return;
  m_lastFallback = m_frame;
  Button* best = nullptr;
  int bestRank = 1 << 20;
  for (const Ref<Button>& r : m_index.Buttons()) {
    Button* b = r.Get();
    if (!b || !b->Owner()->ActiveInHierarchy()) continue;
    const std::string& name = b->Owner()->Name();
    if (OpensSomething(name)) continue;
    glm::vec2 point;
    if (!ButtonTapPoint(b, point)) continue;
    const int rank = WayOutRank(name);
    // A button with no way-out word is taken only when nothing better shows; the last one found is
    // the one drawn on top.
    const int key = rank < 0 ? 1000 : rank;
    if (key <= bestRank) {
      best = b;
      bestRank = key;
    }
  }
  if (best && TapButton(best)) m_fallbackTaps.push_back(best->Owner()->Name());
}

void AutoplayBot::AddNewPieces() {
  const UniformsData* uniforms = UniformsData::Instance();
  // New pieces get their decision once, when first seen.
  for (const Ref<ItemPickup>& r : m_index.Pickups()) {
    ItemPickup* p = r.Get();
    if (!p || p->IsTaken() || !p->Owner()->ActiveInHierarchy()) continue;
    const int32_t id = p->Owner()->InstanceId();
    if (std::any_of(m_pieces.begin(), m_pieces.end(), [&](const TrackedPiece& t) { return t.id == id; })) continue;
    TrackedPiece t;
    t.pickup = p;
    t.id = id;
    t.uuid = p->item.uuid;
    t.right = uniforms && uniforms->ValidateItem(m_uniform, t.uuid);
    t.wanted = t.right ? !m_decide.Mistake() : m_decide.Mistake();
    t.lastPosition = p->GetTransform()->Position();
    m_pieces.push_back(t);
  }
}

void AutoplayBot::TrackPieces(const glm::vec3& hero) {
  // A piece that vanished where the runner was has been picked up.
  for (TrackedPiece& t : m_pieces) {
    if (t.done) continue;
    ItemPickup* p = t.pickup.Get();
    if (p && !p->IsTaken()) {
      t.lastPosition = p->GetTransform()->Position();
      continue;
    }
    t.done = true;
    if (std::abs(t.lastPosition.z - hero.z) < 2.5f && std::abs(t.lastPosition.x - hero.x) < 2.0f) {
      if (t.right)
        ++m_level.rightPieces;
      else
        ++m_level.wrongPieces;
    }
  }
}

float AutoplayBot::SteerCost(const glm::vec3& hero, float target) const {
  // While it steers the runner moves sideways as fast as it moves forward, so `dz` ahead it is at
  // most `dz` aside of where it is now.
  auto xAt = [&](float dz) {
    const float reach = std::max(dz, 0.0f) * kSideways;
    return hero.x + std::clamp(target - hero.x, -reach, reach);
  };
  // How close the runner comes to `x` while it passes from `dz0` to `dz1` ahead.
  auto closest = [&](float x, float dz0, float dz1) {
    const float a = xAt(dz0), b = xAt(dz1);
    const float lo = std::min(a, b), hi = std::max(a, b);
    return x < lo ? lo - x : x > hi ? x - hi : 0.0f;
  };
  float cost = 0.3f * std::abs(target - hero.x);
  for (const TrackedPiece& t : m_pieces) {
    if (t.done) continue;
    const float dz = t.lastPosition.z - hero.z;
    if (dz < -kContact || dz > kLookAhead) continue;
    const float weight = 1.0f / (1.0f + std::max(dz, 0.0f));
    if (t.wanted) {
      if (std::abs(t.lastPosition.x - xAt(dz)) < kReachWidth) cost -= 10.0f * weight;
    } else if (closest(t.lastPosition.x, dz - kContact, dz + kContact) < kContact) {
      cost += 100.0f * weight;
    }
  }
  for (const Block& b : m_blocks) {
    const float front = b.z - b.halfDepth - kRunnerRadius - hero.z;
    const float back = b.z + b.halfDepth + kRunnerRadius - hero.z;
    if (back < 0.0f || front > kLookAhead) continue;
    if (closest(b.x, front, back) < b.halfWidth + kRunnerRadius) cost += 1000.0f / (1.0f + std::max(front, 0.0f));
  }
  return cost;
}

void AutoplayBot::Steer(const glm::vec3& hero) {
  // The runner keeps to a lane: pieces lie on the lanes, so on one it takes what is in it and passes
  // the neighbours' pieces a lane's width away. The lane it is heading for is kept unless another is
  // clearly better, so it does not hesitate between two.
  float best = m_targetLane;
  float bestCost = SteerCost(hero, m_targetLane) - kKeepLane;
  for (float lane : kLanes) {
    const float cost = SteerCost(hero, lane);
    if (cost < bestCost) {
      bestCost = cost;
      best = lane;
    }
  }
  m_targetLane = best;
  const float delta = best - hero.x;
  HoldKey(delta > kSteerDeadZone ? KeyCode::RightArrow : delta < -kSteerDeadZone ? KeyCode::LeftArrow : KeyCode::None);
}

void AutoplayBot::HoldKey(KeyCode key) {
  if (key == m_heldKey) return;
  if (m_heldKey != KeyCode::None) m_input.Release(m_heldKey, At::Frame(m_frame + 1));
  if (key != KeyCode::None) m_input.Press(key, At::Frame(m_frame + 1));
  m_heldKey = key;
}

std::string AutoplayBot::DescribeScreen() const {
  std::string out;
  Scene* active = m_engine.Scenes().ActiveScene();
  out += "scene " + (active ? active->Name() : std::string("(none)"));
  if (!m_uniform.empty()) out += ", uniform " + m_uniform;
  if (SceneObject* root = m_miniGame.Root())
    out += ", mini-game " + m_miniGame.Name() + (root->ActiveInHierarchy() ? "" : " (inactive)");
  if (PlayerCharacterCustom* hero = m_index.Runner()) {
    const glm::vec3 p = hero->GetTransform()->Position();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, ", runner at (%.1f, %.1f, %.1f)%s", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z), hero->IsControllable() ? " steerable" : "");
    out += buffer;
  }
  std::string shown, reachable;
  for (const Ref<Button>& r : m_index.Buttons()) {
    Button* b = r.Get();
    if (!b || !b->Owner()->ActiveInHierarchy()) continue;
    glm::vec2 point;
    (ButtonTapPoint(b, point) ? reachable : shown) += (b->Owner()->Name() + "; ");
  }
  out += "; buttons that take a tap: " + (reachable.empty() ? std::string("none") : reachable);
  out += "; shown but covered or disabled: " + (shown.empty() ? std::string("none") : shown);
  return out;
}

}  // namespace kitout::autoplay
