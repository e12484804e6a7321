#pragma once
// OffscreenShot: the app tests' camera. It draws the running engine's frame through the front-end on
// a 540 x 960 software target, writes it as a PNG and reads the PNG back, so a test checks the pixels
// a player would get. Each test shoots into a folder of its own (tests run in parallel); Keep copies a
// shot to the build's evidence folder under a name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "draw/SceneDrawer.h"
#include "sdl/RenderTarget.h"
#include "sdl/SdlRuntime.h"
#include "sdl/TextRenderer.h"

namespace kitout::test {

struct Rgb {
  int r, g, b;
  int Brightness() const { return r + g + b; }
};

class OffscreenShot {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // Starts the target, the text renderer and the drawer and sets the screen size; with
  // `measureWithFonts`, layout measures text with the drawn fonts. False with `error` on failure.
  bool Open(std::string& error, bool measureWithFonts = false);
  // Before the engine goes: the drawer holds the run's fonts and textures.
  void Close();

  // Draws the frame on the target without reading it back.
  void Draw();
  // Draws the frame and reads it back from frame-<frame>.png written into `folder`; the file, or
  // empty with `error` set.
  std::filesystem::path Shoot(const std::filesystem::path& folder, uint64_t frame, std::string& error);
  // A pixel of the last shot by logical coordinates (top-left origin), clamped to the frame.
  Rgb At(int x, int y) const;
  // The pixel where a world point appears through the main camera.
  Rgb AtWorld(const glm::vec3& world) const;

  sdl::TextRenderer& Text() { return *m_text; }

  // <$KITOUT_BUILD_DIR, else `fallback`>/test-data/screenshots/<group>.
  static std::filesystem::path EvidenceFolder(const std::filesystem::path& fallback, const std::string& group);
  // Copies a shot into `folder` as <name>.png.
  static void Keep(const std::filesystem::path& shot, const std::filesystem::path& folder, const std::string& name);

 private:
  sdl::SdlRuntime m_runtime{sdl::SdlRuntime::Video::Off};
  std::unique_ptr<sdl::OffscreenTarget> m_target;
  std::unique_ptr<sdl::TextRenderer> m_text;
  std::unique_ptr<draw::SceneDrawer> m_drawer;
  std::vector<uint8_t> m_pixels;
};

}  // namespace kitout::test
