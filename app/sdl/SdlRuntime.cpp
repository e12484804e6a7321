#include "sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace kitout::sdl {

std::string TakeSdlError() {
  std::string e = SDL_GetError();
  SDL_ClearError();
  return e.empty() ? std::string("unknown SDL error") : e;
}

SdlRuntime::SdlRuntime(Video video) {
  SDL_ClearError();
  // The mouse is the pointer and a touch of our own; SDL's synthetic events both ways would double them.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    m_error = "SDL could not start: " + TakeSdlError();
    return;
  }
  if (video == Video::IfAvailable && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    // Without a display SDL falls back to its offscreen or dummy driver, which still "opens windows"
    // nobody sees; that is no display, unless it was asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool fallback = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
                          !SDL_getenv("SDL_VIDEODRIVER");
    m_video = !fallback && SDL_GetNumVideoDisplays() > 0;
    if (!m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_ClearError();
  if (TTF_Init() != 0) {
    m_error = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return;
  }
  m_ttf = true;
  m_ok = true;
}

SdlRuntime::~SdlRuntime() {
  if (m_ttf) TTF_Quit();
  SDL_Quit();
}

}  // namespace kitout::sdl
