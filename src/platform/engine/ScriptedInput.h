#pragma once
// ScriptedInput: a timeline of input for tests and the autoplay bot. Steps are scheduled at a frame
// (the value of Time::FrameCount() in the frame that first sees them; the first Step is frame 1) or at
// a time (unscaled seconds since the start, seen by the first frame whose time reaches it). Due steps
// go, in the order they were scheduled, to the engine's InputFeed, so they follow the same rules as
// the window's events: a key pressed and released in the same frame shows pressed in that frame and
// released in the next.
//
//   auto& script = ScriptedInput::Of(engine);
//   script.Tap(KeyCode::Space, At::Frame(3))
//         .Drag({{100, 100}, {140, 100}, {180, 120}}, At::Frame(10), At::Frame(1))
//         .Axis("Horizontal", 1.0f, At::Time(0.5));
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace kitout {

// When a scripted step happens: at a frame number or at a time. Offsets (a hold's length, the
// spacing of a drag's points) use the same kind.
struct At {
  int64_t frame = -1;
  double time = -1.0;
  static At Frame(int64_t n) { return At{n, -1.0}; }
  static At Time(double seconds) { return At{-1, seconds}; }
  bool IsFrame() const { return frame >= 0; }
  At operator+(At offset) const;
  At Times(int64_t n) const;  // this offset n times
};

class ScriptedInput final : public EngineSystem {
 public:
  // The engine's scripted source, added on first use (with the InputFeed it writes to).
  static ScriptedInput& Of(Engine& engine);

  enum class Pointer : uint8_t { Mouse, Touch };

  // Runs just before the InputFeed applies its events.
  int32_t Order() const override { return SystemOrder::Input - 1; }
  void FeedInput(InputState& input) override;

  ScriptedInput& Press(KeyCode key, At when);
  ScriptedInput& Release(KeyCode key, At when);
  // Pressed at `when`, released `length` later (Frame(1): held for one frame).
  ScriptedInput& Hold(KeyCode key, At when, At length);
  ScriptedInput& Tap(KeyCode key, At when) { return Hold(key, when, when.IsFrame() ? At::Frame(1) : At::Time(0.0)); }

  // The pointer: the left mouse button, or touch 0.
  ScriptedInput& PointerPress(glm::vec2 screen, At when, Pointer pointer = Pointer::Mouse);
  ScriptedInput& PointerMove(glm::vec2 screen, At when, Pointer pointer = Pointer::Mouse);
  ScriptedInput& PointerRelease(glm::vec2 screen, At when, Pointer pointer = Pointer::Mouse);
  ScriptedInput& Click(glm::vec2 screen, At when, Pointer pointer = Pointer::Mouse);
  // Press at path[0] at `when`, move to path[i] at when + i × step, release at the last point one
  // step after reaching it. An empty path schedules nothing.
  ScriptedInput& Drag(const std::vector<glm::vec2>& path, At when, At step, Pointer pointer = Pointer::Mouse);

  // An axis value ("Horizontal" or "Vertical") from `when` on, replacing the keyboard's; ClearAxis
  // hands the axis back to the keys. Unknown axis names are ignored.
  ScriptedInput& Axis(std::string_view axis, float value, At when);
  ScriptedInput& ClearAxis(std::string_view axis, At when);

  // Steps not yet handed to the feed.
  size_t PendingCount() const { return m_steps.size(); }

 private:
  enum class Kind : uint8_t { Key, Button, Move, TouchDown, TouchMove, TouchUp, Axis };
  struct Step {
    At when;
    Kind kind;
    int32_t code;
    bool down;
    glm::vec2 position;
    float value;
  };
  ScriptedInput& Add(At when, Kind kind, int32_t code, bool down, glm::vec2 position = {}, float value = 0.0f);
  ScriptedInput& PointerStep(glm::vec2 screen, At when, Pointer pointer, int phase);
  bool Due(const Step& s, uint64_t frame, double time) const;

  Engine* m_engine = nullptr;
  std::vector<Step> m_steps;  // kept in scheduling order
};

}  // namespace kitout
