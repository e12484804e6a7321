/*
 * Turns SDL events into the pointer, buttons, keys and touches the engine reads once a frame.
 * FeedInput runs the order the translator relies on: BeginFrame ages the last frame's state,
 * Handle applies each queued event, and EndFrame publishes the touches. A release that follows its
 * press within the same frame is kept in a deferred list and applied by the next BeginFrame.
 * Window requests take another path: they gather in m_requests until TakeRequests collects them.
 */
#include "sdl/SdlInput.h"

#include <algorithm>

namespace kitout::sdl {

// The three ranges rely on both enums numbering these keys in a row: SDLK_c is SDLK_a + 2 and
// becomes KeyCode::A + 2. Everything else is mapped by name.
KeyCode ToKeyCode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

namespace {
// SDL mouse buttons 1 left, 2 middle, 3 right; the engine's 0 left, 1 right, 2 middle.
int EngineButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
// Real fingers are numbered from 1, so the mouse's touch cannot collide with one.
constexpr int32_t kMouseFinger = 0;
}  // namespace

// The result points into m_touches, so it holds only until a touch is added or erased.
Touch* InputTranslator::FindTouch(int32_t fingerId) {
  for (Touch& t : m_touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// An entry that already has this id is overwritten, which keeps a single touch per finger id.
void InputTranslator::BeginTouch(int32_t fingerId, glm::vec2 position) {
  Touch* t = FindTouch(fingerId);
  if (!t) {
    m_touches.push_back({});
    t = &m_touches.back();
  }
  *t = Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began};
}

void InputTranslator::MoveTouch(int32_t fingerId, glm::vec2 position) {
  Touch* t = FindTouch(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Several moves in one frame add up: from x 10 to 14 and then 19 gives a delta of 9. BeginFrame
  // resets it.
  t->deltaPosition += position - t->position;
  t->position = position;
  // A touch that began in this frame stays Began, or a quick move would hide the press from the
  // game.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputTranslator::EndTouch(int32_t fingerId, TouchPhase phase) {
  Touch* t = FindTouch(fingerId);
  if (!t) return;
  if (t->phase == TouchPhase::Began) {
    m_deferredTouchEnds.push_back(fingerId);  // seen as began in this frame, ended in the next
    return;
  }
  t->phase = phase;
}

// SDL gives finger positions as fractions of the window: (0.5, 0.5) in a window of 540 x 960
// points is (270, 480). The mapping is read through a pointer, so it must outlive the translator.
glm::vec2 InputTranslator::FingerPosition(float nx, float ny) const {
  return m_mapping->WindowToScreen(glm::vec2(nx, ny) * m_mapping->windowSize);
}

void InputTranslator::BeginFrame(InputState& input) {
  // Touches that ended were published in the last frame, so they go now. This must come before the
  // deferred ends are applied below, or those would be erased unseen. A quick tap is Began in
  // frame 1, Ended in frame 2 and gone in frame 3.
  std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  for (int32_t id : m_deferredTouchEnds)
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
  m_deferredTouchEnds.clear();
  for (KeyCode k : m_deferredKeyUps) input.SetKey(k, false);
  m_deferredKeyUps.clear();
  m_pressedThisFrame.clear();
  for (int b = 0; b < InputState::kButtonCount; ++b) {
    if (m_deferredButtonUp[b]) input.SetMouseButton(b, false);
    m_deferredButtonUp[b] = false;
    m_buttonDownThisFrame[b] = false;
  }
}

// Releases take effect at once, even for a press from this same frame, since events after a focus
// loss may not reach the window.
void InputTranslator::ReleaseAll(InputState& input) {
  for (int k = 0; k < InputState::kKeyCount; ++k) input.SetKey(static_cast<KeyCode>(k), false);
  for (int b = 0; b < InputState::kButtonCount; ++b) input.SetMouseButton(b, false);
  // Canceled touches stay in the list so that EndFrame can publish them once; the next BeginFrame
  // drops them.
  for (Touch& t : m_touches) t.phase = TouchPhase::Canceled;
  // Later motion or release events of these fingers find no entry and are ignored.
  m_fingers.clear();
  m_deferredTouchEnds.clear();
  m_deferredKeyUps.clear();
  m_mouseHeld = false;
}

void InputTranslator::Handle(const SDL_Event& e, InputState& input, InputRequests& requests) {
  switch (e.type) {
    case SDL_QUIT:
      requests.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        requests.focusLost = true;
        ReleaseAll(input);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        requests.focusGained = true;
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        requests.quit = true;
      }
      break;
    case SDL_KEYDOWN: {
      // Repeats are not new presses; recorded as such, they would hold back a release that arrives
      // in the same frame.
      if (e.key.repeat) break;
      // F12 also goes on to the game as an ordinary key.
      if (e.key.keysym.sym == SDLK_F12) requests.screenshot = true;
      const KeyCode k = ToKeyCode(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      input.SetKey(k, true);
      m_pressedThisFrame.push_back(k);
      // Down, up, down within one frame leaves the key held, so the pending release is withdrawn.
      std::erase(m_deferredKeyUps, k);
      break;
    }
    case SDL_KEYUP: {
      const KeyCode k = ToKeyCode(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      if (std::find(m_pressedThisFrame.begin(), m_pressedThisFrame.end(), k) != m_pressedThisFrame.end())
        m_deferredKeyUps.push_back(k);
      else
        input.SetKey(k, false);
      break;
    }
    case SDL_MOUSEMOTION: {
      // SDL can also send touches as mouse events with this id; the finger cases below already
      // move the pointer.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 p = m_mapping->WindowToScreen(glm::vec2(e.motion.x, e.motion.y));
      input.SetPointerPosition(p);
      if (m_mouseHeld) MoveTouch(kMouseFinger, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = EngineButton(e.button.button);
      if (b < 0) break;
      const glm::vec2 p = m_mapping->WindowToScreen(glm::vec2(e.button.x, e.button.y));
      input.SetPointerPosition(p);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        input.SetMouseButton(b, true);
        m_buttonDownThisFrame[b] = true;
        m_deferredButtonUp[b] = false;
      } else if (m_buttonDownThisFrame[b]) {
        m_deferredButtonUp[b] = true;
      } else {
        input.SetMouseButton(b, false);
      }
      if (b == 0) {
        // A press outside the mapped canvas still counts as a mouse button but starts no touch.
        // Only the press is tested, so a drag that leaves the canvas goes on and ends normally.
        if (down && m_mapping->ContainsWindowPoint(glm::vec2(e.button.x, e.button.y))) {
          m_mouseHeld = true;
          BeginTouch(kMouseFinger, p);
        } else if (!down && m_mouseHeld) {
          m_mouseHeld = false;
          // The last position goes in first, because MoveTouch ignores a touch that has ended.
          MoveTouch(kMouseFinger, p);
          EndTouch(kMouseFinger, TouchPhase::Ended);
        }
      }
      break;
    }
    case SDL_FINGERDOWN: {
      // Takes the lowest free number from 1: with 1 and 2 down, lifting 1 makes 1 free for the
      // next finger.
      int32_t id = 1;
      while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.fingerId == id; })) ++id;
      m_fingers.push_back({e.tfinger.fingerId, id});
      const glm::vec2 p = FingerPosition(e.tfinger.x, e.tfinger.y);
      BeginTouch(id, p);
      // Only a lone finger presses the pointer's button, and a held mouse keeps control of it.
      if (!m_mouseHeld && m_fingers.size() == 1) {
        input.SetPointerPosition(p);
        input.SetMouseButton(0, true);
        m_buttonDownThisFrame[0] = true;
      }
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                             [&](const Finger& f) { return f.id == e.tfinger.fingerId; });
      if (it == m_fingers.end()) break;
      const int32_t id = it->fingerId;
      // First means the oldest finger still down, as m_fingers keeps them in order of arrival.
      const bool first = it == m_fingers.begin();
      const glm::vec2 p = FingerPosition(e.tfinger.x, e.tfinger.y);
      MoveTouch(id, p);
      if (first && !m_mouseHeld) input.SetPointerPosition(p);
      if (e.type == SDL_FINGERUP) {
        EndTouch(id, TouchPhase::Ended);
        if (first && !m_mouseHeld) {
          // Same rule as for the mouse: a tap inside one frame keeps the button down until the
          // next BeginFrame.
          if (m_buttonDownThisFrame[0]) m_deferredButtonUp[0] = true;
          else input.SetMouseButton(0, false);
        }
        m_fingers.erase(it);
      }
      break;
    }
    default:
      break;
  }
}

// Ended and canceled touches are still in the list here, so the engine sees their final phase for
// one frame.
void InputTranslator::EndFrame(InputState& input) {
  if (m_touches.empty()) input.ClearTouches();
  else input.SetTouches(m_touches);
}

void SdlInputSystem::FeedInput(InputState& input) {
  m_translator.BeginFrame(input);
  SDL_Event e;
  InputRequests r;
  while (SDL_PollEvent(&e)) m_translator.Handle(e, input, r);
  m_translator.EndFrame(input);
  Merge(r);
}

// BeginFrame is not called, so touch phases do not age and held-back releases wait for the next
// FeedInput.
void SdlInputSystem::HandleOutsideFrame(const SDL_Event& event, InputState& input) {
  InputRequests r;
  m_translator.Handle(event, input, r);
  m_translator.EndFrame(input);
  Merge(r);
}

// Requests are only ever added, so one survives until it is taken. Losing and regaining focus
// between two takes sets both flags, without their order.
void SdlInputSystem::Merge(const InputRequests& r) {
  m_requests.quit |= r.quit;
  m_requests.screenshot |= r.screenshot;
  m_requests.focusLost |= r.focusLost;
  m_requests.focusGained |= r.focusGained;
}

// Taking clears the requests, so each is handed out once.
InputRequests SdlInputSystem::TakeRequests() {
  InputRequests r = m_requests;
  m_requests = {};
  return r;
}

}  // namespace kitout::sdl
