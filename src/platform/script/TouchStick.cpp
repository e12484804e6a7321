/*
 * Turns one finger, or the left mouse button, into a direction and moves the knob to match.
 * Direction, IsPressed and Update all go through Refresh, which reads input once per frame and
 * keeps its result in m_finger, m_origin and m_direction. Enabled sticks register with the run's
 * CharacterSystem, and Current takes the last in that list.
 */
#include "platform/script/TouchStick.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/script/CharacterSystem.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

TouchStick* TouchStick::Current() {
  const CharacterSystem* s = CharacterSystem::Find();
  return s && !s->touchSticks.Empty() ? s->touchSticks.All().back() : nullptr;
}

TouchStick* TouchStick::InUse() {
  TouchStick* s = Current();
  return s && s->IsInUse() ? s : nullptr;
}

bool TouchStick::IsInUse() const {
  return mode == TouchStickMode::ForcedOn || (mode == TouchStickMode::Automatic && kMobilePlatform);
}

void TouchStick::OnEnable() {
  CharacterSystem::Get().touchSticks.Add(this);
  // No real frame gets this number, so the first Refresh after enabling reads input even if one
  // already ran this frame.
  m_frame = ~uint64_t{0};
}

void TouchStick::OnDisable() {
  if (CharacterSystem* s = CharacterSystem::Find()) s->touchSticks.Remove(this);
  Release();
}

glm::vec2 TouchStick::Direction() {
  Refresh();
  return m_direction;
}

bool TouchStick::IsPressed() {
  Refresh();
  return m_finger != kNoFinger;
}

void TouchStick::Release() {
  m_finger = kNoFinger;
  m_direction = glm::vec2(0.0f);
}

void TouchStick::Refresh() {
  const uint64_t frame = Time::FrameCount();
  if (frame == m_frame) return;
  m_frame = frame;
  if (!IsInUse()) {
    Release();
    return;
  }
  const int32_t touches = Input::TouchCount();
  // Pick up a finger: the first touch that began this frame, else a mouse press (only without touches).
  if (m_finger == kNoFinger) {
    for (int32_t i = 0; i < touches && m_finger == kNoFinger; ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.phase == TouchPhase::Began) m_finger = t.fingerId, m_origin = t.position;
    }
    if (m_finger == kNoFinger && touches == 0 && Input::GetMouseButtonDown(0))
      m_finger = kMouseFinger, m_origin = Input::MousePosition();
  }
  if (m_finger == kNoFinger) return;

  // A finger missing from this frame's touches leaves this false, so the stick lets go even when
  // no Ended phase was seen.
  bool held = false;
  glm::vec2 position = m_origin;
  if (m_finger == kMouseFinger) {
    held = Input::GetMouseButton(0);
    position = Input::MousePosition();
  } else {
    for (int32_t i = 0; i < touches; ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.fingerId != m_finger) continue;
      held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      position = t.position;
      break;
    }
  }
  if (!held) {
    Release();
    return;
  }
  glm::vec2 d = radius > 0.0f ? (position - m_origin) / radius : glm::vec2(0.0f);
  const float length = glm::length(d);
  // With radius 120, a drag of 180 pixels to the right has length 1.5 and is cut to (1, 0). A drag
  // of 6 has length 0.05, under a dead zone of 0.1, and gives zero. Lengths between are not
  // rescaled: 24 pixels give 0.2.
  if (length > 1.0f) d /= length;
  m_direction = length < deadZone ? glm::vec2(0.0f) : d;
}

void TouchStick::ShowChildren(bool show) {
  // The children are walked only when the state flips, not every frame.
  if (show == m_shown) return;
  m_shown = show;
  Transform* t = GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->Owner()->SetActive(show);
}

void TouchStick::Update() {
  Refresh();
  ShowChildren(IsInUse());
  if (RectTransform* k = knob.Get()) k->SetAnchoredPosition(m_direction * knobRange);
}

}  // namespace kitout
