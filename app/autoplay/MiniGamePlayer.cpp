#include "autoplay/MiniGamePlayer.h"

#include <vector>

#include "autoplay/BotDecider.h"
#include "autoplay/SceneIndex.h"
#include "minigames/BombSequenceController.h"
#include "minigames/MouseDragWithDirection.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace kitout::autoplay {
namespace {

constexpr std::string_view kSuffix = " Mini Game";
// Where taps go when the place does not matter: the middle of the upper half, clear of the bars.
constexpr glm::vec2 kScreenTap{270.0f, 400.0f};
// Where the gun is held: low on the screen, below the targets.
constexpr glm::vec2 kHoldPoint{270.0f, 700.0f};
// The intro (caller text) lasts a second; nothing counts before it ends.
constexpr int64_t kIntroFrames = 70;
constexpr int64_t kTapSpacing = 8;
constexpr int64_t kBombSpacing = 30;
constexpr int64_t kHoldFrames = 30;
constexpr int64_t kSettleFrames = 10;

}  // namespace

std::string MiniGamePlayer::NameOf(const SceneObject* root) {
  std::string name = root ? root->Name() : std::string();
  if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    name.resize(name.size() - kSuffix.size());
  return name;
}

void MiniGamePlayer::Start(SceneObject* root, int64_t frame) {
  m_root = root;
  m_name = NameOf(root);
  m_startFrame = frame;
  m_busyUntil = frame + kIntroFrames;
  m_settledFrames = 0;
  if (m_name == "Bomb Defusal")
    m_kind = Kind::Bomb;
  else if (m_name == "Water Throw")
    m_kind = Kind::Throw;
  else if (m_name == "Tank Targets")
    m_kind = Kind::Hold;
  else if (m_name == "Stretcher Drag")
    m_kind = Kind::Stretcher;
  else
    m_kind = Kind::Tap;  // door kick, truck fire, tap race and any mini-game the bot does not know
}

std::optional<bool> MiniGamePlayer::Outcome() const {
  SceneObject* root = m_root.Get();
  if (!root) return std::nullopt;
  if (SceneIndex::FindActiveBelow(root, "Success")) return true;
  if (SceneIndex::FindActiveBelow(root, "Failure")) return false;
  return std::nullopt;
}

bool MiniGamePlayer::CameraSettled(int64_t frame) {
  SceneObject* root = m_root.Get();
  glm::vec2 view{0.0f};
  if (!root || !WorldTapPoint(root->GetTransform()->Position(), view)) {
    m_settledFrames = 0;
    return false;
  }
  const glm::vec2 moved = view - m_lastView;
  m_lastView = view;
  m_settledFrames = glm::dot(moved, moved) < 0.01f ? m_settledFrames + 1 : 0;
  return m_settledFrames >= kSettleFrames && frame >= m_busyUntil;
}

void MiniGamePlayer::Play(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  if (!m_root.Get() || Outcome()) return;
  const bool settled = CameraSettled(frame);
  if (frame < m_busyUntil) return;
  switch (m_kind) {
    case Kind::Tap: return Tap(input, frame, decide);
    case Kind::Hold: return Hold(input, frame, decide);
    case Kind::Bomb:
      if (settled) Bomb(input, frame, decide);
      return;
    case Kind::Throw:
      if (settled) Throw(input, frame, decide);
      return;
    case Kind::Stretcher:
      if (settled) Stretcher(input, frame, decide);
      return;
  }
}

void MiniGamePlayer::Tap(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  if (!decide.Mistake()) input.Click(kScreenTap, At::Frame(frame + 1));
  m_busyUntil = frame + kTapSpacing;
}

void MiniGamePlayer::Hold(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  // The gun aims where the pointer is held: on the middle of a target still standing (the targets
  // stand in a row at the gun's height), else anywhere.
  glm::vec2 held = kHoldPoint;
  if (SceneObject* target = SceneIndex::FindActiveBelow(m_root.Get(), "Target")) {
    glm::vec2 onScreen;
    if (WorldTapPoint(target->GetTransform()->Position() + glm::vec3(0.0f, 1.1f, 0.0f), onScreen)) held = onScreen;
  }
  if (!decide.Mistake()) {
    input.PointerPress(held, At::Frame(frame + 1));
    input.PointerRelease(held, At::Frame(frame + 1 + kHoldFrames));
  }
  m_busyUntil = frame + kHoldFrames + 2;
}

void MiniGamePlayer::Bomb(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  SceneObject* bombObject = SceneIndex::FindActiveBelow(m_root.Get(), "Bomb");
  auto* bomb = bombObject ? bombObject->GetComponent<BombSequenceController>() : nullptr;
  if (!bomb || !bomb->Active() || bomb->BombSequenceSteps().empty()) return;
  const auto& expected = bomb->BombSequenceSteps().front();
  Transform* target = expected.transform.Get();
  if (decide.Mistake()) {
    // Another component than the one the bomb asks for.
    std::vector<Transform*> others;
    for (const auto& step : bomb->bombSequenceSteps)
      if (step.sequence != expected.sequence && step.transform.Get()) others.push_back(step.transform.Get());
    if (!others.empty()) target = others[decide.Below(static_cast<uint32_t>(others.size()))];
  }
  glm::vec2 point;
  if (target && WorldTapPoint(target->Position(), point)) input.Click(point, At::Frame(frame + 1));
  m_busyUntil = frame + kBombSpacing;
}

void MiniGamePlayer::Throw(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  SceneObject* sling = SceneIndex::FindActiveBelow(m_root.Get(), "Sling");
  auto* drag = sling ? sling->GetComponent<MouseDragWithDirection>() : nullptr;
  if (!drag) return;
  // The pull is read from the rest point (the sling's x and y), with the pointer on the plane of the
  // sling as it is now; the ball flies opposite the pull.
  const glm::vec3 at = sling->GetTransform()->Position();
  const glm::vec3 rest(drag->_initialPosition.x, drag->_initialPosition.y, at.z);
  glm::vec2 seen;
  if (!WorldTapPoint(rest, seen)) {
    m_busyUntil = frame + kTapSpacing;  // the sling is out of view: nothing a player could pull
    return;
  }
  const glm::vec2 pull = decide.Mistake() ? glm::vec2(0.2f, 0.2f) : glm::vec2(0.55f, 0.55f);
  std::vector<glm::vec2> path{seen};
  for (int i = 1; i <= 4; ++i) {
    glm::vec2 p;
    if (!WorldTapPoint(rest - glm::vec3(pull * (static_cast<float>(i) / 4.0f), 0.0f), p)) return;
    path.push_back(p);
  }
  input.Drag(path, At::Frame(frame + 1), At::Frame(2));
  m_busyUntil = frame + 12 + 100;  // the drag, the flight and the spring back
}

void MiniGamePlayer::Stretcher(ScriptedInput& input, int64_t frame, BotDecider& decide) {
  SceneObject* body = SceneIndex::FindActiveBelow(m_root.Get(), "Stretcher Body");
  SceneObject* zone = SceneIndex::FindActiveBelow(m_root.Get(), "Ambulance Zone");
  if (!body || !zone) return;
  const glm::vec3 from = body->GetTransform()->Position();
  glm::vec3 to = zone->GetTransform()->Position();
  if (decide.Mistake()) to = from + (from - to) * 0.3f;  // pulled the wrong way
  constexpr int kPoints = 12;
  std::vector<glm::vec2> path;
  for (int i = 0; i <= kPoints; ++i) {
    glm::vec2 p;
    if (!WorldTapPoint(glm::mix(from, to, static_cast<float>(i) / kPoints), p)) return;
    path.push_back(p);
  }
  input.Drag(path, At::Frame(frame + 1), At::Frame(2));
  m_busyUntil = frame + 2 * (kPoints + 1) + 20;
}

}  // namespace kitout::autoplay
