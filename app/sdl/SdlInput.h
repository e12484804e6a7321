#pragma once
// Window input for the engine: SDL events become the raw InputState of the coming frame.
//
//   mouse      the pointer (position and buttons 0 left, 1 right, 2 middle) and, while the left button
//              is held, a single touch (finger 0) with Began / Moved / Stationary / Ended phases
//   touches    SDL finger events, as further touches (fingers 1, 2, ...); the first finger also
//              drives the pointer when the mouse is not held
//   keys       letters, digits, arrows, space, return, escape (the back button), shifts, controls,
//              F1..F12 (arrows and A/D make the "Horizontal" axis of InputState)
//   window     close asks the run to quit; F12 asks for a screenshot; focus loss releases every key and
//              button (no key stays stuck) and asks the run to pause its real clock
//
// Positions are engine screen points (bottom-left origin) through the target's letterbox. A press and
// release that arrive within one frame are seen as a press in that frame and a release in the next,
// so quick taps are never lost.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "sdl/Letterbox.h"

namespace kitout::sdl {

// SDL key to engine key (KeyCode::None when the game has no use for it).
KeyCode ToKeyCode(SDL_Keycode key);

struct InputRequests {
  bool quit = false;
  bool screenshot = false;
  bool focusLost = false;    // this poll
  bool focusGained = false;  // this poll
};

class InputTranslator {
 public:
  explicit InputTranslator(const Letterbox& mapping) : m_mapping(&mapping) {}

  // Start of a frame's events: ended touches are dropped, the others become Stationary until they
  // move, and releases held back from the last frame happen now.
  void BeginFrame(InputState& input);
  // One event; window requests are added to `requests`.
  void Handle(const SDL_Event& event, InputState& input, InputRequests& requests);
  // Writes the touches of this frame into `input`.
  void EndFrame(InputState& input);

  const std::vector<Touch>& Touches() const { return m_touches; }

 private:
  struct Finger {
    SDL_FingerID id;
    int32_t fingerId;
  };
  Touch* FindTouch(int32_t fingerId);
  void BeginTouch(int32_t fingerId, glm::vec2 position);
  void MoveTouch(int32_t fingerId, glm::vec2 position);
  void EndTouch(int32_t fingerId, TouchPhase phase);
  glm::vec2 FingerPosition(float nx, float ny) const;
  void ReleaseAll(InputState& input);

  const Letterbox* m_mapping;
  std::vector<Touch> m_touches;
  std::vector<Finger> m_fingers;
  std::vector<int32_t> m_deferredTouchEnds;  // touches that began and ended in one frame
  std::vector<KeyCode> m_deferredKeyUps;
  std::vector<KeyCode> m_pressedThisFrame;
  bool m_buttonDownThisFrame[InputState::kButtonCount] = {};
  bool m_deferredButtonUp[InputState::kButtonCount] = {};
  bool m_mouseHeld = false;
};

// The engine system that polls SDL's event queue before the input is latched each frame.
class SdlInputSystem final : public EngineSystem {
 public:
  explicit SdlInputSystem(const Letterbox& mapping) : m_translator(mapping) {}
  int32_t Order() const override { return SystemOrder::Input; }
  void FeedInput(InputState& input) override;

  // What the window asked for since the last TakeRequests.
  InputRequests TakeRequests();
  // Handles one event outside a frame (while the run is paused).
  void HandleOutsideFrame(const SDL_Event& event, InputState& input);
  InputTranslator& Translator() { return m_translator; }

 private:
  void Merge(const InputRequests& r);
  InputTranslator m_translator;
  InputRequests m_requests;
};

}  // namespace kitout::sdl
