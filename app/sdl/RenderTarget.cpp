/*
 * Draws each frame at a fixed logical size and shows it in an output that may have another size.
 * Both Create functions make the output and an SDL renderer for it, then hand the renderer to
 * Init, which adds a canvas texture unless the canvas is the output itself. BeginFrame points
 * drawing at the canvas and EndFrame copies it to the output. A null m_canvas means the output to
 * SDL as well, so the same calls serve both cases.
 */
#include "sdl/RenderTarget.h"

#include "sdl/SdlRuntime.h"

namespace kitout::sdl {

RenderTarget::RenderTarget(int logicalWidth, int logicalHeight)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {
  // Only the logical size is known here; RefreshMapping fills in the output and window sizes once
  // those exist.
  m_letterbox.logicalSize = glm::vec2(logicalWidth, logicalHeight);
}

// The derived destructors destroy these two themselves and null them, because the renderer must go
// before their surface or window; for them nothing is left to do here.
RenderTarget::~RenderTarget() {
  if (m_canvas) SDL_DestroyTexture(m_canvas);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

bool RenderTarget::Init(SDL_Renderer* renderer, bool canvasIsOutput, std::string& error) {
  // Stored before anything can fail, so the destructor frees the renderer even when Init returns
  // false.
  m_renderer = renderer;
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  if (!canvasIsOutput) {
    m_canvas = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_logicalWidth,
                                 m_logicalHeight);
    if (!m_canvas) {
      error = "cannot make the canvas texture: " + TakeSdlError();
      return false;
    }
  }
  // Called here and not in the constructor, because the override reads the surface or the window
  // and renderer, which are set only after construction.
  RefreshMapping();
  return true;
}

void RenderTarget::BeginFrame() {
  RefreshMapping();
  SDL_SetRenderTarget(m_renderer, m_canvas);
  // A clip rectangle left from earlier drawing would otherwise cut this frame too.
  SDL_RenderSetClipRect(m_renderer, nullptr);
}

void RenderTarget::EndFrame() {
  if (m_canvas) {
    // The output stays the draw target after this, so the next frame's drawing must wait for
    // BeginFrame.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // The copy below covers only the letterbox viewport; clearing first makes the bars around it
    // black.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const glm::vec4 vp = m_letterbox.ViewportInOutput();
    const SDL_FRect dst{vp.x, vp.y, vp.z, vp.w};
    SDL_RenderCopyF(m_renderer, m_canvas, nullptr, &dst);
  }
  // SDL batches draw commands. An offscreen target presents nothing, so this flush is what gets
  // the frame into its surface.
  SDL_RenderFlush(m_renderer);
  Present();
}

bool RenderTarget::ReadCanvas(std::vector<uint8_t>& rgb, std::string* error) {
  SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
  SDL_SetRenderTarget(m_renderer, m_canvas);
  // Rows are packed without padding: 540 x 960 takes 1620 bytes a row and 1,555,200 in all. The
  // cast comes first so the product is computed in size_t.
  rgb.resize(static_cast<size_t>(m_logicalWidth) * m_logicalHeight * 3);
  SDL_RenderFlush(m_renderer);
  const bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), m_logicalWidth * 3) == 0;
  // The caller's draw target is put back whether or not the read worked, so this can be called in
  // the middle of a frame.
  SDL_SetRenderTarget(m_renderer, previous);
  if (!ok && error) *error = "cannot read the frame back: " + TakeSdlError();
  return ok;
}

bool RenderTarget::ReadOutput(std::vector<uint8_t>& rgb, int& width, int& height, std::string* error) {
  SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_GetRendererOutputSize(m_renderer, &width, &height);
  rgb.resize(static_cast<size_t>(width) * height * 3);
  SDL_RenderFlush(m_renderer);
  const bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
  SDL_SetRenderTarget(m_renderer, previous);
  if (!ok && error) *error = "cannot read the output back: " + TakeSdlError();
  return ok;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int logicalWidth, int logicalHeight, std::string& error,
                                                         int outputWidth, int outputHeight) {
  if (logicalWidth < 1 || logicalHeight < 1) {
    error = "the canvas needs a positive size";
    return nullptr;
  }
  // One missing dimension replaces both: 300 x 0 with a 540 x 960 canvas gives a 540 x 960 output.
  if (outputWidth <= 0 || outputHeight <= 0) {
    outputWidth = logicalWidth;
    outputHeight = logicalHeight;
  }
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget(logicalWidth, logicalHeight));
  t->m_surface = SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!t->m_surface) {
    error = "cannot make the offscreen surface: " + TakeSdlError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(t->m_surface);
  if (!renderer) {
    error = "cannot make the software renderer: " + TakeSdlError();
    return nullptr;
  }
  // With equal sizes no scaling or bars are needed, so drawing goes straight to the surface and
  // the canvas texture is left out.
  const bool direct = outputWidth == logicalWidth && outputHeight == logicalHeight;
  if (!t->Init(renderer, direct, error)) return nullptr;
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws on the surface: it goes first.
  if (m_canvas) SDL_DestroyTexture(m_canvas);
  m_canvas = nullptr;
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  m_renderer = nullptr;
  if (m_surface) SDL_FreeSurface(m_surface);
}

void OffscreenTarget::RefreshMapping() {
  // There is no window, so window points and output pixels are the same thing here.
  m_letterbox.outputSize = glm::vec2(m_surface->w, m_surface->h);
  m_letterbox.windowSize = m_letterbox.outputSize;
}

std::unique_ptr<WindowTarget> WindowTarget::Create(int logicalWidth, int logicalHeight, const std::string& title,
                                                   std::string& error) {
  std::unique_ptr<WindowTarget> t(new WindowTarget(logicalWidth, logicalHeight));
  t->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, logicalWidth,
                                 logicalHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!t->m_window) {
    error = "cannot open a window: " + TakeSdlError();
    return nullptr;
  }
  // A 540 x 960 canvas lets the window shrink to 135 x 240.
  SDL_SetWindowMinimumSize(t->m_window, logicalWidth / 4, logicalHeight / 4);
  // SDL_RENDER_DRIVER (for example "software") picks the driver; accelerated ones are tried first.
  SDL_Renderer* renderer = SDL_CreateRenderer(t->m_window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    error = "cannot make a renderer for the window: " + TakeSdlError();
    return nullptr;
  }
  // The canvas is a texture even when the sizes match at first, because the user can resize the
  // window later.
  if (!t->Init(renderer, false, error)) return nullptr;
  return t;
}

WindowTarget::~WindowTarget() {
  if (m_canvas) SDL_DestroyTexture(m_canvas);
  m_canvas = nullptr;
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  m_renderer = nullptr;
  if (m_window) SDL_DestroyWindow(m_window);
}

void WindowTarget::RefreshMapping() {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  // On a high-DPI display the two sizes differ: a window of 540 x 960 points may have 1080 x 1920
  // output pixels. Drawing needs the pixels, mouse events come in points.
  SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
  SDL_GetWindowSize(m_window, &ww, &wh);
  m_letterbox.outputSize = glm::vec2(ow, oh);
  m_letterbox.windowSize = glm::vec2(ww, wh);
}

}  // namespace kitout::sdl
