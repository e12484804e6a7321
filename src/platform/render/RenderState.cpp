// Class-level state of the render module (screen size, ambient light), refilled for every run.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace kitout {
namespace {

struct RenderRunState {
  int32_t width = Screen::kDefaultWidth;
  int32_t height = Screen::kDefaultHeight;
  Color ambient = RenderSettings::kDefaultAmbientLight;
  uint64_t runId = 0;
};

// Compared with the run id on every access, so a new Engine sees the defaults without a hook.
RenderRunState& State() {
  static RenderRunState s;
  if (s.runId != Engine::RunId()) {
    s = RenderRunState{};
    s.runId = Engine::RunId();
  }
  return s;
}

}  // namespace

int32_t Screen::Width() { return State().width; }
int32_t Screen::Height() { return State().height; }
void Screen::SetSize(int32_t width, int32_t height) {
  State().width = std::max(width, 1);
  State().height = std::max(height, 1);
}

Color RenderSettings::AmbientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { State().ambient = color; }

}  // namespace kitout
