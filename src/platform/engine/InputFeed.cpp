/*
 * Queues device events and replays them into the raw input state once per frame. FeedInput first
 * ages the touches left from the previous frame, then applies events from m_head until the queue
 * is empty or Apply refuses one, and finally hands over the touch list. The three changed lists
 * hold what this frame has already altered, and they decide when an event must wait. m_touches and
 * m_lastPositions are parallel arrays and must grow, shrink and reorder together.
 */
#include "platform/engine/InputFeed.h"

#include <algorithm>
#include <cmath>

namespace kitout {

InputFeed& InputFeed::Of(Engine& engine) { return engine.GetOrAddSystem<InputFeed>(); }

void InputFeed::Key(KeyCode key, bool down) { m_queue.push_back({Kind::Key, static_cast<int32_t>(key), down, {}, 0.0f}); }
void InputFeed::MouseButton(int button, bool down) { m_queue.push_back({Kind::Button, button, down, {}, 0.0f}); }
void InputFeed::MouseMove(glm::vec2 position) { m_queue.push_back({Kind::Move, 0, false, position, 0.0f}); }
void InputFeed::TouchDown(int32_t id, glm::vec2 p) { m_queue.push_back({Kind::TouchDown, id, true, p, 0.0f}); }
void InputFeed::TouchMove(int32_t id, glm::vec2 p) { m_queue.push_back({Kind::TouchMove, id, true, p, 0.0f}); }
void InputFeed::TouchUp(int32_t id, glm::vec2 p) { m_queue.push_back({Kind::TouchUp, id, false, p, 0.0f}); }
void InputFeed::TouchCancel(int32_t id) { m_queue.push_back({Kind::TouchCancel, id, false, {}, 0.0f}); }
void InputFeed::Axis(bool vertical, float value) { m_queue.push_back({Kind::Axis, vertical ? 1 : 0, false, {}, value}); }

Touch* InputFeed::FindTouch(int32_t fingerId) {
  for (Touch& t : m_touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Compacts both arrays in place. The write index never passes the read index, so no unread touch
// is overwritten. Storing each position here, before the frame's events run, gives later moves
// their starting point.
void InputFeed::AdvanceTouches(InputState& input) {
  // Touches that ended last frame are gone; the others are stationary until a move says otherwise.
  size_t w = 0;
  for (size_t r = 0; r < m_touches.size(); ++r) {
    Touch t = m_touches[r];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
    m_lastPositions[w] = t.position;
    m_touches[w++] = t;
  }
  m_touches.resize(w);
  m_lastPositions.resize(w);
  (void)input;
}

// Returning false leaves the event at the head of the queue and ends the frame's replay, which
// keeps arrival order across all devices. Events that no longer apply, such as a move for an
// unknown finger, return true so that they are consumed and cannot block the queue.
bool InputFeed::Apply(const Event& e, InputState& input) {
  auto changedThisFrame = [](std::vector<int32_t>& list, int32_t code) {
    return std::find(list.begin(), list.end(), code) != list.end();
  };
  switch (e.kind) {
    case Kind::Key: {
      const KeyCode key = static_cast<KeyCode>(e.code);
      if (changedThisFrame(m_changedKeys, e.code)) return false;
      // Only a real change is recorded. A repeated press of a key already held leaves the list
      // alone, so its release can still apply in the same frame; a press followed by a release is
      // split over two frames.
      if (input.RawKey(key) != e.down) m_changedKeys.push_back(e.code);
      input.SetKey(key, e.down);
      return true;
    }
    case Kind::Button:
      if (changedThisFrame(m_changedButtons, e.code)) return false;
      if (input.RawMouseButton(e.code) != e.down) m_changedButtons.push_back(e.code);
      input.SetMouseButton(e.code, e.down);
      return true;
    case Kind::Move: input.SetPointerPosition(e.position); return true;
    case Kind::TouchDown: {
      if (changedThisFrame(m_changedFingers, e.code)) return false;
      // A finger that ended in this frame was caught by the check above, so its new touch waits
      // until AdvanceTouches has removed the old one.
      if (FindTouch(e.code)) return true;  // already down
      m_changedFingers.push_back(e.code);
      m_touches.push_back(Touch{e.code, e.position, glm::vec2(0.0f), TouchPhase::Began});
      m_lastPositions.push_back(e.position);
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.code);
      if (!t) return true;
      // The waiting move finds no such finger in the next frame and is then discarded.
      if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
      t->position = e.position;
      const glm::vec2 last = m_lastPositions[static_cast<size_t>(t - m_touches.data())];
      // The delta is measured from the previous frame, not from the previous event: from x = 10,
      // moves to 12 and then 15 give 5, and a return to 10 gives Stationary.
      t->deltaPosition = t->position - last;
      // Began is kept even when the finger moves, so its first frame is not lost to readers.
      if (t->phase != TouchPhase::Began) t->phase = t->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.code);
      if (!t) return true;
      if (changedThisFrame(m_changedFingers, e.code)) return false;
      m_changedFingers.push_back(e.code);
      if (e.kind == Kind::TouchUp) {
        const glm::vec2 last = m_lastPositions[static_cast<size_t>(t - m_touches.data())];
        t->position = e.position;
        t->deltaPosition = t->position - last;
      }
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Kind::Axis:
      // NaN must be handled here because SetAxisRaw refuses it and would leave the old value in
      // force.
      if (std::isnan(e.value)) {
        input.ClearAxisRaw(e.code == 1 ? "Vertical" : "Horizontal");
      } else {
        input.SetAxisRaw(e.code == 1 ? "Vertical" : "Horizontal", e.value);
      }
      return true;
  }
  return true;
}

void InputFeed::FeedInput(InputState& input) {
  m_changedKeys.clear();
  m_changedButtons.clear();
  m_changedFingers.clear();
  AdvanceTouches(input);
  while (m_head < m_queue.size() && Apply(m_queue[m_head], input)) ++m_head;
  // The storage is reset only once everything has been applied; otherwise m_head keeps the place
  // of the waiting event.
  if (m_head == m_queue.size()) {
    m_queue.clear();
    m_head = 0;
  }
  // Touches set directly on the state by another writer are left alone while this feed has none.
  if (!m_touches.empty() || !input.RawTouches().empty()) input.SetTouches(m_touches);
}

}  // namespace kitout
