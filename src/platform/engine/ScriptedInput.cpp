/*
 * Keeps a list of scheduled input steps and plays them into the engine's InputFeed when they fall
 * due. The public calls break a gesture such as a click or drag into single steps, which are
 * appended to the list. FeedInput then hands over the due steps in list order and keeps the
 * others. That order matters when several steps fall due together: a press must be scheduled
 * before its release.
 */
#include "platform/engine/ScriptedInput.h"

#include <cmath>

#include "platform/engine/InputFeed.h"

namespace kitout {

// The left side decides the kind, and an offset of the other kind adds nothing: Frame(10) +
// Time(0.5) stays Frame(10).
At At::operator+(At offset) const {
  if (IsFrame()) return At::Frame(frame + (offset.IsFrame() ? offset.frame : 0));
  return At::Time(time + (offset.IsFrame() ? 0.0 : offset.time));
}

At At::Times(int64_t n) const { return IsFrame() ? At::Frame(frame * n) : At::Time(time * static_cast<double>(n)); }

ScriptedInput& ScriptedInput::Of(Engine& engine) {
  // Makes sure the feed exists before the script that writes to it.
  InputFeed::Of(engine);
  if (ScriptedInput* s = engine.GetSystem<ScriptedInput>()) return *s;
  ScriptedInput& s = engine.AddSystem<ScriptedInput>();
  s.m_engine = &engine;
  return s;
}

ScriptedInput& ScriptedInput::Add(At when, Kind kind, int32_t code, bool down, glm::vec2 position, float value) {
  m_steps.push_back(Step{when, kind, code, down, position, value});
  return *this;
}

ScriptedInput& ScriptedInput::Press(KeyCode key, At when) { return Add(when, Kind::Key, static_cast<int32_t>(key), true); }
ScriptedInput& ScriptedInput::Release(KeyCode key, At when) { return Add(when, Kind::Key, static_cast<int32_t>(key), false); }
ScriptedInput& ScriptedInput::Hold(KeyCode key, At when, At length) { return Press(key, when).Release(key, when + length); }

ScriptedInput& ScriptedInput::PointerStep(glm::vec2 screen, At when, Pointer pointer, int phase) {
  if (pointer == Pointer::Touch) {
    const Kind k = phase == 0 ? Kind::TouchDown : phase == 1 ? Kind::TouchMove : Kind::TouchUp;
    return Add(when, k, 0, phase != 2, screen);
  }
  // The mouse is moved first, so the button event happens at the given position.
  Add(when, Kind::Move, 0, false, screen);
  if (phase == 1) return *this;
  return Add(when, Kind::Button, 0, phase == 0);
}

ScriptedInput& ScriptedInput::PointerPress(glm::vec2 s, At when, Pointer p) { return PointerStep(s, when, p, 0); }
ScriptedInput& ScriptedInput::PointerMove(glm::vec2 s, At when, Pointer p) { return PointerStep(s, when, p, 1); }
ScriptedInput& ScriptedInput::PointerRelease(glm::vec2 s, At when, Pointer p) { return PointerStep(s, when, p, 2); }
ScriptedInput& ScriptedInput::Click(glm::vec2 s, At when, Pointer p) {
  PointerPress(s, when, p);
  // A click by time has both steps due at once; their list order still puts the press before the
  // release.
  return PointerRelease(s, when + (when.IsFrame() ? At::Frame(1) : At::Time(0.0)), p);
}

ScriptedInput& ScriptedInput::Drag(const std::vector<glm::vec2>& path, At when, At step, Pointer p) {
  if (path.empty()) return *this;
  PointerPress(path[0], when, p);
  // Three points from Frame(10) with step Frame(1) give a press at 10, moves at 11 and 12, and the
  // release at 13.
  for (size_t i = 1; i < path.size(); ++i) PointerMove(path[i], when + step.Times(static_cast<int64_t>(i)), p);
  return PointerRelease(path.back(), when + step.Times(static_cast<int64_t>(path.size())), p);
}

ScriptedInput& ScriptedInput::Axis(std::string_view axis, float value, At when) {
  if (axis != "Horizontal" && axis != "Vertical") return *this;
  return Add(when, Kind::Axis, axis == "Vertical" ? 1 : 0, true, {}, value);
}

ScriptedInput& ScriptedInput::ClearAxis(std::string_view axis, At when) {
  // NaN stands for "no scripted value", as no real axis position can equal it.
  return Axis(axis, std::nanf(""), when);
}

bool ScriptedInput::Due(const Step& s, uint64_t frame, double time) const {
  // A step whose frame has already passed is due at the next feed rather than lost. IsFrame
  // guarantees a non-negative number, so the cast keeps its value.
  if (s.when.IsFrame()) return static_cast<uint64_t>(s.when.frame) <= frame;
  return s.when.time <= time + kTimeEpsilon;
}

void ScriptedInput::FeedInput(InputState& /*input*/) {
  if (m_steps.empty()) return;
  InputFeed& feed = InputFeed::Of(*m_engine);
  const TimeState& t = m_engine->TimeData();
  // Compacts in place: w never passes r, so a kept step overwrites only slots already handled.
  // With steps for frames 3, 5 and 4 in frame 4, the first and third are fed, the second moves to
  // slot 0, and the list shrinks to one.
  size_t w = 0;
  for (size_t r = 0; r < m_steps.size(); ++r) {
    const Step& s = m_steps[r];
    if (!Due(s, t.frameCount, t.unscaledTime)) {
      m_steps[w++] = s;
      continue;
    }
    switch (s.kind) {
      case Kind::Key: feed.Key(static_cast<KeyCode>(s.code), s.down); break;
      case Kind::Button: feed.MouseButton(s.code, s.down); break;
      case Kind::Move: feed.MouseMove(s.position); break;
      case Kind::TouchDown: feed.TouchDown(s.code, s.position); break;
      case Kind::TouchMove: feed.TouchMove(s.code, s.position); break;
      case Kind::TouchUp: feed.TouchUp(s.code, s.position); break;
      case Kind::Axis: feed.Axis(s.code == 1, s.value); break;
    }
  }
  m_steps.resize(w);
}

}  // namespace kitout
