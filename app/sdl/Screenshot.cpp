/*
 * Reads a target's canvas back as RGB24, encodes it as PNG and names the file after the frame
 * number, stopping at the first step that fails.
 */
#include "sdl/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <system_error>

#include "sdl/RenderTarget.h"

namespace kitout::sdl {

std::string ScreenshotName(uint64_t frame) {
  // The longest 64-bit number has 20 digits, which makes 30 characters and the terminator, so the
  // name is never cut.
  char name[48];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
  return name;
}

bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width, int height,
              std::string& error) {
  // The encoder reads height rows of width * 3 bytes without knowing the buffer's length, so a
  // short buffer is refused here.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    error = "no picture to write";
    return false;
  }
  if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::filesystem::path WriteScreenshot(RenderTarget& target, const std::filesystem::path& dir, uint64_t frame,
                                      std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the screenshot folder " + dir.string() + ": " + ec.message();
    return {};
  }
  std::vector<uint8_t> rgb;
  if (!target.ReadCanvas(rgb, &error)) return {};
  const std::filesystem::path file = dir / ScreenshotName(frame);
  if (!WritePng(file, rgb, target.LogicalWidth(), target.LogicalHeight(), error)) return {};
  return file;
}

}  // namespace kitout::sdl
