#pragma once
// RenderSystem: the render module's state of one run: the screen size, the scene lighting and the
// enabled cameras, renderers and particle systems (the front-end's draw lists). It is added to the
// engine on first use and goes with the run, so a new Engine starts with the defaults and empty lists.
// Screen, RenderSettings, Camera::AllCameras, Renderer::ActiveRenderers and
// ParticleSystem::ActiveSystems read it; with no Engine they read the defaults and empty lists.
#include <cstdint>

#include "platform/engine/EnabledList.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace kitout {

class Camera;
class ParticleSystem;
class Renderer;

class RenderSystem final : public EngineSystem {
 public:
  int32_t Order() const override { return SystemOrder::Render; }

  // The current engine's system, added on first use (there must be an Engine).
  static RenderSystem& Get();
  // The current engine's system if it has one.
  static RenderSystem* Find();

  int32_t screenWidth = Screen::kDefaultWidth;
  int32_t screenHeight = Screen::kDefaultHeight;
  Color ambientLight = RenderSettings::kDefaultAmbientLight;
  DirectionalLight mainLight;

  EnabledList<Camera> cameras;
  EnabledList<Renderer> renderers;
  EnabledList<ParticleSystem> particleSystems;
};

}  // namespace kitout
