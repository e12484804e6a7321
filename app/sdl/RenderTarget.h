#pragma once
// RenderTarget: where a frame is drawn. Frames are always drawn at the logical size (the game's
// portrait 540 x 960 canvas); the target shows that canvas letterboxed in its output.
//
//   OffscreenTarget  SDL's software renderer on a memory surface: no window, no video device, so it
//                    works on machines without a display. With an output size other than the logical
//                    one, the canvas is a texture copied letterboxed into the surface (what a resized
//                    window shows), which lets tests check the window mapping without a window.
//   WindowTarget     a resizable, high-DPI aware window; the canvas is a texture copied letterboxed.
//
// Use: BeginFrame() (the canvas becomes the draw target), draw with Renderer() in logical pixels,
// EndFrame() (the canvas is shown; a window presents it). ReadCanvas reads the last frame back.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdl/Letterbox.h"

namespace kitout::sdl {

class RenderTarget {
 public:
  virtual ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* Renderer() const { return m_renderer; }
  int LogicalWidth() const { return m_logicalWidth; }
  int LogicalHeight() const { return m_logicalHeight; }
  // The current mapping from window points to the canvas (refreshed by BeginFrame and resizes).
  const Letterbox& Mapping() const { return m_letterbox; }
  virtual bool IsWindow() const = 0;

  void BeginFrame();
  void EndFrame();
  // The canvas as RGB24 rows from the top (width * 3 bytes a row); false with `error` on failure.
  bool ReadCanvas(std::vector<uint8_t>& rgb, std::string* error = nullptr);
  // The whole output (bars included) as RGB24, for checking the letterbox.
  bool ReadOutput(std::vector<uint8_t>& rgb, int& width, int& height, std::string* error = nullptr);

 protected:
  RenderTarget(int logicalWidth, int logicalHeight);
  // Creates the canvas texture when the canvas is not the output itself.
  bool Init(SDL_Renderer* renderer, bool canvasIsOutput, std::string& error);
  virtual void RefreshMapping() = 0;
  virtual void Present() {}

  Letterbox m_letterbox;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_canvas = nullptr;  // nullptr: drawing goes straight to the output
  int m_logicalWidth;
  int m_logicalHeight;
};

class OffscreenTarget final : public RenderTarget {
 public:
  // nullptr with `error` when the surface or renderer cannot be made. Output size 0 = logical size.
  static std::unique_ptr<OffscreenTarget> Create(int logicalWidth, int logicalHeight, std::string& error,
                                                 int outputWidth = 0, int outputHeight = 0);
  ~OffscreenTarget() override;
  bool IsWindow() const override { return false; }
  SDL_Surface* Surface() const { return m_surface; }

 private:
  OffscreenTarget(int w, int h) : RenderTarget(w, h) {}
  void RefreshMapping() override;
  SDL_Surface* m_surface = nullptr;
};

class WindowTarget final : public RenderTarget {
 public:
  // Needs the video subsystem. nullptr with `error` when no window can be opened.
  static std::unique_ptr<WindowTarget> Create(int logicalWidth, int logicalHeight, const std::string& title,
                                              std::string& error);
  ~WindowTarget() override;
  bool IsWindow() const override { return true; }
  SDL_Window* Window() const { return m_window; }
  uint32_t WindowId() const { return SDL_GetWindowID(m_window); }

 private:
  WindowTarget(int w, int h) : RenderTarget(w, h) {}
  void RefreshMapping() override;
  void Present() override { SDL_RenderPresent(m_renderer); }
  SDL_Window* m_window = nullptr;
};

}  // namespace kitout::sdl
