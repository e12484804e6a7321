// The game's three mini-games played on their own content (the demo scenes place the templates of
// content/MiniGames) through scripted input only, each to success and to failure, drawn offscreen on
// the software renderer with a screenshot of the outcome in <build>/test-data/screenshots/minigames.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GameModule.h"
#include "draw/SceneDrawer.h"
#include "minigames/BombSequenceController.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/engine/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "sdl/RenderTarget.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlRuntime.h"
#include "sdl/TextRenderer.h"
#include "support/EngineFixture.h"
#include "support/StorageSupport.h"

namespace kitout::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

class MiniGamePlayTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    InstallTestStorage(engine(), tempDir(), std::make_shared<MemoryKeyValueStore::Backing>());
    Resources::Install(engine(), std::filesystem::path(KITOUT_SOURCE_DIR) / "content");
    ASSERT_TRUE(runtime.Ok()) << runtime.Error();
    std::string error;
    target = sdl::OffscreenTarget::Create(540, 960, error);
    ASSERT_TRUE(target) << error;
    text = std::make_unique<sdl::TextRenderer>(target->Renderer());
    drawer = std::make_unique<draw::SceneDrawer>(target->Renderer(), *text);
    Screen::SetSize(540, 960);
    Random::InitState(11);
  }
  void TearDown() override {
    drawer.reset();
    text.reset();
    target.reset();
    EngineFixture::TearDown();
  }

  void Load(const std::string& scene) {
    ASSERT_TRUE(engine().Scenes().LoadScene(scene)) << scene;
    Step(1, kDt);
  }
  ScriptedInput& Input() { return ScriptedInput::Of(engine()); }
  int64_t Frame() const { return static_cast<int64_t>(Time::FrameCount()); }
  // Taps (mouse, or touch when asked) every `spacing` frames from the next frame on.
  void TapRepeatedly(int count, int spacing, bool touch = false) {
    const ScriptedInput::Pointer pointer = touch ? ScriptedInput::Pointer::Touch : ScriptedInput::Pointer::Mouse;
    for (int i = 0; i < count; ++i) Input().Click({270, 400}, At::Frame(Frame() + 1 + i * spacing), pointer);
  }
  // One tap on a world point, seen through the main camera, then a few frames.
  void TapWorld(const glm::vec3& world) {
    const glm::vec3 s = Camera::Main()->WorldToScreenPoint(world);
    Input().Click({s.x, s.y}, At::Frame(Frame() + 1));
    Step(6, kDt);
  }
  bool Logged(const std::string& line) {
    for (const std::string& m : log().Messages(LogLevel::Info))
      if (m == line) return true;
    return false;
  }

  // Draws a frame, keeps it as <build>/test-data/screenshots/minigames/<name>.png and reads it back.
  void Shoot(const std::string& name) {
    target->BeginFrame();
    drawer->DrawFrame(540, 960);
    target->EndFrame();
    const char* build = std::getenv("KITOUT_BUILD_DIR");
    const std::filesystem::path dir =
        (build ? std::filesystem::path(build) : tempDir()) / "test-data" / "screenshots" / "minigames";
    std::string error;
    // Each shot is written into a folder of its own first: ctest runs these tests in parallel
    // processes, and every shot is frame 0, so a shared folder would mix up their files.
    const std::filesystem::path scratch = dir / ("." + name);
    const std::filesystem::path written = sdl::WriteScreenshot(*target, scratch, 0, error);
    ASSERT_FALSE(written.empty()) << error;
    const std::filesystem::path file = dir / (name + ".png");
    std::filesystem::rename(written, file);
    std::filesystem::remove_all(scratch);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(data);
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(data);
  }
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The outcome panel sits in the middle of the screen: green for success, red for failure.
  void ExpectPanel(Rgb expected) {
    const Rgb p = At(90, 300);
    EXPECT_NEAR(p.r, expected.r, 8);
    EXPECT_NEAR(p.g, expected.g, 8);
    EXPECT_NEAR(p.b, expected.b, 8);
  }
  static constexpr Rgb kSuccess{0x2E, 0xCC, 0x71};
  static constexpr Rgb kFailure{0xE7, 0x4C, 0x3C};

  SceneObject* Find(const std::string& name) {
    SceneObject* found = nullptr;
    engine().Scenes().ForEachObject([&](SceneObject* o) {
      if (o->Name() == name) found = o;
      return found == nullptr;
    }, true);
    return found;
  }

  sdl::SdlRuntime runtime;
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::TextRenderer> text;
  std::unique_ptr<draw::SceneDrawer> drawer;
  std::vector<uint8_t> pixels;
};

struct TapGameCase {
  const char* scene;
  const char* success;
  const char* failure;
  float countdown;
};

class TapGamePlayTest : public MiniGamePlayTest, public ::testing::WithParamInterface<TapGameCase> {};

TEST_P(TapGamePlayTest, FastTappingWins) {
  const TapGameCase& c = GetParam();
  Load(c.scene);
  Step(70, kDt);  // the caller text, then the start
  TapRepeatedly(30, 10, false);
  Step(300, kDt);
  TapRepeatedly(30, 10, true);  // the second half by touch
  Step(320, kDt);
  EXPECT_TRUE(Logged(c.success)) << c.scene;
  EXPECT_FALSE(Logged(c.failure));
  Step(static_cast<int>(c.countdown * 60.0f), kDt);
  EXPECT_FALSE(Logged(c.failure)) << "a won game does not time out";
  Shoot(std::string(c.scene) + "-success");
  ExpectPanel(kSuccess);
}

TEST_P(TapGamePlayTest, TooFewTapsLoseWhenTheCountdownEnds) {
  const TapGameCase& c = GetParam();
  Load(c.scene);
  Step(70, kDt);
  TapRepeatedly(8, 10);
  Step(static_cast<int>((c.countdown - 1.0f) * 60.0f), kDt);
  EXPECT_FALSE(Logged(c.failure));
  Step(120, kDt);
  EXPECT_TRUE(Logged(c.failure)) << c.scene;
  EXPECT_FALSE(Logged(c.success));
  Shoot(std::string(c.scene) + "-failure");
  ExpectPanel(kFailure);
}

INSTANTIATE_TEST_SUITE_P(Content, TapGamePlayTest,
                         ::testing::Values(TapGameCase{"DoorKickDemo", "Door kick: success", "Door kick: failure", 12},
                                           TapGameCase{"TruckFireDemo", "Truck fire: success", "Truck fire: failure", 15}),
                         [](const auto& info) { return std::string(info.param.scene); });

class BombPlayTest : public MiniGamePlayTest {
 protected:
  BombSequenceController* Bomb() {
    SceneObject* o = Find("Bomb");
    return o ? o->GetComponent<BombSequenceController>() : nullptr;
  }
  // The component the bomb asks for now, pressed where the camera shows it.
  void PressExpected() {
    const auto& steps = Bomb()->BombSequenceSteps();
    ASSERT_FALSE(steps.empty());
    TapWorld(steps.front().transform->Position());
  }
};

TEST_F(BombPlayTest, PressingTheShownOrderDefusesTheBomb) {
  Load("BombDefusalDemo");
  Step(90, kDt);  // the caller text, the start and the bomb's first turn
  ASSERT_NE(Bomb(), nullptr);
  ASSERT_TRUE(Bomb()->Active());
  for (int i = 0; i < 5; ++i) {
    PressExpected();
    Step(30, kDt);  // the bomb turns to the next component
  }
  EXPECT_TRUE(Logged("Bomb defusal: success"));
  EXPECT_FALSE(Logged("Bomb defusal: failure"));
  Shoot("BombDefusalDemo-success");
  ExpectPanel(kSuccess);
}

TEST_F(BombPlayTest, AWrongPressSetsItOff) {
  Load("BombDefusalDemo");
  Step(90, kDt);
  ASSERT_NE(Bomb(), nullptr);
  PressExpected();
  Step(30, kDt);
  // Any other component than the expected one.
  const auto expected = Bomb()->BombSequenceSteps().front().sequence;
  for (const auto& step : Bomb()->bombSequenceSteps)
    if (step.sequence != expected) {
      TapWorld(step.transform->Position());
      break;
    }
  EXPECT_TRUE(Logged("Bomb defusal: failure"));
  EXPECT_FALSE(Logged("Bomb defusal: success"));
  Shoot("BombDefusalDemo-failure");
  ExpectPanel(kFailure);
}

}  // namespace
}  // namespace kitout::test
