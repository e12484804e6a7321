/*
 * Reads and writes the run's screen size and lighting in the current engine's RenderSystem. Reads
 * use Find, so they never add the system; writes use Get, which adds it when needed.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>


namespace kitout {

RenderSystem& RenderSystem::Get() { return Engine::CurrentSystem<RenderSystem>(); }
RenderSystem* RenderSystem::Find() { return Engine::FindCurrentSystem<RenderSystem>(); }

int32_t Screen::Width() {
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->screenWidth : kDefaultWidth;
}

int32_t Screen::Height() {
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->screenHeight : kDefaultHeight;
}

void Screen::SetSize(int32_t width, int32_t height) {
  RenderSystem& s = RenderSystem::Get();
  // Both sides are kept at 1 or more: SetSize(0, -5) stores 1 by 1.
  s.screenWidth = std::max(width, 1);
  s.screenHeight = std::max(height, 1);
}

Color RenderSettings::AmbientLight() {
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->ambientLight : kDefaultAmbientLight;
}

void RenderSettings::SetAmbientLight(const Color& color) { RenderSystem::Get().ambientLight = color; }

DirectionalLight RenderSettings::MainLight() {
  const RenderSystem* s = RenderSystem::Find();
  return s ? s->mainLight : DirectionalLight{};
}

bool RenderSettings::SetMainLight(const DirectionalLight& light) {
  const glm::vec3 d = light.direction;
  const float length = glm::length(d);
  // A NaN or infinite component makes the length non-finite too. Checking before Get means a
  // refused light changes nothing.
  if (!std::isfinite(length) || length < 1e-6f || !std::isfinite(light.intensity) || light.intensity < 0.0f)
    return false;
  DirectionalLight& stored = RenderSystem::Get().mainLight;
  stored = light;
  // Overwrites the direction just copied: (0, -2, 0) is stored as (0, -1, 0).
  stored.direction = d / length;
  return true;
}

}  // namespace kitout
