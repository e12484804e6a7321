#pragma once
// Input state of the frame. A device (the app's window, or a test) writes the raw state with the
// Set*/Press*/Touch* calls; at the start of each frame the engine latches it and derives what went
// down or up in this frame. Game code reads it through the static Input accessors.
#include <bitset>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kitout {

enum class KeyCode : int32_t {
  None = 0,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space = ' ', Return = 13, Escape = 27, Backspace = 8, Tab = 9,
  LeftArrow = 200, RightArrow, UpArrow, DownArrow, LeftShift, RightShift, LeftControl, RightControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int32_t fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  static constexpr int kKeyCount = 256;
  static constexpr int kButtonCount = 3;

  // Device side: the raw state, kept until changed.
  void SetKey(KeyCode key, bool held);
  void SetMouseButton(int button, bool held);
  void SetPointerPosition(glm::vec2 position) { m_rawPointer = position; }
  // Touches of the coming frame with their phases; ended and cancelled touches are dropped after
  // one frame by the device itself (ClearTouches, or a new SetTouches).
  void SetTouches(const std::vector<Touch>& touches) { m_rawTouches = touches; }
  void ClearTouches() { m_rawTouches.clear(); }
  const std::vector<Touch>& RawTouches() const { return m_rawTouches; }
  bool RawKey(KeyCode key) const { return Held(m_rawKeys, key); }
  bool RawMouseButton(int b) const { return InRange(b) && m_rawButtons[b]; }
  // An axis value set by a device (a stick, a scripted source): it replaces the keyboard's value of
  // that axis until cleared. Names are "Horizontal" and "Vertical"; others are refused (false).
  bool SetAxisRaw(std::string_view axis, float value);
  void ClearAxisRaw(std::string_view axis);

  // Engine side: latch the raw state as this frame's state.
  void BeginFrame();

  bool GetKey(KeyCode key) const { return Held(m_keys, key); }
  bool GetKeyDown(KeyCode key) const { return Held(m_keys, key) && !Held(m_prevKeys, key); }
  bool GetKeyUp(KeyCode key) const { return !Held(m_keys, key) && Held(m_prevKeys, key); }
  bool GetMouseButton(int b) const { return InRange(b) && m_buttons[b]; }
  bool GetMouseButtonDown(int b) const { return InRange(b) && m_buttons[b] && !m_prevButtons[b]; }
  bool GetMouseButtonUp(int b) const { return InRange(b) && !m_buttons[b] && m_prevButtons[b]; }
  glm::vec2 MousePosition() const { return m_pointer; }
  int32_t TouchCount() const { return static_cast<int32_t>(m_touches.size()); }
  Touch GetTouch(int32_t index) const;
  float GetAxisRaw(std::string_view axis) const;
  bool AnyKey() const;      // any key, button or touch held
  bool AnyKeyDown() const;  // any key or button pressed, or a touch began, in this frame

 private:
  static bool InRange(int b) { return b >= 0 && b < kButtonCount; }
  static int Index(KeyCode key) { return static_cast<int>(key) & (kKeyCount - 1); }
  static bool Held(const std::bitset<kKeyCount>& set, KeyCode key) { return key != KeyCode::None && set[Index(key)]; }

  std::bitset<kKeyCount> m_rawKeys, m_keys, m_prevKeys;
  bool m_rawButtons[kButtonCount] = {}, m_buttons[kButtonCount] = {}, m_prevButtons[kButtonCount] = {};
  glm::vec2 m_rawPointer{0.0f}, m_pointer{0.0f};
  std::vector<Touch> m_rawTouches, m_touches;
  // Device axis values of "Horizontal" and "Vertical"; NaN when not set.
  float m_rawAxes[2] = {kNoAxis, kNoAxis}, m_axes[2] = {kNoAxis, kNoAxis};
  static constexpr float kNoAxis = std::numeric_limits<float>::quiet_NaN();
  static int AxisIndex(std::string_view axis);
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();
  static int32_t TouchCount();
  static Touch GetTouch(int32_t index);
  static float GetAxisRaw(std::string_view axis);
  static bool AnyKey();
  static bool AnyKeyDown();
  static InputState& State();
};

}  // namespace kitout
