#pragma once
// InputFeed: the entry point through which devices write input (the app's window, the scripted
// source). Events are queued as they arrive and applied to the input state right before the engine
// latches it for a frame, in arrival order. An event that would undo a change already made in this
// frame (the release of a key or button pressed in it, the end of a touch that began in it) waits
// for the next frame together with everything after it, so a press and release between two frames
// still shows as pressed in one frame and released in the next.
//
// Touches: a touch down begins a touch (phase Began in its first frame); in later frames it is
// Moved when its position changed since the previous frame and Stationary otherwise; a touch up or
// cancel gives Ended or Canceled for one frame, after which the touch is gone.
//
// The pointer position is in screen pixels from the bottom-left of the screen (the app converts its
// window's top-left coordinates). Main thread only.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace kitout {

class InputFeed final : public EngineSystem {
 public:
  // The engine's feed, added on first use.
  static InputFeed& Of(Engine& engine);
  // Room for a frame's worth of events, so the first ones take no memory mid-run.
  InputFeed() { m_queue.reserve(64); }

  int32_t Order() const override { return SystemOrder::Input; }
  void FeedInput(InputState& input) override;

  void Key(KeyCode key, bool down);
  void MouseButton(int button, bool down);
  void MouseMove(glm::vec2 position);
  void TouchDown(int32_t fingerId, glm::vec2 position);
  void TouchMove(int32_t fingerId, glm::vec2 position);
  void TouchUp(int32_t fingerId, glm::vec2 position);
  void TouchCancel(int32_t fingerId);
  // A stick's or a script's axis value ("Horizontal", "Vertical"); NaN clears it.
  void Axis(bool vertical, float value);

  // Events waiting for a later frame.
  size_t PendingCount() const { return m_queue.size() - m_head; }

 private:
  enum class Kind : uint8_t { Key, Button, Move, TouchDown, TouchMove, TouchUp, TouchCancel, Axis };
  struct Event {
    Kind kind;
    int32_t code;  // key code, button, finger id, or axis (0 horizontal, 1 vertical)
    bool down;
    glm::vec2 position;
    float value;
  };
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& e, InputState& input);
  void AdvanceTouches(InputState& input);
  Touch* FindTouch(int32_t fingerId);

  std::vector<Event> m_queue;  // applied from m_head; keeps its capacity
  size_t m_head = 0;
  std::vector<Touch> m_touches;           // the device's touches; handed to the state each frame
  std::vector<glm::vec2> m_lastPositions;  // per touch, its position in the previous frame
  std::vector<int32_t> m_changedKeys, m_changedButtons, m_changedFingers;  // this frame's changes
};

}  // namespace kitout
