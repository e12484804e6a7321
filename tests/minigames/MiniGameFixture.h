#pragma once
// A fresh engine with the platform's and the game's types registered, Resources reading a private
// content folder that a test fills, and an orthographic main camera looking down +z from z = -10
// (10 units of world per screen height), so that screen points of world points are easy to make.
#include <filesystem>
#include <fstream>
#include <string_view>

#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace kitout::test {

class MiniGameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    m_root = tempDir() / "content";
    std::filesystem::create_directories(m_root);
    m_resources = &Resources::Install(engine(), m_root);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
  }

  void Write(std::string_view relative, std::string_view text) {
    std::filesystem::path p = m_root / std::string(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  // The screen point of a world point on the plane z = 0.
  glm::vec2 Screen(glm::vec2 world) const { return glm::vec2(camera->WorldToScreenPoint(glm::vec3(world, 0.0f))); }
  ScriptedInput& Script() { return ScriptedInput::Of(engine()); }
  std::vector<std::string> Infos() const { return m_log->Messages(LogLevel::Info); }

  Camera* camera = nullptr;
  std::filesystem::path m_root;
  Resources* m_resources = nullptr;
};

}  // namespace kitout::test
