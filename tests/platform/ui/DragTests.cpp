// Drag events routed by UiSystem: which element gets them, when a drag begins, and what it carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

// Records every pointer event it gets as "<object>:<event> x,y +dx,dy".
class DragProbe final : public Component, public PointerHandler {
 public:
  // Borrowed from the fixture and shared by its probes, so one list shows the order of events
  // across elements. It must be set before the first event arrives, because Add dereferences it
  // unchecked.
  std::vector<std::string>* events = nullptr;
  bool destroyOnBegin = false;
  void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(const PointerEventData& e) override {
    Add("begin", e);
    // Destroys the element from inside its own handler, after the event is recorded, to test that
    // the router copes with losing its target in the middle of a drag.
    if (destroyOnBegin) Object::Destroy(Owner());
  }
  void OnDrag(const PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Add("end", e); }

 private:
  // Coordinates are cut to whole numbers to keep the expected strings short. The press position
  // appears only when it differs from (200, 200), the point where Gesture presses, so an expected
  // string without the suffix also checks that the press position stayed put.
  void Add(const char* what, const PointerEventData& e) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    events->push_back(Owner()->Name() + ":" + what + " " + n(e.position.x) + "," + n(e.position.y) + " +" +
                      n(e.delta.x) + "," + n(e.delta.y) + (e.pressPosition == glm::vec2(200, 200) ? "" : " moved press"));
  }
};

class DragTest : public EngineFixture {
 protected:
  // `over` sits in a panel with a CanvasGroup and `under` directly on the canvas, both in the same
  // place. The group's settings thus decide which of the two gets the pointer.
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(400, 400);
    canvas = MakeCanvas();
    under = MakeProbe("under", canvas->GetTransform());
    SceneObject* panel = SceneObject::Create("panel", canvas->GetTransform());
    panel->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    group = panel->AddComponent<CanvasGroup>();
    over = MakeProbe("over", panel->GetTransform());
  }
  DragProbe* MakeProbe(const std::string& name, Transform* parent) {
    RectTransform* r = MakeRect(parent, name, {100, 100});  // x and y 150..250
    r->Owner()->AddComponent<Image>();
    auto* p = r->Owner()->AddComponent<DragProbe>();
    p->events = &events;
    return p;
  }
  // Press at (200, 200), hold through `moves`, release at the last point.
  void Gesture(const std::vector<glm::vec2>& moves) {
    engine().InputData().SetPointerPosition({200, 200});
    engine().InputData().SetMouseButton(0, true);
    Step();
    // One step per point, so a repeated point is a step without movement.
    for (glm::vec2 p : moves) {
      engine().InputData().SetPointerPosition(p);
      Step();
    }
    // The pointer stays at the last point, which is why the release events carry a delta of zero.
    engine().InputData().SetMouseButton(0, false);
    Step();
  }
  Canvas* canvas = nullptr;
  DragProbe* under = nullptr;
  DragProbe* over = nullptr;
  CanvasGroup* group = nullptr;
  std::vector<std::string> events;
};

TEST_F(DragTest, DragsGoToThePressedElementLikeClicks) {
  using Events = std::vector<std::string>;
  struct Case {
    const char* what;
    bool interactable, blocks;
    float threshold;
    std::vector<glm::vec2> moves;
    Events expected;
  };
  // The first move is reported twice, as begin and then drag with the same data. The repeated
  // point (230, 205) adds no event, and the release order is up, click, end. A group that is not
  // interactable drops only the drag events; these handlers still get down, up and click. With a
  // threshold of 15, the point 10 away is held back and the one 20 away begins the drag, with that
  // step's delta of 10 and not the full 20.
  const Case cases[] = {
      {"a drag over the top element", true, true, 0.0f, {{210, 200}, {230, 205}, {230, 205}},
       {"over:down 200,200 +0,0", "over:begin 210,200 +10,0", "over:drag 210,200 +10,0", "over:drag 230,205 +20,5",
        "over:up 230,205 +0,0", "over:click 230,205 +0,0", "over:end 230,205 +0,0"}},
      {"dragged off the element: no click, the drag still ends", true, true, 0.0f, {{390, 200}},
       {"over:down 200,200 +0,0", "over:begin 390,200 +190,0", "over:drag 390,200 +190,0", "over:up 390,200 +0,0",
        "over:end 390,200 +0,0"}},
      {"a group that is not interactable never drags", false, true, 0.0f, {{210, 200}},
       {"over:down 200,200 +0,0", "over:up 210,200 +0,0", "over:click 210,200 +0,0"}},
      {"a group that does not block passes the drag through", true, false, 0.0f, {{210, 200}},
       {"under:down 200,200 +0,0", "under:begin 210,200 +10,0", "under:drag 210,200 +10,0", "under:up 210,200 +0,0",
        "under:click 210,200 +0,0", "under:end 210,200 +0,0"}},
      {"the threshold holds the drag back", true, true, 15.0f, {{210, 200}, {220, 200}},
       {"over:down 200,200 +0,0", "over:begin 220,200 +10,0", "over:drag 220,200 +10,0", "over:up 220,200 +0,0",
        "over:click 220,200 +0,0", "over:end 220,200 +0,0"}},
      {"moving inside the threshold is a plain click", true, true, 15.0f, {{210, 200}},
       {"over:down 200,200 +0,0", "over:up 210,200 +0,0", "over:click 210,200 +0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    group->SetInteractable(c.interactable);
    group->SetBlocksRaycasts(c.blocks);
    UiSystem* ui = engine().GetSystem<UiSystem>();
    ASSERT_TRUE(ui);
    // The threshold lasts from row to row, so it is set again even where it is zero.
    ui->SetDragThreshold(c.threshold);
    Gesture(c.moves);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(ui->IsDragging());
  }
}

TEST_F(DragTest, TouchDragsCarryTheFingerAndSurviveTheirElement) {
  auto touch = [&](glm::vec2 p, TouchPhase phase) {
    // The vector inside the touch stays zero, while the events below expect a real delta, so the
    // delta has to come from the change in position between steps.
    engine().InputData().SetTouches({Touch{7, p, glm::vec2(0.0f), phase}});
    Step();
  };
  std::vector<PointerEventData> seen;
  // Keeps the whole event data, including the finger's id, which the strings of DragProbe leave
  // out. The other handlers keep their defaults.
  struct Finger final : public Component, public PointerHandler {
    std::vector<PointerEventData>* seen = nullptr;
    void OnDrag(const PointerEventData& e) override { seen->push_back(e); }
  };
  SceneObject* o = over->Owner();
  // Removes only the probe. The object and its Image remain, so the touch still finds it and
  // Finger takes the probe's place.
  Object::Destroy(over);
  auto* finger = o->AddComponent<Finger>();
  finger->seen = &seen;
  touch({200, 200}, TouchPhase::Began);
  touch({200, 210}, TouchPhase::Moved);
  touch({200, 210}, TouchPhase::Stationary);  // no move, no drag event
  touch({205, 230}, TouchPhase::Moved);
  touch({205, 230}, TouchPhase::Ended);
  // Five touches give two drag events, one for each Moved phase. The second goes from (200, 210)
  // to (205, 230), a delta of (5, 20), while the press position remains where the finger first
  // landed.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].pointerId, 7);
  EXPECT_EQ(seen[1].position, glm::vec2(205, 230));
  EXPECT_EQ(seen[1].delta, glm::vec2(5, 20));
  EXPECT_EQ(seen[1].pressPosition, glm::vec2(200, 200));

  // An element destroyed by its own begin handler gets nothing more, and nothing else does.
  engine().InputData().ClearTouches();
  under->destroyOnBegin = true;
  // Lets the mouse gesture through to `under`, which is set to destroy itself.
  group->SetBlocksRaycasts(false);
  events.clear();
  Gesture({{210, 200}, {220, 200}});
  // The drag of the same step, the move to (220, 200) and the release would have added drag, up,
  // click and end had the routing gone on.
  EXPECT_EQ(events, (std::vector<std::string>{"under:down 200,200 +0,0", "under:begin 210,200 +10,0"}));
}

}  // namespace
}  // namespace kitout::test
