/*
 * Latches raw device values into a per-frame snapshot and answers queries from it. Setters change
 * only the raw copies; BeginFrame moves the current key and button state to the previous one and
 * then copies raw to current, so presses and releases are differences between two snapshots. The
 * static Input calls forward to the state of the current engine and therefore need one to exist.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"

namespace kitout {

void InputState::SetKey(KeyCode key, bool held) {
  if (key != KeyCode::None) m_rawKeys[Index(key)] = held;
}

void InputState::SetMouseButton(int button, bool held) {
  if (InRange(button)) m_rawButtons[button] = held;
}

// The previous state must be saved before the current one is overwritten; in the other order both
// would be equal and no key or button would ever show as going down or up.
void InputState::BeginFrame() {
  m_prevKeys = m_keys;
  m_keys = m_rawKeys;
  for (int i = 0; i < kButtonCount; ++i) {
    m_prevButtons[i] = m_buttons[i];
    m_buttons[i] = m_rawButtons[i];
  }
  m_pointer = m_rawPointer;
  m_touches = m_rawTouches;  // same capacity after the first frames: no allocation
  m_axes[0] = m_rawAxes[0];
  m_axes[1] = m_rawAxes[1];
}

int InputState::AxisIndex(std::string_view axis) {
  if (axis == "Horizontal") return 0;
  if (axis == "Vertical") return 1;
  return -1;
}

// NaN marks an unset axis, so non-finite values are refused and leave the stored value as it was.
// Finite ones are clamped: 2.5 is stored as 1.
bool InputState::SetAxisRaw(std::string_view axis, float value) {
  const int i = AxisIndex(axis);
  if (i < 0 || !std::isfinite(value)) return false;
  m_rawAxes[i] = std::clamp(value, -1.0f, 1.0f);
  return true;
}

void InputState::ClearAxisRaw(std::string_view axis) {
  const int i = AxisIndex(axis);
  if (i >= 0) m_rawAxes[i] = kNoAxis;
}

// An index out of range gives a default Touch, whose phase is Began and finger id 0, so check
// TouchCount first.
Touch InputState::GetTouch(int32_t index) const {
  if (index < 0 || index >= TouchCount()) return Touch{};
  return m_touches[static_cast<size_t>(index)];
}

float InputState::GetAxisRaw(std::string_view axis) const {
  // A device value of 0 still counts as set and hides the keyboard.
  if (const int i = AxisIndex(axis); i >= 0 && !std::isnan(m_axes[i])) return m_axes[i];
  if (axis == "Horizontal") {
    const bool left = GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A);
    const bool right = GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D);
    // Opposite keys held together cancel out: 1 - 1 = 0.
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  }
  if (axis == "Vertical") {
    const bool down = GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S);
    const bool up = GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W);
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
  }
  return 0.0f;
}

// A touch counts for as long as it is in the list, including the frame in which it is Ended or
// Canceled.
bool InputState::AnyKey() const {
  if (m_keys.any()) return true;
  for (bool b : m_buttons)
    if (b) return true;
  return !m_touches.empty();
}

bool InputState::AnyKeyDown() const {
  if ((m_keys & ~m_prevKeys).any()) return true;
  for (int i = 0; i < kButtonCount; ++i)
    if (m_buttons[i] && !m_prevButtons[i]) return true;
  for (const Touch& t : m_touches)
    if (t.phase == TouchPhase::Began) return true;
  return false;
}

InputState& Input::State() {
  Engine* e = Engine::Current();
  KITOUT_ASSERT(e != nullptr, "Input needs a running engine");
  return e->InputData();
}
bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
glm::vec2 Input::MousePosition() { return State().MousePosition(); }
int32_t Input::TouchCount() { return State().TouchCount(); }
Touch Input::GetTouch(int32_t index) { return State().GetTouch(index); }
float Input::GetAxisRaw(std::string_view axis) { return State().GetAxisRaw(axis); }
bool Input::AnyKey() { return State().AnyKey(); }
bool Input::AnyKeyDown() { return State().AnyKeyDown(); }

}  // namespace kitout
