/*
 * Plays the game under one frame loop, drawn in a window or offscreen. The command line fills a
 * PlayOptions; RunPlay then parses the scripted input, brings up SDL, a render target and the
 * engine with its systems, loads the scene and steps frames until a limit or a quit. Scripted taps
 * and drags become SDL mouse events in the event queue, and drawing hangs on an engine system in
 * the render phase. Construction order matters throughout RunPlay, because locals are destroyed in
 * reverse and the engine's systems hold references to earlier ones.
 */
#include "play/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "DemoScene.h"
#include "autoplay/AutoplayBot.h"
#include "core/GameModule.h"
#include "draw/SceneDrawer.h"
#include "platform/PlatformModule.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Screen.h"
#include "platform/services/PlatformServices.h"
#include "platform/storage/StorageSystem.h"
#include "platform/ui/UiSystem.h"
#include "sdl/MixerAudioBackend.h"
#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRuntime.h"
#include "sdl/SdlTextMeasurer.h"
#include "sdl/TextRenderer.h"

namespace kitout {
namespace {

constexpr int kLogicalWidth = 540;
constexpr int kLogicalHeight = 960;
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Draws the scene in the engine's render phase, when the frame's draw lists are final.
class FrontendRenderSystem final : public EngineSystem {
 public:
  // Keeps references only, so the target, drawer and text renderer must outlive the engine that
  // owns this system.
  FrontendRenderSystem(sdl::RenderTarget& target, draw::SceneDrawer& drawer, sdl::TextRenderer& text)
      : m_target(target), m_drawer(drawer), m_text(text) {}
  int32_t Order() const override { return SystemOrder::Render + 50; }
  void Render() override {
    m_target.BeginFrame();
    m_drawer.DrawFrame(m_target.LogicalWidth(), m_target.LogicalHeight());
    m_target.EndFrame();
    m_text.EndFrame();
  }

 private:
  sdl::RenderTarget& m_target;
  draw::SceneDrawer& m_drawer;
  sdl::TextRenderer& m_text;
};

// Queues a mouse move to a logical point. SDL mouse events carry window points, so the target's
// mapping converts first: in a 1080 x 1920 window without high DPI, logical (100, 200) becomes
// (200, 400). The event is returned so that PushTap can reuse its rounded position.
SDL_Event PushMotion(const sdl::RenderTarget& target, uint32_t windowId, glm::vec2 logical, bool held) {
  const glm::vec2 w = target.Mapping().LogicalToWindow(logical);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = windowId;
  motion.motion.state = held ? SDL_BUTTON_LMASK : 0;
  motion.motion.x = static_cast<int>(std::lround(w.x));
  motion.motion.y = static_cast<int>(std::lround(w.y));
  SDL_PushEvent(&motion);
  return motion;
}

// Queues one half of a click, so a full tap takes two calls. The move goes first to bring the
// pointer to the point before the button changes.
void PushTap(const sdl::RenderTarget& target, uint32_t windowId, glm::vec2 logical, bool down) {
  const SDL_Event motion = PushMotion(target, windowId, logical, false);
  SDL_Event button{};
  button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  button.button.windowID = windowId;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  button.button.clicks = 1;
  button.button.x = motion.motion.x;
  button.button.y = motion.motion.y;
  SDL_PushEvent(&button);
}

}  // namespace

// Fills tap only on success; a rejected text leaves it as it was.
bool ParseTap(const std::string& text, ScriptedTap& tap) {
  float x = 0, y = 0;
  unsigned long long frame = 0;
  int consumed = 0;
  // The count is 3 because %n stores the characters read without counting as a conversion.
  if (std::sscanf(text.c_str(), "%f,%f@%llu%n", &x, &y, &frame, &consumed) != 3) return false;
  // Comparing lengths rejects trailing text: "10,20@5x" reads 7 of 8 characters. %f also accepts
  // "nan" and "inf", hence the finite checks.
  if (static_cast<size_t>(consumed) != text.size() || !std::isfinite(x) || !std::isfinite(y)) return false;
  // The search starts at '@', so negative coordinates such as "-5,20@3" still pass.
  if (text.find('-', text.find('@')) != std::string::npos) return false;  // %llu would wrap a negative frame
  tap.logical = {x, y};
  tap.frame = frame;
  return true;
}

// Works like ParseTap with six values, and likewise writes drag only once every check has passed.
bool ParseDrag(const std::string& text, ScriptedDrag& drag) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  unsigned long long frame = 0, frames = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%f,%f>%f,%f@%llu+%llu%n", &x1, &y1, &x2, &y2, &frame, &frames, &consumed) != 6)
    return false;
  if (static_cast<size_t>(consumed) != text.size()) return false;
  for (float v : {x1, y1, x2, y2})
    if (!std::isfinite(v)) return false;
  if (text.find('-', text.find('@')) != std::string::npos) return false;  // %llu would wrap a negative frame
  // RunPlay divides by frames, so it must be at least 1. The upper limits match that of --frames
  // and keep the sum frame + frames + 1 far from overflow.
  if (frames < 1 || frames > 100000000ull || frame > 100000000ull) return false;
  drag = ScriptedDrag{{x1, y1}, {x2, y2}, frame, frames};
  return true;
}

// The options are bound to the fields of o, which must therefore stay alive until the command line
// has been parsed.
CLI::App* AddPlayCommand(CLI::App& app, PlayOptions& o) {
  CLI::App* play = app.add_subcommand("play", "Play the game in a window (offscreen where there is no display)");
  play->add_flag("--offscreen", o.offscreen, "Draw offscreen even when a display is available");
  play->add_option("--frames", o.frames, "Stop after N frames (default: until the window closes; offscreen 180)")
      ->check(CLI::Range(int64_t{0}, int64_t{100000000}));
  play->add_option("--screenshot-every", o.screenshotEvery,
                   "Write a screenshot every SECONDS of real time (and one of the last frame)")
      ->check(CLI::Range(0.0, 86400.0));
  play->add_option("--screenshot-dir", o.screenshotDir, "Folder of the screenshots (F12 writes there too)");
  play->add_flag("--realtime", o.realtime, "Offscreen too, run on the real clock instead of as fast as possible");
  play->add_option("--fps", o.fps, "Target frames per second")->check(CLI::Range(1, 1000));
  play->add_option("--seed", o.seed, "Seed of the run's random source");
  play->add_option("--data-dir", o.dataDir, "Folder of the saved data");
  play->add_option("--content-dir", o.contentDir, "Content folder");
  play->add_option("--scene", o.scene, "Scene to play (a *.scene.json file of the content folder)");
  play->add_flag("--simulate-ads", o.simulateAds, "Show a placeholder panel for interstitials and rewarded videos");
  play->add_flag("--autoplay", o.autoplay, "Let the autoplay bot play (scripted input, error rate 0.1; see kitout autoplay)");
  play->add_flag("--simulate-ads-failing", o.simulateAdsFailing, "Simulated ads that fail every request at once");
  // The check only tests the text, where an empty result means accepted. The string itself is
  // stored, and RunPlay parses it again.
  play->add_option("--tap", o.taps, "Scripted tap X,Y@FRAME at a logical point (top-left origin)")
      ->check([](const std::string& s) {
        ScriptedTap t;
        return ParseTap(s, t) ? std::string() : std::string("expected X,Y@FRAME, got '") + s + "'";
      });
  play->add_option("--drag", o.drags,
                   "Scripted drag X1,Y1>X2,Y2@FRAME+FRAMES: press, move over FRAMES frames, release")
      ->check([](const std::string& s) {
        ScriptedDrag d;
        return ParseDrag(s, d) ? std::string() : std::string("expected X1,Y1>X2,Y2@FRAME+FRAMES, got '") + s + "'";
      });
  return play;
}

int RunPlay(const PlayOptions& o, const std::filesystem::path& dataFolder) {
  // NaN passes a range check made of comparisons, so it is stopped here before it can become the
  // screenshot interval.
  if (!std::isfinite(o.screenshotEvery)) {
    std::fprintf(stderr, "kitout: --screenshot-every: not a number of seconds\n");
    return kExitUsage;
  }
  // Scripts are parsed before SDL starts, so a malformed one ends the run before any window opens.
  std::vector<ScriptedTap> taps;
  for (const std::string& s : o.taps) {
    ScriptedTap t;
    if (!ParseTap(s, t)) {
      std::fprintf(stderr, "kitout: --tap: expected X,Y@FRAME, got '%s'\n", s.c_str());
      return kExitUsage;
    }
    taps.push_back(t);
  }
  std::vector<ScriptedDrag> drags;
  for (const std::string& s : o.drags) {
    ScriptedDrag d;
    if (!ParseDrag(s, d)) {
      std::fprintf(stderr, "kitout: --drag: expected X1,Y1>X2,Y2@FRAME+FRAMES, got '%s'\n", s.c_str());
      return kExitUsage;
    }
    drags.push_back(d);
  }

  // Declared ahead of the target, the audio and the engine, so SDL shuts down after all of them
  // are gone.
  sdl::SdlRuntime runtime(o.offscreen ? sdl::SdlRuntime::Video::Off : sdl::SdlRuntime::Video::IfAvailable);
  if (!runtime.Ok()) {
    std::fprintf(stderr, "kitout: %s\n", runtime.Error().c_str());
    return kExitFailure;
  }

  // Everything the engine's systems point at is made first, so it outlives the engine.
  std::string error;
  std::unique_ptr<sdl::RenderTarget> target;
  uint32_t windowId = 0;
  if (runtime.HasVideo()) {
    auto window = sdl::WindowTarget::Create(kLogicalWidth, kLogicalHeight, "Kitout", error);
    // A window that cannot be made does not end the run: target stays empty and the offscreen
    // branch below takes over, with windowId left at 0.
    if (window) {
      windowId = window->WindowId();
      target = std::move(window);
    } else {
      Log::Info("play: " + error + "; drawing offscreen");
    }
  }
  if (!target) {
    // Only a missing display is reported here; a failed window has already logged its reason, and
    // --offscreen was asked for.
    if (!o.offscreen && !runtime.HasVideo()) Log::Info("play: no display; drawing offscreen");
    target = sdl::OffscreenTarget::Create(kLogicalWidth, kLogicalHeight, error);
    if (!target) {
      std::fprintf(stderr, "kitout: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  // Read from the target that was really made, since the window may have fallen back to offscreen.
  // It decides the clock, the default frame limit and the closing message.
  const bool window = target->IsWindow();
  sdl::TextRenderer text(target->Renderer());
  draw::SceneDrawer drawer(target->Renderer(), text);
  // Null when there is no sound device, which is why each later use tests it.
  std::shared_ptr<sdl::MixerAudioBackend> audio = sdl::MixerAudioBackend::Open();

  Engine::Settings settings;
  settings.randomSeed = o.seed;
  Engine engine(settings);
  // The run's audio state would keep the backend past SDL's shutdown: hand it back while the run lives.
  struct AudioReset {
    // Also runs on the early returns below, and before the engine's destructor, because audioReset
    // is declared after the engine.
    ~AudioReset() { AudioOutput::SetBackend(nullptr); }
  } audioReset;
  if (audio) AudioOutput::SetBackend(audio);
  // The game sees the logical canvas size, not the size of the window.
  Screen::SetSize(kLogicalWidth, kLogicalHeight);

  const DataFolder folder(dataFolder);
  engine.AddSystem<StorageSystem>(StorageSystem::OpenStore(folder), folder);
  TypeRegistry& registry = TypeRegistry::Default();
  RegisterPlatformTypes(registry);
  RegisterDemoTypes(registry);
  RegisterGameModule(engine);
  Resources::Install(engine, o.contentDir.empty() ? Resources::DefaultRoot() : std::filesystem::path(o.contentDir));
  PlatformServices& services = engine.GetOrAddSystem<PlatformServices>();
  services.SetUrlOpener(SystemUrlOpener);
  // --simulate-ads-failing is enough by itself to install the simulated service.
  if (o.simulateAds || o.simulateAdsFailing)
    services.SetAdsService(std::make_unique<SimulatedAdsService>(o.simulateAdsFailing));

  // Layout and best fit measure with the fonts the labels are drawn in.
  UiSystem::Get().SetTextMeasurer(std::make_shared<sdl::SdlTextMeasurer>(text));
  // Receives the same mapping that PushMotion uses, so scripted points and the input system agree
  // on where the canvas lies.
  auto& input = engine.AddSystem<sdl::SdlInputSystem>(target->Mapping());
  engine.AddSystem<FrontendRenderSystem>(*target, drawer, text);

  if (!engine.Scenes().LoadScene(o.scene)) return kExitFailure;  // the reason is in the log
  engine.FlushDeferred();
  // A true from LoadScene is not proof that the scene arrived: a broken scene file shows only
  // after the flush, as a scene that cannot be found.
  if (!engine.Scenes().FindScene(o.scene)) return kExitFailure;

  std::unique_ptr<autoplay::AutoplayBot> bot;
  // The bot shares the run's seed; 0.1 is the error rate named in the help of --autoplay.
  if (o.autoplay) bot = std::make_unique<autoplay::AutoplayBot>(engine, autoplay::AutoplayBot::Settings{o.seed, 0.1, true});
  // Zero means no limit from here on. Without --frames a window gets 0 and an offscreen run 180;
  // --frames 50 gives 50 in both.
  const int64_t frames = o.frames > 0 ? o.frames : (window ? 0 : kDefaultOffscreenFrames);
  const bool realClock = window || o.realtime;
  // At 60 fps this is about 0.0167 s: the exact step of a fast run, and the shortest spacing
  // between frames on the real clock.
  const float fixedDt = 1.0f / static_cast<float>(o.fps);
  using clock = std::chrono::steady_clock;
  const auto frameLength = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(fixedDt));
  auto last = clock::now();
  // A negative value switches the timed screenshots off.
  double nextShot = o.screenshotEvery > 0.0 ? o.screenshotEvery : -1.0;
  int screenshots = 0;
  uint64_t lastShotFrame = UINT64_MAX;
  bool paused = false;
  // Takes at most one picture per frame, so a key press, the timer and the final shot may coincide
  // without writing the same frame twice. The frame is marked before writing, so a failed write is
  // not retried for it.
  auto shoot = [&] {
    if (lastShotFrame == engine.TimeData().frameCount) return;
    lastShotFrame = engine.TimeData().frameCount;
    std::string e;
    if (sdl::WriteScreenshot(*target, o.screenshotDir, engine.TimeData().frameCount, e).empty())
      Log::Error("play: " + e);
    else
      ++screenshots;
  };

  // The counter advances only when the engine steps, so time spent paused does not use up the
  // frame limit.
  for (int64_t frame = 0; (frames == 0 || frame < frames) && !engine.HasQuit();) {
    // Events are queued ahead of the step. "270,480@10" presses before the step of frame 10 and
    // releases before that of frame 11, counting from 0.
    for (const ScriptedTap& tap : taps) {
      if (tap.frame == static_cast<uint64_t>(frame)) PushTap(*target, windowId, tap.logical, true);
      if (tap.frame + 1 == static_cast<uint64_t>(frame)) PushTap(*target, windowId, tap.logical, false);
    }
    // "100,200>300,200@10+4" presses at x = 100 in frame 10, moves to 150, 200, 250 and 300 in
    // frames 11 to 14, and releases in frame 15.
    for (const ScriptedDrag& drag : drags) {
      const auto f = static_cast<uint64_t>(frame);
      if (f == drag.frame) PushTap(*target, windowId, drag.from, true);
      if (f > drag.frame && f <= drag.frame + drag.frames) {
        const float t = static_cast<float>(f - drag.frame) / static_cast<float>(drag.frames);
        PushMotion(*target, windowId, drag.from + (drag.to - drag.from) * t, true);
      }
      if (f == drag.frame + drag.frames + 1) PushTap(*target, windowId, drag.to, false);
    }
    if (paused) {
      // The real clock stands still while the window has no focus: no frames, no time.
      SDL_Event e;
      // Waiting up to 100 ms keeps the loop from spinning. No step runs to collect the event, so
      // it is handed to the input system directly; that is how regained focus gets noticed.
      if (SDL_WaitEventTimeout(&e, 100)) input.HandleOutsideFrame(e, engine.InputData());
    } else if (realClock) {
      auto now = clock::now();
      // Sleeps only when ahead of schedule. A late frame steps by the time that really passed, for
      // example 0.025 s after 25 ms.
      if (now < last + frameLength) {
        std::this_thread::sleep_until(last + frameLength);
        now = clock::now();
      }
      engine.Step(std::chrono::duration<float>(now - last).count());
      // Counting from now rather than from the planned time means lateness is not made up by a
      // burst of short frames.
      last = now;
      ++frame;
    } else {
      engine.Step(fixedDt);
      ++frame;
    }
    // Runs after the step, so the bot decides on the state that frame left behind.
    if (bot && !paused) bot->Think();
    // Collected once per pass, after both the stepping and the paused branch, since either can
    // receive the events.
    const sdl::InputRequests requests = input.TakeRequests();
    if (requests.quit) break;
    if (requests.focusLost && !paused) {
      paused = true;
      if (audio) audio->SetDevicePaused(true);
    }
    if (requests.focusGained && paused) {
      paused = false;
      // Without this reset, the first step after a 30 s absence would be 30 s long.
      last = clock::now();
      if (audio) audio->SetDevicePaused(false);
    }
    if (requests.screenshot) shoot();
    // The small tolerance absorbs rounding in the summed time. One shot covers all intervals
    // passed: at 0.1 s, a frame going from 0.05 to 0.35 shoots once and sets the next to 0.4.
    if (nextShot > 0.0 && engine.TimeData().unscaledTime + 1e-9 >= nextShot) {
      shoot();
      while (nextShot <= engine.TimeData().unscaledTime + 1e-9) nextShot += o.screenshotEvery;
    }
  }
  // The last frame is captured too, unless the loop has just done so.
  if (o.screenshotEvery > 0.0) shoot();
  const uint64_t drawn = engine.TimeData().frameCount;
  engine.Quit();
  std::printf("play: %llu frames drawn %s", static_cast<unsigned long long>(drawn), window ? "in a window" : "offscreen");
  if (screenshots > 0) std::printf(", %d screenshots in %s", screenshots, o.screenshotDir.c_str());
  if (bot) std::printf(", the bot began %d levels", bot->LevelsStarted());
  std::printf("\n");
  return kExitOk;
}

}  // namespace kitout
