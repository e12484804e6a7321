#pragma once
// SdlRuntime: SDL, SDL_ttf and (optionally) the video subsystem for the lifetime of the object.
// Offscreen drawing needs neither video nor a window: the software renderer draws on a surface, so
// the runtime starts video only when a window is wanted and a display answers.
#include <string>

namespace kitout::sdl {

class SdlRuntime {
 public:
  enum class Video { Off, IfAvailable };

  explicit SdlRuntime(Video video = Video::Off);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  // False when SDL or SDL_ttf could not start (Error() says why).
  bool Ok() const { return m_ok; }
  bool HasVideo() const { return m_video; }
  const std::string& Error() const { return m_error; }

 private:
  std::string m_error;
  bool m_ok = false;
  bool m_video = false;
  bool m_ttf = false;
};

// SDL_GetError() keeps stale text after successful calls; this reads and clears it.
std::string TakeSdlError();

}  // namespace kitout::sdl
