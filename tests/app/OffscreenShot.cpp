/*
 * Renders a frame into an offscreen target, saves it as a PNG and keeps the decoded pixels for
 * tests to sample. Open has to succeed before Draw or Shoot, since both use the target and drawer
 * it creates. Shoot fills the pixel buffer that At reads and AtWorld reaches through At; Draw
 * alone leaves that buffer as it was. Close ends the sequence by dropping the drawing objects.
 */
#include "OffscreenShot.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlTextMeasurer.h"

namespace kitout::test {

bool OffscreenShot::Open(std::string& error, bool measureWithFonts) {
  if (!m_runtime.Ok()) {
    error = m_runtime.Error();
    return false;
  }
  // Order matters: the text renderer is built on the target's renderer, and the drawer on both.
  m_target = sdl::OffscreenTarget::Create(kWidth, kHeight, error);
  if (!m_target) return false;
  m_text = std::make_unique<sdl::TextRenderer>(m_target->Renderer());
  m_drawer = std::make_unique<draw::SceneDrawer>(m_target->Renderer(), *m_text);
  if (measureWithFonts) UiSystem::Get().SetTextMeasurer(std::make_shared<sdl::SdlTextMeasurer>(*m_text));
  Screen::SetSize(kWidth, kHeight);
  return true;
}

void OffscreenShot::Close() {
  // Reverse of the order in Open, so nothing outlives the renderer or text renderer it was built
  // with.
  m_drawer.reset();
  m_text.reset();
  m_target.reset();
}

void OffscreenShot::Draw() {
  m_target->BeginFrame();
  m_drawer->DrawFrame(kWidth, kHeight);
  m_target->EndFrame();
}

std::filesystem::path OffscreenShot::Shoot(const std::filesystem::path& folder, uint64_t frame, std::string& error) {
  Draw();
  const std::filesystem::path file = sdl::WriteScreenshot(*m_target, folder, frame, error);
  if (file.empty()) return {};
  int w = 0, h = 0, n = 0;
  // The 3 makes stb return RGB whatever the file holds, which fixes the stride that At relies on.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  if (!data || w != kWidth || h != kHeight) {
    if (data) stbi_image_free(data);
    error = "cannot read back " + file.string();
    return {};
  }
  m_pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(data);
  return file;
}

Rgb OffscreenShot::At(int x, int y) const {
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  // Rows are packed without padding: (10, 2) gives (2 x 540 + 10) x 3 = 3270. Before the first
  // successful Shoot the buffer is empty, and the check below returns black.
  const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
  if (i + 2 >= m_pixels.size()) return {0, 0, 0};
  return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

Rgb OffscreenShot::AtWorld(const glm::vec3& world) const {
  const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
  // Screen points count y from the bottom, pixels from the top: s.y = 900 becomes row 60. At
  // clamps points outside the frame to its edge.
  return At(static_cast<int>(s.x), static_cast<int>(static_cast<float>(kHeight) - s.y));
}

std::filesystem::path OffscreenShot::EvidenceFolder(const std::filesystem::path& fallback, const std::string& group) {
  const char* build = std::getenv("KITOUT_BUILD_DIR");
  return (build ? std::filesystem::path(build) : fallback) / "test-data" / "screenshots" / group;
}

void OffscreenShot::Keep(const std::filesystem::path& shot, const std::filesystem::path& folder,
                         const std::string& name) {
  std::filesystem::create_directories(folder);
  // Overwriting lets a repeated run replace its earlier picture; without the option copy_file
  // fails on an existing file.
  std::filesystem::copy_file(shot, folder / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kitout::test
