#pragma once
// Screenshots: the canvas of a render target written as a PNG file (stb_image_write).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kitout::sdl {

class RenderTarget;

// "frame-000042.png": files sort in frame order.
std::string ScreenshotName(uint64_t frame);
// Writes RGB24 rows (top row first) as a PNG; false with `error` on failure.
bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgb, int width, int height,
              std::string& error);
// Reads the target's canvas and writes <dir>/<ScreenshotName(frame)>, making the folder when needed.
// Returns the file written, or an empty path with `error`.
std::filesystem::path WriteScreenshot(RenderTarget& target, const std::filesystem::path& dir, uint64_t frame,
                                      std::string& error);

}  // namespace kitout::sdl
