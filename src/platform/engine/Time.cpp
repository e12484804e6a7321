/*
 * Forwards each static time accessor to the TimeState of the current engine, so nothing is stored
 * here and a change of engine changes what is read.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"

namespace kitout {
namespace {
// Returns a reference, so the setters write directly into the engine's state. Calling it without a
// current engine trips the assert.
TimeState& T() {
  Engine* e = Engine::Current();
  KITOUT_ASSERT(e != nullptr, "Time needs a running engine");
  return e->TimeData();
}
}  // namespace

double Time::GameTime() { return T().time; }
float Time::DeltaTime() { return T().deltaTime; }
double Time::UnscaledTime() { return T().unscaledTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::FixedTime() { return T().fixedTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the fixed step above zero: 0 is stored as 0.0001 s.
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(scale, 0.0f); }
uint64_t Time::FrameCount() { return T().frameCount; }
int32_t Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int32_t fps) { T().targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }
bool Time::InFixedTimeStep() { return T().inFixedStep; }

}  // namespace kitout
