/*
 * Maps points between the window, the output, the logical canvas and the engine's screen.
 * Conversions pass through output pixels, where Scale and ViewportInOutput place the canvas;
 * LogicalToWindow undoes WindowToLogical step by step.
 */
#include "sdl/Letterbox.h"

#include <algorithm>

namespace kitout::sdl {
namespace {
// Raises each side to at least 1, so a size of zero cannot cause a division by zero.
glm::vec2 SafeSize(glm::vec2 s) { return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)}; }
}  // namespace

float Letterbox::Scale() const {
  const glm::vec2 out = SafeSize(outputSize), logical = SafeSize(logicalSize);
  // The smaller ratio fits both sides: a 1080 x 1080 output gives min(2, 1.125) = 1.125.
  return std::min(out.x / logical.x, out.y / logical.y);
}

glm::vec4 Letterbox::ViewportInOutput() const {
  const glm::vec2 out = SafeSize(outputSize);
  const glm::vec2 size = SafeSize(logicalSize) * Scale();
  // SDL rounds the bars down to whole pixels; so do we, or clicks drift by up to a pixel.
  const glm::vec2 offset = glm::floor((out - size) * 0.5f);
  // In that square output the canvas is 607.5 x 1080, and its left bar is 236.25 floored to 236.
  return {offset.x, offset.y, size.x, size.y};
}

glm::vec2 Letterbox::WindowToOutput(glm::vec2 window) const {
  return window * (SafeSize(outputSize) / SafeSize(windowSize));
}

glm::vec2 Letterbox::WindowToLogical(glm::vec2 window) const {
  const glm::vec4 vp = ViewportInOutput();
  return (WindowToOutput(window) - glm::vec2(vp.x, vp.y)) / Scale();
}

glm::vec2 Letterbox::LogicalToWindow(glm::vec2 logical) const {
  const glm::vec4 vp = ViewportInOutput();
  const glm::vec2 output = logical * Scale() + glm::vec2(vp.x, vp.y);
  return output * (SafeSize(windowSize) / SafeSize(outputSize));
}

glm::vec2 Letterbox::WindowToScreen(glm::vec2 window) const {
  const glm::vec2 logical = WindowToLogical(window);
  return {logical.x, logicalSize.y - logical.y};
}

bool Letterbox::ContainsWindowPoint(glm::vec2 window) const {
  const glm::vec2 l = WindowToLogical(window);
  return l.x >= 0.0f && l.y >= 0.0f && l.x <= logicalSize.x && l.y <= logicalSize.y;
}

}  // namespace kitout::sdl
