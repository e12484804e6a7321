// Window points to the canvas through the letterbox, checked against what SDL actually draws on a
// resized offscreen target, and SDL events to the engine's input state.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/Input.h"
#include "sdl/Letterbox.h"
#include "sdl/RenderTarget.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRuntime.h"

namespace kitout::test {
namespace {

using sdl::Letterbox;

// The expected viewports assume a 540x960 canvas. The scale is the smaller of width/540 and
// height/960, and the space left over is split between two bars. For 800x800 that is min(1.48,
// 0.833) = 0.833, so the canvas is 450 wide and each bar is (800 - 450) / 2 = 175.
struct LetterboxCase {
  glm::vec2 output;
  glm::vec4 viewport;  // x, y, width, height in output pixels
};

TEST(LetterboxTest, FitsTheCanvasCentredWithBarsOnTheSidesThatDoNotFit) {
  const LetterboxCase cases[] = {
      {{540, 960}, {0, 0, 540, 960}},     // exact
      {{1080, 1920}, {0, 0, 1080, 1920}},  // twice as big
      {{800, 800}, {175, 0, 450, 800}},    // wider: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},   // taller: bars top and bottom
      {{1001, 960}, {230, 0, 540, 960}},   // odd bar widths round down like SDL
  };
  for (const auto& c : cases) {
    Letterbox l;
    // Equal sizes mean one window point per output pixel, so this test checks the fit alone,
    // without any point-to-pixel scaling.
    l.outputSize = l.windowSize = c.output;
    const glm::vec4 vp = l.ViewportInOutput();
    EXPECT_NEAR(vp.x, c.viewport.x, 0.01f) << c.output.x << "x" << c.output.y;
    EXPECT_NEAR(vp.y, c.viewport.y, 0.01f) << c.output.x << "x" << c.output.y;
    EXPECT_NEAR(vp.z, c.viewport.z, 0.01f) << c.output.x << "x" << c.output.y;
    EXPECT_NEAR(vp.w, c.viewport.w, 0.01f) << c.output.x << "x" << c.output.y;
    // Round trip and the engine's bottom-left screen points.
    const glm::vec2 logical(100.0f, 200.0f);
    const glm::vec2 window = l.LogicalToWindow(logical);
    EXPECT_NEAR(l.WindowToLogical(window).x, 100.0f, 1e-3f);
    // Screen points count up from the bottom of the canvas, so logical y 200 becomes 960 - 200 =
    // 760 whatever the output size.
    EXPECT_NEAR(l.WindowToScreen(window).y, 760.0f, 1e-3f);
  }
}

// The window point is first scaled to output pixels, then the bar is removed and the fit undone: x
// 200 becomes pixel 400, and (400 - 175) / 0.833 = 270; y has no bar, so 400 / 0.833 = 480.
TEST(LetterboxTest, HighDpiWindowsReportPointsThatMapThroughTheDrawableSize) {
  Letterbox l;
  l.windowSize = {400, 400};
  l.outputSize = {800, 800};  // two pixels per point
  EXPECT_NEAR(l.WindowToLogical({200, 200}).x, 270.0f, 1e-3f);
  EXPECT_NEAR(l.WindowToLogical({200, 200}).y, 480.0f, 1e-3f);
  EXPECT_FALSE(l.ContainsWindowPoint({40, 200}));  // on the left bar (87.5 points wide)
  EXPECT_TRUE(l.ContainsWindowPoint({100, 200}));
}

// The mapping must agree with the pixels: a marker drawn at a logical point on a canvas shown in a
// resized output is found where the mapping says that point appears.
TEST(LetterboxTest, MappingMatchesWhatTheResizedTargetDraws) {
  sdl::SdlRuntime runtime;
  ASSERT_TRUE(runtime.Ok()) << runtime.Error();
  // The sizes give side bars, top and bottom bars, and a scale that is not a round number (1300 /
  // 960 = 1.354).
  for (const glm::ivec2 output : {glm::ivec2(800, 800), glm::ivec2(540, 1200), glm::ivec2(1000, 1300)}) {
    std::string error;
    auto target = sdl::OffscreenTarget::Create(540, 960, error, output.x, output.y);
    ASSERT_TRUE(target) << error;
    target->BeginFrame();
    SDL_Renderer* r = target->Renderer();
    // Blue canvas and red marker both differ from the black bars, so each sampled pixel tells
    // which of the three areas it lies in.
    SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
    const SDL_Rect marker{300, 600, 40, 40};
    SDL_RenderFillRect(r, &marker);
    target->EndFrame();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(target->ReadOutput(rgb, w, h, &error)) << error;
    ASSERT_EQ(w, output.x);
    // Reads the pixel that contains the point, from rows of w pixels with three bytes each, top
    // row first. Points from LogicalToWindow can index output pixels here only while window and
    // output sizes are equal.
    auto at = [&](glm::vec2 p) {
      const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 3;
      return glm::ivec3(rgb[i], rgb[i + 1], rgb[i + 2]);
    };
    const Letterbox& map = target->Mapping();
    // (320, 620) is the marker's centre, and (320, 580) lies 20 canvas pixels above its top edge,
    // so rounding while scaling cannot change either colour.
    EXPECT_EQ(at(map.LogicalToWindow({320, 620})), glm::ivec3(255, 0, 0)) << output.x << "x" << output.y;
    EXPECT_EQ(at(map.LogicalToWindow({320, 580})), glm::ivec3(0, 0, 255)) << output.x << "x" << output.y;
    EXPECT_EQ(at(map.LogicalToWindow({5, 5})), glm::ivec3(0, 0, 255));
    // Just outside the canvas is a black bar, on whichever side the bars are.
    const glm::vec4 vp = map.ViewportInOutput();
    // Samples the last pixel before the canvas. At 800x800 the bar is at the left, giving x = 174;
    // at 540x1200 vp.x is 0, so the point is taken from the top bar at y = 119.
    const glm::vec2 bar = vp.x >= 1.0f ? glm::vec2(vp.x - 1.0f, 10.0f) : glm::vec2(10.0f, vp.y - 1.0f);
    EXPECT_EQ(at(bar), glm::ivec3(0, 0, 0));
    EXPECT_FALSE(map.ContainsWindowPoint(bar));
  }
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  InputTranslatorTest() { mapping.outputSize = mapping.windowSize = {800, 800}; }  // bars 175 wide

  // One frame: the events, then the latch the engine does.
  void Frame(std::initializer_list<SDL_Event> events) {
    // Events have to be handled between the translator's BeginFrame and EndFrame, and
    // input.BeginFrame comes last so that the checks after Frame see this frame's presses,
    // releases and touches.
    translator.BeginFrame(input);
    for (const SDL_Event& e : events) translator.Handle(e, input, requests);
    translator.EndFrame(input);
    input.BeginFrame();
  }
  static SDL_Event Button(bool down, int x, int y) {
    // Zeroing the event first gives the fields not set here, such as the mouse id, a defined
    // value; the other event helpers do the same.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<uint8_t>(id);
    return e;
  }

  // Declared before the translator because members are built in this order and the translator
  // takes it. Its sizes are set later, in the constructor body, so the expected coordinates depend
  // on the translator seeing that change.
  Letterbox mapping;
  sdl::InputTranslator translator{mapping};
  InputState input;
  // The fixture does not clear these flags between frames, so a check that one is unset belongs
  // before the event that raises it.
  sdl::InputRequests requests;
};

TEST_F(InputTranslatorTest, MouseIsThePointerAndASingleTouchInScreenPoints) {
  Frame({Motion(400, 400), Button(true, 400, 400)});
  // The window centre is the canvas centre; screen points count from the bottom.
  EXPECT_NEAR(input.MousePosition().x, 270.0f, 0.01f);
  EXPECT_NEAR(input.MousePosition().y, 480.0f, 0.01f);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  Frame({Motion(400, 300)});  // 100 points up = 120 canvas pixels up
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Upward movement is positive: window y 400 is screen y 480, and window y 300 is 960 - 360 =
  // 600.
  EXPECT_NEAR(input.GetTouch(0).deltaPosition.y, 120.0f, 0.01f);

  Frame({});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  Frame({Button(false, 400, 300)});
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports it and is gone in the next one.
  Frame({});
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTranslatorTest, AQuickTapWithinOneFrameIsAPressThenARelease) {
  // Press and release arrive together, yet the game must see both, so the release is held back and
  // reported by the following empty frame.
  Frame({Button(true, 400, 400), Button(false, 400, 400), Key(true, SDLK_SPACE), Key(false, SDLK_SPACE)});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  Frame({});
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTranslatorTest, PressesOnTheBarsMoveThePointerButStartNoTouch) {
  // x = 50 falls inside the left bar, which is 175 wide.
  Frame({Button(true, 50, 400)});
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTranslatorTest, KeysMakeTheAxisEscapeIsBackF12AsksForAScreenshot) {
  const struct {
    SDL_Keycode key;
    float axis;
  } cases[] = {{SDLK_LEFT, -1.0f}, {SDLK_a, -1.0f}, {SDLK_RIGHT, 1.0f}, {SDLK_d, 1.0f}, {SDLK_w, 0.0f}};
  for (const auto& c : cases) {
    Frame({Key(true, c.key)});
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.axis) << SDL_GetKeyName(c.key);
    // Released before the next case, so that no two direction keys are held together. The W case
    // shows that an unrelated key leaves the axis at zero.
    Frame({Key(false, c.key)});
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  }
  Frame({Key(true, SDLK_ESCAPE)});
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(requests.screenshot);
  Frame({Key(true, SDLK_F12)});
  EXPECT_TRUE(requests.screenshot);
}

TEST_F(InputTranslatorTest, FocusLossReleasesEverythingAndAsksToPause) {
  Frame({Key(true, SDLK_RIGHT), Button(true, 400, 400)});
  ASSERT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // No key-up or button-up event is sent; the focus event alone must clear the held state, and the
  // touch ends as Canceled rather than Ended so it does not count as a tap.
  Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(requests.focusLost);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FALSE(input.GetMouseButton(0));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(requests.focusGained);
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTranslatorTest, FingersAreTouchesAndTheFirstDrivesThePointer) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window: 0.25 of 800 is window y 200, canvas y
  // 240 and screen y 960 - 240 = 720.
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  SDL_Event second = down;
  second.tfinger.fingerId = 78;
  second.tfinger.x = 0.6f;
  Frame({down, second});
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_NE(input.GetTouch(0).fingerId, input.GetTouch(1).fingerId);
  EXPECT_NEAR(input.GetTouch(0).position.y, 720.0f, 0.01f);  // a quarter down the window
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The copy keeps finger id 77, so the first finger lifts. The pointer is released with it
  // although the second finger is still down, and that one stays listed as Stationary.
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  Frame({up});
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace kitout::test
