#pragma once
// Letterbox: how a canvas of a fixed logical size (the game's portrait 540 x 960) sits in an output
// of any size: scaled uniformly to fit, centred, with bars on the two sides that do not fit.
// The same rule as SDL_RenderSetLogicalSize without integer scaling, so points the window reports map
// onto the pixels the renderer draws.
//
// Coordinates: window points (what SDL's events report, top-left origin), output pixels (the drawable,
// larger than the window on high-DPI screens), logical pixels (top-left origin) and engine screen
// points (bottom-left origin, as Camera and the interface use: y = logicalHeight - logicalY).
#include <glm/glm.hpp>

namespace kitout::sdl {

struct Letterbox {
  glm::vec2 logicalSize{540.0f, 960.0f};
  glm::vec2 outputSize{540.0f, 960.0f};  // drawable pixels
  glm::vec2 windowSize{540.0f, 960.0f};  // window points (equals outputSize without high DPI)

  // Logical pixels per output pixel inverted: output pixels per logical pixel.
  float Scale() const;
  // The rectangle of the output the canvas covers (x, y top-left, width, height), in output pixels.
  glm::vec4 ViewportInOutput() const;

  glm::vec2 WindowToOutput(glm::vec2 window) const;
  // A window point to logical pixels; points on the bars fall outside 0..logicalSize.
  glm::vec2 WindowToLogical(glm::vec2 window) const;
  glm::vec2 LogicalToWindow(glm::vec2 logical) const;
  // A window point to an engine screen point (bottom-left origin).
  glm::vec2 WindowToScreen(glm::vec2 window) const;
  // True when the window point lies on the canvas (not on a bar).
  bool ContainsWindowPoint(glm::vec2 window) const;
};

}  // namespace kitout::sdl
