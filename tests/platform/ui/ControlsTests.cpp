/*
 * Checks value clamping, inherited group settings and click listeners by calling the components
 * directly, then checks how pointer input finds its way to them. The routing tests lay out a 400 x
 * 400 screen, set the pointer position and mouse button on the engine's input, and step the engine
 * so that the interface system turns the change into a click or a drag. Button listeners append
 * names to a shared list, which shows both who was clicked and how often. A press and its release
 * need separate steps, because the button state is sampled once per step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

class ControlsTest : public EngineFixture {};

TEST_F(ControlsTest, SliderKeepsValueInsideRangeAndReportsChanges) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float expected;
  };
  // With whole numbers, 3.6 rounds to 4, and 11.2 ends at the maximum of 10. The rows with 5 as
  // minimum and 1 as maximum expect the range to work reversed: 0 gives 1 and 9 gives 5. Infinity
  // is clamped like other large values.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},  {0, 1, false, 2.0f, 1.0f},   {0, 1, false, -3.0f, 0.0f},
      {10, 20, false, 0.0f, 10.0f}, {0, 10, true, 3.6f, 4.0f},   {0, 10, true, 11.2f, 10.0f},
      {5, 1, false, 0.0f, 1.0f},    {5, 1, false, 9.0f, 5.0f},   {-1, 1, false, std::numeric_limits<float>::infinity(), 1.0f},
  };
  for (const Case& c : cases) {
    auto* slider = SceneObject::Create("s")->AddComponent<Slider>();
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    std::vector<float> seen;
    slider->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
    // Read after the range is set, because the range setters can already move the value. If the
    // clamped result equals this value, the listener must stay silent: setting -3 on a 0..1 slider
    // that stands at 0 changes nothing.
    const float before = slider->Value();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    if (c.expected == before) {
      EXPECT_TRUE(seen.empty());
    } else {
      EXPECT_EQ(seen, std::vector<float>{c.expected});
    }
  }
}

TEST_F(ControlsTest, SliderRangeChangeReclampsAndNaNIsIgnored) {
  auto* slider = SceneObject::Create("s")->AddComponent<Slider>();
  slider->SetMaxValue(100);
  slider->SetValue(80);
  std::vector<float> seen;
  // Added after the value reaches 80, so that change is not in the list.
  slider->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
  // Lowering the maximum pulls 80 down to 50 and reports it. The NaN then leaves 50 in place
  // without a call, and the last setter moves the value to 10 silently, so 50 is the only entry.
  // The normalized value is 10 / 50 = 0.2.
  slider->SetMaxValue(50);
  slider->SetValue(std::nanf(""));
  slider->SetValueWithoutNotify(10);
  EXPECT_EQ(seen, std::vector<float>{50.0f});
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.2f);
}

TEST_F(ControlsTest, GroupSettingsAreInheritedUpToIgnoreParentGroups) {
  struct Case {
    float rootAlpha, midAlpha;
    bool rootInteractable, midInteractable, rootBlocks, midIgnoresParents;
    float alpha;
    bool interactable, blocks;
  };
  // Alphas multiply on the way up (0.5 * 0.5 = 0.25), while one group saying no is enough to
  // refuse interaction or blocking. In the fifth row mid stops the walk, so the root's 0.5, not
  // interactable and not blocking are all left out and mid's own 0.8 stands alone.
  const Case cases[] = {
      {1.0f, 1.0f, true, true, true, false, 1.0f, true, true},
      {0.5f, 0.5f, true, true, true, false, 0.25f, true, true},
      {1.0f, 1.0f, false, true, true, false, 1.0f, false, true},
      {1.0f, 1.0f, true, true, false, false, 1.0f, true, false},
      {0.5f, 0.8f, false, true, false, true, 0.8f, true, true},  // mid ignores the root
      {1.0f, 0.0f, true, false, true, false, 0.0f, false, true},
  };
  for (const Case& c : cases) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", root->GetTransform());
    // The leaf has no group of its own, so its answers come entirely from its ancestors.
    SceneObject* leaf = SceneObject::Create("leaf", mid->GetTransform());
    auto* rg = root->AddComponent<CanvasGroup>();
    rg->SetAlpha(c.rootAlpha);
    rg->SetInteractable(c.rootInteractable);
    rg->SetBlocksRaycasts(c.rootBlocks);
    // Blocking is never set on mid and keeps its default; the fifth row expects that default to be
    // true.
    auto* mg = mid->AddComponent<CanvasGroup>();
    mg->SetAlpha(c.midAlpha);
    mg->SetInteractable(c.midInteractable);
    mg->SetIgnoreParentGroups(c.midIgnoresParents);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), c.alpha);
    EXPECT_EQ(CanvasGroup::GroupsAllowInteraction(leaf), c.interactable);
    EXPECT_EQ(CanvasGroup::GroupsBlockRaycasts(leaf), c.blocks);
    // A disabled group does not count.
    rg->SetEnabled(false);
    mg->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), 1.0f);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(leaf));
  }
}

TEST_F(ControlsTest, ButtonRemoveAllListenersKeepsPersistentOnes) {
  auto* button = SceneObject::Create("b")->AddComponent<Button>();
  SceneObject* panel = SceneObject::Create("panel");
  // Designer wiring: the click switches the panel off.
  button->OnClick().AddPersistentCall({panel, "SceneObject", "SetActive", Value(false)});
  std::vector<int> calls;
  button->OnClick().AddListener([&] { calls.push_back(2); });
  button->OnClick().AddListener([&] { calls.push_back(3); });
  button->Press();
  EXPECT_FALSE(panel->ActiveSelf());
  // Switched on again so that the next press has a visible effect to check.
  panel->SetActive(true);
  // Drops the listeners that add 2 and 3. The persistent call stays and switches the panel off on
  // the next press.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([&] { calls.push_back(4); });
  button->Press();
  EXPECT_FALSE(panel->ActiveSelf());
  panel->SetActive(true);
  // Press on a button that is not interactable runs neither kind of listener: the panel stays on
  // and 4 is recorded just once.
  button->SetInteractable(false);
  button->Press();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(calls, (std::vector<int>{2, 3, 4}));
}

// Two buttons on top of each other: `under` first in hierarchy, `over` drawn on top of it.
class RoutingTest : public EngineFixture {
 protected:
  // The canvas comes first because MakeButton falls back to it as the parent. Both buttons sit in
  // the centre and cover 150..250 on each axis, so a click at (200, 200) hits the two of them.
  // overPanel has no graphic and therefore takes no pointer input itself, although it spans the
  // screen.
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(400, 400);
    canvas = MakeCanvas();
    under = MakeButton("under");
    overPanel = SceneObject::Create("overPanel", canvas->GetTransform());
    overPanel->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    over = MakeButton("over", overPanel->GetTransform());
  }
  // The Image gives the button something for the pointer to hit. The name is captured by value
  // because the listener outlives this call.
  Button* MakeButton(const std::string& name, Transform* parent = nullptr) {
    RectTransform* r = MakeRect(parent ? parent : canvas->GetTransform(), name, {100, 100});
    r->Owner()->AddComponent<Image>();
    auto* b = r->Owner()->AddComponent<Button>();
    b->OnClick().AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  Canvas* canvas = nullptr;
  Button* under = nullptr;
  Button* over = nullptr;
  SceneObject* overPanel = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(RoutingTest, ClickGoesToTopmostBlockingElement) {
  struct Case {
    const char* what;
    bool groupInteractable, groupBlocks, overInteractable, overRaycastTarget;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"plain", true, true, true, true, {"over"}},
      {"group not interactable: blocks but no click", false, true, true, true, {}},
      {"group lets input through", true, false, true, true, {"under"}},
      {"button not interactable still blocks", true, true, false, true, {}},
      {"graphic not a raycast target", true, true, true, false, {"under"}},
  };
  // Governs `over` alone, since `under` is outside the panel. The group lives through the whole
  // table, so each pass sets all four switches again and nothing carries over from the row before.
  auto* group = overPanel->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    clicks.clear();
    group->SetInteractable(c.groupInteractable);
    group->SetBlocksRaycasts(c.groupBlocks);
    over->SetInteractable(c.overInteractable);
    over->GetComponent<Image>()->SetRaycastTarget(c.overRaycastTarget);
    ClickAt(engine(), {200, 200});
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(RoutingTest, ReleaseElsewhereOrOutsideDoesNotClick) {
  // Moves `under` 150 left of the centre, to x 0..100, so that (50, 200) is its middle and `over`
  // no longer covers it.
  under->GetTransform()->Owner()->GetComponent<RectTransform>()->SetAnchoredPosition({-150, 0});
  // Press on `over` (centre), release on `under` (left): neither clicks.
  engine().InputData().SetPointerPosition({200, 200});
  engine().InputData().SetMouseButton(0, true);
  // The press has to be seen in a step of its own before the pointer moves and the button is
  // released.
  Step();
  engine().InputData().SetPointerPosition({50, 200});
  engine().InputData().SetMouseButton(0, false);
  Step();
  EXPECT_TRUE(clicks.empty());
  ClickAt(engine(), {50, 200});
  ClickAt(engine(), {390, 390});  // nothing there
  EXPECT_EQ(clicks, std::vector<std::string>{"under"});
  // A later canvas with a higher sorting order covers both.
  Canvas* top = MakeCanvas("Top");
  top->SetSortingOrder(5);
  auto* blocker = MakeRect(top->GetTransform(), "blocker", {400, 400});
  // An Image without a Button still takes the hit, so the click stops here and `under` is not
  // called a second time.
  blocker->Owner()->AddComponent<Image>();
  ClickAt(engine(), {50, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"under"});
}

TEST_F(RoutingTest, ToggleFlipsOnClickAndSliderFollowsDrag) {
  // The two buttons are switched off so that they cannot take input meant for the new controls.
  overPanel->SetActive(false);
  under->Owner()->SetActive(false);
  // An offset of (-100, 100) from the centre (200, 200) puts the toggle at (100, 300), where both
  // clicks land. The first change is to false, so a new toggle starts on.
  RectTransform* tr = MakeRect(canvas->GetTransform(), "toggle", {50, 50}, {-100, 100});
  tr->Owner()->AddComponent<Image>();
  auto* toggle = tr->Owner()->AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle->OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
  ClickAt(engine(), {100, 300});
  ClickAt(engine(), {100, 300});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  RectTransform* sr = MakeRect(canvas->GetTransform(), "slider", {200, 20}, {0, -100});  // x 100..300
  sr->Owner()->AddComponent<Image>();
  auto* slider = sr->Owner()->AddComponent<Slider>();
  slider->SetMaxValue(10);
  engine().InputData().SetPointerPosition({150, 100});
  engine().InputData().SetMouseButton(0, true);
  Step();
  // The pointer is 50 into a track 200 wide: 50 / 200 * 10 = 2.5. The press alone sets the value,
  // before any movement.
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  // The pointer has left the slider's rectangle, yet the pressed slider keeps following it and
  // clamps to its maximum.
  engine().InputData().SetPointerPosition({400, 100});  // dragged past the end
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
  engine().InputData().SetMouseButton(0, false);
  Step();
}

}  // namespace
}  // namespace kitout::test
