// The input devices: the feed's per-frame rules and the scripted source's timeline, read back as the
// exact state of each frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/InputFeed.h"
#include "platform/engine/ScriptedInput.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class InputDeviceTest : public EngineFixture {
 protected:
  // One letter per frame for `key`: D pressed in this frame, H held, U released in this frame, . up.
  std::string KeyTrace(KeyCode key, int frames, float dt = 0.02f) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      engine().Step(dt);
      // The order of the checks matters: a key is also held in the frame it goes down, so testing
      // GetKey first would hide the D.
      out += Input::GetKeyDown(key) ? 'D' : Input::GetKey(key) ? 'H' : Input::GetKeyUp(key) ? 'U' : '.';
    }
    return out;
  }
};

TEST_F(InputDeviceTest, ScriptedKeysGiveExactPerFrameStates) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*schedule)(ScriptedInput&);
    const char* expected;
  };
  // Position n of the expected text is frame n. A tap at frame 3 gives D there and U in frame 4.
  // The timed hold starts at 0.05 and ends at 0.09, first reached by frame 5 (0.10), so it reads
  // D, H, U in frames 3 to 5.
  const Case cases[] = {
      {"tap", [](ScriptedInput& s) { s.Tap(KeyCode::Space, At::Frame(3)); }, "..DU...."},
      {"hold three frames", [](ScriptedInput& s) { s.Hold(KeyCode::Space, At::Frame(2), At::Frame(3)); }, ".DHHU..."},
      {"press and release apart", [](ScriptedInput& s) {
         // Down from frame 1 and up in frame 6 gives one D, four H and then U.
         s.Press(KeyCode::Space, At::Frame(1)).Release(KeyCode::Space, At::Frame(6));
       }, "DHHHHU.."},
      {"same-frame press and release", [](ScriptedInput& s) {
         // A key cannot go down and up in one frame, so the release moves to the next.
         s.Press(KeyCode::Space, At::Frame(4)).Release(KeyCode::Space, At::Frame(4));
       }, "...DU..."},
      // Frames of 0.02 s: time 0.05 is first reached by frame 3 (0.06).
      {"by time", [](ScriptedInput& s) { s.Hold(KeyCode::Space, At::Time(0.05), At::Time(0.04)); }, "..DHU..."},
      {"two taps", [](ScriptedInput& s) { s.Tap(KeyCode::Space, At::Frame(2)).Tap(KeyCode::Space, At::Frame(5)); },
       ".DU.DU.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine starts counting frames again, so the frame numbers in each case begin at 1.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    c.schedule(ScriptedInput::Of(engine()));
    EXPECT_EQ(KeyTrace(KeyCode::Space, 8), c.expected);
    // Eight frames are enough for each schedule, so no event may be left over.
    EXPECT_EQ(ScriptedInput::Of(engine()).PendingCount(), 0u);
  }
}

TEST_F(InputDeviceTest, WindowEventsBetweenFramesAreNotLost) {
  InputFeed& feed = InputFeed::Of(engine());
  // A click shorter than a frame: pressed in one frame, released in the next.
  feed.MouseButton(0, true);
  // Applying this in the same frame as the press would hide the click, so the feed holds it back.
  feed.MouseButton(0, false);
  feed.Key(KeyCode::A, true);
  engine().Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Everything after the deferred release waits with it, in order.
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  // The release and the key press behind it; the key waits although it does not conflict with
  // anything.
  EXPECT_EQ(feed.PendingCount(), 2u);
  engine().Step(0.02f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  engine().Step(0.02f);
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  // Down lasts a single frame, while held goes on until a release arrives.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(feed.PendingCount(), 0u);
}

TEST_F(InputDeviceTest, TouchPhasesFollowTheFinger) {
  InputFeed& feed = InputFeed::Of(engine());
  std::vector<std::string> seen;
  auto frame = [&] {
    engine().Step(0.02f);
    // push_back returns void, so this both records "none" and leaves the lambda.
    if (Input::TouchCount() == 0) return seen.push_back("none");
    const Touch t = Input::GetTouch(0);
    // Indexed by the phase's number, so the names must stay in the order of the enum.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    // Writes x and its change: a move from 10 to 15 gives "Moved@15d5".
    seen.push_back(std::string(names[static_cast<int>(t.phase)]) + "@" + std::to_string(int(t.position.x)) + "d" +
                   std::to_string(int(t.deltaPosition.x)));
  };
  feed.TouchDown(7, {10, 20});
  frame();
  feed.TouchMove(7, {15, 20});
  frame();
  frame();
  // The lift carries its own position, so the Ended frame still reports the last 3 units of
  // movement. The touch is gone one frame later.
  feed.TouchUp(7, {18, 20});
  frame();
  frame();
  feed.TouchDown(8, {1, 1});
  // Down and cancel arrive before one frame but show in two, so Began is not lost.
  feed.TouchCancel(8);
  frame();
  frame();
  frame();
  const std::vector<std::string> expected = {"Began@10d0", "Moved@15d5", "Stationary@15d0", "Ended@18d3", "none",
                                             "Began@1d0", "Canceled@1d0", "none"};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputDeviceTest, ScriptedDragAndAxisFrameByFrame) {
  // The drag visits one point per frame from frame 2 and releases in frame 5, one frame after the
  // last point. The scripted axis holds -0.5 in frames 3 and 4; once it is cleared, the arrow key
  // pressed in frame 5 drives the axis to 1.
  ScriptedInput::Of(engine())
      .Drag({{100, 100}, {140, 100}, {180, 120}}, At::Frame(2), At::Frame(1))
      .Axis("Horizontal", -0.5f, At::Frame(3))
      .ClearAxis("Horizontal", At::Frame(5))
      .Press(KeyCode::RightArrow, At::Frame(5));
  // One row per frame, starting with frame 1, before the drag begins. After the release the
  // pointer stays at the last point.
  struct Expect {
    bool down, held, up;
    glm::vec2 pointer;
    float axis;
  };
  const Expect expected[] = {
      {false, false, false, {0, 0}, 0.0f},     {true, true, false, {100, 100}, 0.0f},
      {false, true, false, {140, 100}, -0.5f}, {false, true, false, {180, 120}, -0.5f},
      {false, false, true, {180, 120}, 1.0f},  {false, false, false, {180, 120}, 1.0f},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    engine().Step(0.02f);
    EXPECT_EQ(Input::GetMouseButtonDown(0), expected[i].down);
    EXPECT_EQ(Input::GetMouseButton(0), expected[i].held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), expected[i].up);
    EXPECT_EQ(Input::MousePosition(), expected[i].pointer);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), expected[i].axis);
  }
}

TEST_F(InputDeviceTest, AxisValuesAreCheckedAndClamped) {
  InputState& in = engine().InputData();
  // An unknown axis and a NaN are both refused, while a value out of range is accepted and
  // clamped: 3 reads back as 1.
  EXPECT_FALSE(in.SetAxisRaw("Sideways", 1.0f));
  EXPECT_FALSE(in.SetAxisRaw("Horizontal", std::nanf("")));
  EXPECT_TRUE(in.SetAxisRaw("Vertical", 3.0f));
  engine().Step(0.02f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  // The refused NaN must leave this axis at rest.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace kitout::test
